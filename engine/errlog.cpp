#include "engine/errlog.h"

#include "engine/numbers.h"
#include "engine/runcontext.h"
#include "platform/linuxsys.h"
#include "platform/names.h"

#include <QFile>
#include <QFileInfo>

namespace tavil::engine {

namespace {
const QString kHeader = QStringLiteral(u"次の変更中にｴﾗｰが発生しました。");
const QString kCrLf = QStringLiteral("\r\n");
// Far more logs than runs can start in one second.
constexpr qint64 kMaxSuffix = 9999;

// Made anew, never an existing file (another run's log, or a link put at
// its name) opened and emptied.
platform::FsStatus makeNew(QFile& file, const QString& path)
{
    file.setFileName(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return {};
    const bool taken = QFileInfo(path).exists() || QFileInfo(path).isSymLink();
    return platform::FsStatus{taken ? platform::Err::Exists : platform::Err::Access, 0, false};
}
} // namespace

bool ErrorLog::open(const QString& folder, const QString& fileName)
{
    close(false);
    m_writeFailed = false;
    // A name already taken (a run started in the same second) gets a
    // number before its extension: "20030331090507-2.log".
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString base = dot < 0 ? fileName : fileName.left(dot);
    const QString ext = dot < 0 ? QString() : fileName.mid(dot);
    const auto numbered = [&](qint64 k) -> std::optional<QString> {
        if (k > kMaxSuffix)
            return std::nullopt;
        return base + u'-' + QString::number(k + 1) + ext;
    };
    const auto place = [&](const QString& name) { return makeNew(m_file, platform::joinPath(folder, name)); };
    if (!placeAtFreeName(fileName, numbered, place).status.ok()) {
        // Only a missing folder is worth a second try; any other failure
        // (a file in the folder's place, no permission) would fail again.
        if (QFileInfo::exists(folder) || platform::lfs::makeFolders(QFile::encodeName(folder), 0777, 0777) != 0
            || !placeAtFreeName(fileName, numbered, place).status.ok())
            return false;
    }
    if (m_file.write((kHeader + kCrLf + kCrLf).toUtf8()) < 0) {
        m_file.close();
        m_file.remove();
        return false;
    }
    m_file.flush();
    return true;
}

QString ErrorLog::fileName() const
{
    return QFileInfo(m_file.fileName()).fileName();
}

void ErrorLog::writeEntry(const QString& oldPath, const QString& newPath, const QStringList& causes)
{
    if (!m_file.isOpen())
        return;
    QString text = platform::visibleName(oldPath) + kCrLf + u'\t' + QStringLiteral("-> ")
                   + platform::visibleName(newPath) + kCrLf;
    for (const QString& cause : causes)
        text += u'\t' + platform::visibleName(cause) + kCrLf;
    const QByteArray entry = (text + kCrLf).toUtf8();
    // On disk at once, so the entries survive a run that ends badly.
    if (m_file.write(entry) != entry.size() || !m_file.flush())
        m_writeFailed = true;
}

void ErrorLog::close(bool remove)
{
    if (!m_file.isOpen())
        return;
    m_file.close();
    if (remove)
        m_file.remove();
}

void PrintErrlog(RunContext& ctx, const QString& oldFileName, const QString& newFileName,
                 const QStringList& causes)
{
    if (ctx.opts.logFile && ctx.log != nullptr)
        ctx.log->writeEntry(oldFileName, newFileName, causes);
}

void countFailure(RunContext& ctx, const QString& path, const QString& target, const QString& cause)
{
    ++ctx.errCount;
    const QString why = u'(' + cause + u')';
    PrintErrlog(ctx, path, target.isEmpty() ? why : target + u' ' + why);
}

} // namespace tavil::engine
