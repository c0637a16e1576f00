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

void StartWriteBack(int, qint64, qint64)
{
    // _commit() does the whole work; Windows has no call that only starts it.
}

} // namespace qqf
