#include "wholefile.h"

#include "filereplace.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>

#if defined(Q_OS_WIN)
#include <io.h>
#else
#include <unistd.h>
#endif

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

// What stands in the way when no file can be made beside the target.
QString openFailure(const QFileInfo &target)
{
    if (target.isDir())
        return u"无法替换原有的文件：已有一个同名的文件夹。"_s;
    if (!QFileInfo(target.absolutePath()).isWritable())
        return u"无法在这个文件夹中创建文件。"_s;
    if (target.exists())
        return u"无法替换原有的文件，它可能是只读的，或正被其他程序（如 Excel）打开。"_s;
    return u"无法在这个文件夹中创建文件。"_s;
}

const QString WriteFailure = u"写入文件时出错，磁盘可能已满。"_s;
const QString SymlinkReason =
        u"同名的文件是一个符号链接，为免写到链接所指的别处，没有写入。请删除或改名这个链接后再试。"_s;

// Where a file of that name is a link, a save would go wherever it points.
bool isLink(const QString &path)
{
    return QFileInfo(path).isSymLink();
}

// The data forced to the disk: some file systems tell of a full disk only
// then. Gives the system's reason, or nothing when the data is on the disk.
QString syncFailure(QFileDevice &file)
{
    const int fd = file.handle();
    if (fd < 0)
        return {};
#if defined(Q_OS_WIN)
    if (::_commit(fd) == 0)
        return {};
#else
    if (::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP)
        return {};
#endif
    return QString::fromLocal8Bit(std::strerror(errno));
}
const QString ReplaceFailure = u"无法替换原有的文件，它可能正被其他程序（如 Excel）打开。"_s;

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
        return failed(openFailure(target), file.errorString());
    if (!write(file) || !file.flush() || file.error() != QFileDevice::NoError) {
        const QString detail = file.error() == QFileDevice::NoError ? QString() : file.errorString();
        file.cancelWriting();
        return failed(WriteFailure, detail);
    }
    if (const QString failure = syncFailure(file); !failure.isEmpty()) {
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
        m_failure = failed(openFailure(info));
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
        m_failure = failed(openFailure(info), m_file->errorString());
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
