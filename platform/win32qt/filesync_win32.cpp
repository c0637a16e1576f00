/*
 * Forces a C runtime descriptor's written data to disk; empty text means success.
 */
#include "platform/filesync.h"

#include <io.h>

#include <cerrno>
#include <cstring>

namespace qqf {

QString SyncToDisk(int handle)
{
    if (::_commit(handle) == 0)
        return {};
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace qqf
