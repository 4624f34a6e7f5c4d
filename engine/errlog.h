#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

namespace tavil::engine {

struct RunContext;

// The run's error log: "<folder>/yyyyMMddhhmmss.log", a header line, an empty
// line, then one entry per name clash (old path; TAB "-> " new path; empty
// line), lines ended by CR LF, UTF-8. An entry for a change that could not
// be made names each cause on a line of its own (TAB, the cause) before its
// empty line. Paths are written as the user is shown
// them (control characters as pictures, bytes that are not UTF-8 as "\xE9"),
// so a file name can't start a line of its own.
class ErrorLog {
public:
    // Makes the file anew and writes the header; makes the folder when it
    // is missing. A name that is taken (another run's log of the same
    // second) is never opened: "-2", "-3", ... goes before the extension,
    // and fileName() tells the name made. False when no file can be made.
    bool open(const QString& folder, const QString& fileName);
    void writeEntry(const QString& oldPath, const QString& newPath, const QStringList& causes = {});
    // Closes the file and, when asked, deletes it.
    void close(bool remove);
    bool isOpen() const { return m_file.isOpen(); }
    QString path() const { return m_file.fileName(); }
    QString fileName() const;
    // An entry could not be written (the disk filled up, the file vanished):
    // the log is incomplete, and the run says so.
    bool writeFailed() const { return m_writeFailed; }

private:
    QFile m_file;
    bool m_writeFailed = false;
};

// Writes one entry when logging is on and the log is open.
void PrintErrlog(RunContext& ctx, const QString& oldFileName, const QString& newFileName,
                 const QStringList& causes = {});

// A failure that ends the run: counted, and logged as path, then TAB "-> "
// the target (when there is one) and the cause in brackets, so a stopped
// run never reads as one without errors.
void countFailure(RunContext& ctx, const QString& path, const QString& target, const QString& cause);

} // namespace tavil::engine
