/*
 * Flushes a descriptor with fsync and reports errno as text, letting EINVAL and ENOTSUP pass.
 */
#include "platform/filesync.h"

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

} // namespace qqf
