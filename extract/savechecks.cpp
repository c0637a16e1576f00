#include "savechecks.h"

#include "platform/filesync.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>

namespace qqf {

QString FolderProblem(const QFileInfo &target)
{
    const QFileInfo folder(target.absolutePath());
    if (folder.isDir())
        return {};
    const QString name = QDir::toNativeSeparators(folder.absoluteFilePath());
    if (folder.exists())
        return texts::save::NotAFolder.arg(name);
    return texts::save::FolderMissing.arg(name);
}

QString SaveOpenFailure(const QFileInfo &target)
{
    // Tested first because a folder also counts as existing, and the later tests would describe it
    // as a file.
    if (target.isDir())
        return texts::save::FolderTaken.toString();
    if (!QFileInfo(target.absolutePath()).isWritable())
        return texts::save::FolderNotWritable.toString();
    if (target.exists() && !target.isWritable())
        return texts::save::ReadOnlyFile.toString();
    if (target.exists())
        return texts::save::ReplaceFailure.toString();
    return texts::save::FolderNotWritable.toString();
}

QString SyncFailure(QFileDevice &file)
{
    const int fd = file.handle();
    if (fd < 0)
        return {};
    return SyncToDisk(fd);
}

} // namespace qqf
