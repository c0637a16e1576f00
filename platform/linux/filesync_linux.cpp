#include "platform/filesync.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace qqf {

QString SyncToDisk(int handle)
{
    if (::fsync(handle) == 0 || errno == EINVAL || errno == ENOTSUP)
        return {};
    return QString::fromLocal8Bit(std::strerror(errno));
}

void StartWriteBack(int handle, qint64 offset, qint64 length)
{
    // Pages already on their way are passed over, so this never waits for
    // the disk; a failure shows, if at all, in the fsync that follows.
    (void)::sync_file_range(handle, offset, length, SYNC_FILE_RANGE_WRITE);
}

} // namespace qqf
