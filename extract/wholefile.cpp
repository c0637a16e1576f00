#include "wholefile.h"

#include "extract/savechecks.h"
#include "platform/filereplace.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

namespace qqf {
namespace {

using namespace Qt::Literals::StringLiterals;

WriteResult failed(const QString &reason, const QString &detail = {})
{
    return { false, detail.isEmpty() ? reason : reason % u"（" % detail % u"）" };
}

WriteResult folderMissing(const QFileInfo &target)
{
    return failed(u"文件夹“"_s % QDir::toNativeSeparators(target.absolutePath()) % u"”不存在。"_s);
}

const QString WriteFailure = texts::save::WriteFailure.toString();
const QString ReplaceFailure = texts::save::ReplaceFailure.toString();
const QString SymlinkReason = texts::save::Symlink.toString();

// Where a file of that name is a link, a save would go wherever it points.
bool isLink(const QString &path)
{
    return QFileInfo(path).isSymLink();
}

} // namespace

WriteResult SaveWholeFile(const QString &filePath, const std::function<bool(QIODevice &)> &write)
{
    const QFileInfo target(filePath);
    if (!target.absoluteDir().exists())
        return folderMissing(target);

    if (isLink(filePath))
        return failed(SymlinkReason);

    // Unbuffered: every block reaches the system in write(), whose failure is
    // seen there; commit() does not report a failed last block.
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed(SaveOpenFailure(target), file.errorString());
    if (!write(file) || !file.flush() || file.error() != QFileDevice::NoError) {
        const QString detail = file.error() == QFileDevice::NoError ? QString()
                                                                    : file.errorString();
        file.cancelWriting();
        return failed(WriteFailure, detail);
    }
    if (const QString failure = SyncFailure(file); !failure.isEmpty()) {
        file.cancelWriting();
        return failed(WriteFailure, failure);
    }
    if (!file.commit()) {
        return failed(file.error() == QFileDevice::RenameError || target.isDir() ? ReplaceFailure
                                                                                 : WriteFailure,
                      file.errorString());
    }
    return { true, {} };
}

TemporaryFileBeside::TemporaryFileBeside(const QString &target) : m_target(target)
{
    const QFileInfo info(target);
    if (!info.absoluteDir().exists()) {
        m_failure = folderMissing(info);
        return;
    }
    if (info.isDir()) {
        m_failure = failed(SaveOpenFailure(info));
        return;
    }
    if (isLink(target)) {
        m_failure = failed(SymlinkReason);
        return;
    }
    // Named as the program's other temporary files: the target's name and a
    // random suffix.
    m_file = std::make_unique<QTemporaryFile>(target + u".XXXXXX"_s);
    if (!m_file->open()) {
        m_failure = failed(SaveOpenFailure(info), m_file->errorString());
        m_file.reset();
        return;
    }
    m_path = m_file->fileName();
    // Readable as the program's other files are, not only by its owner.
    m_file->setPermissions(info.exists() ? info.permissions()
                                         : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
                                           | QFile::WriteUser | QFile::ReadGroup
                                           | QFile::ReadOther);
    // The writer opens the file by its name; on Windows only one may hold it.
    m_file->close();
}

TemporaryFileBeside::~TemporaryFileBeside() = default;

WriteResult TemporaryFileBeside::writeFailed(const QString &detail) const
{
    return failed(WriteFailure, detail);
}

WriteResult TemporaryFileBeside::commit()
{
    QString error;
    if (!m_file)
        return m_failure;
    if (!ReplaceFileWith(m_path, m_target, &error)) {
        const QFileInfo target(m_target);
        if (!QFileInfo::exists(m_path))
            return failed(WriteFailure, error);
        return failed(target.exists() ? ReplaceFailure : WriteFailure, error);
    }
    // The temporary file now is the target: nothing left to remove.
    m_file->setAutoRemove(false);
    m_file.reset();
    return { true, {} };
}

} // namespace qqf
