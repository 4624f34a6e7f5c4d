#pragma once

#include "platform/errors.h"

#include <QString>

namespace tavil::platform {
class Dialogs;
class FileSystem;
} // namespace tavil::platform

namespace tavil::support {

// One file seen as an object. Members marked E fail with error 53 when the
// file is not Enabled: they report it through lastError() and return their
// empty value, so callers branch on the number as everywhere else. Trash,
// FileCopy, Move, Rename and FirstMove report a failure of the file system
// the same way. The attribute writers pass a file that is gone over
// silently; any other failure to set the attribute they report through
// lastError() and lastWriteStatus().
class classFile {
public:
    classFile(platform::FileSystem& fs, platform::Dialogs& dialogs) : m_fs(fs), m_dialogs(dialogs) {}

    QString FileName() const { return m_fileName; }
    void setFileName(const QString& path) { m_fileName = path; }

    // The error of the last E member or attribute writer (Err::None when it
    // succeeded; a writer on a file that is gone leaves Err::None).
    platform::Err lastError() const { return m_lastError; }
    // The last attribute writer's failure with its cause (an attribute the
    // file system refused, or can keep nowhere); ok() when it was set.
    platform::FsStatus lastWriteStatus() const { return m_writeStatus; }

    bool Enabled();                 // a regular file that opens for reading
    void setArchive(bool value);
    void setHidden(bool value);
    void setSystem(bool value);
    void setReadOnly(bool value);
    // "yyyy/MM/dd hh:mm:ss", or "" when the time is unknown. E.
    QString CreationTime();
    QString LastWriteTime();

    // ---- Kept only so that the file object is whole under its given names:
    // nothing in the program calls the members below.
    qint64 Size();                  // E
    void Execute();                 // E
    bool Archive();                 // E
    bool Hidden();                  // E
    bool System();                  // E
    bool Directory();               // E
    bool ReadOnly();                // E
    bool Executable();              // E
    QString ShortPathName();
    QString LastAccessTime();       // as CreationTime
    void Trash();                   // E
    QString FileVersion();          // E
    QString ProductVersion();       // E
    QString FileType();             // E
    QString FileSubtype();          // E
    qint32 Links();                 // E
    void FileCopy(const QString& strToPath); // E
    void Move(const QString& strToPath);     // E
    void Rename(const QString& strToPath);   // E
    QString FileOS();               // E
    qint64 CompressedSize();        // -1 when the file cannot be found
    void FilePrint();               // E
    void FirstMove(const QString& strToPath); // E
    QString BuildType();            // E

    // Text tables of the version readers, by value.
    static QString fileTypeText(quint32 type);
    static QString fileSubtypeText(quint32 type, quint32 subtype);
    static QString fileOsText(quint32 os);
    static QString buildTypeText(quint32 flags);

private:
    bool requireEnabled();
    void readVersionInfo();
    void writeFlag(quint32 bit, bool value);

    platform::FileSystem& m_fs;
    platform::Dialogs& m_dialogs;
    QString m_fileName;
    platform::Err m_lastError = platform::Err::None;
    platform::FsStatus m_writeStatus;
    quint32 m_fileType = 0, m_fileSubtype = 0, m_fileOs = 0, m_fileFlags = 0;
};

} // namespace tavil::support
