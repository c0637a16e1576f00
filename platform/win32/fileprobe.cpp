#include "fileprobe.h"

#include "platform/win32/widetext.h"

#include <windows.h>

namespace qqf::win32 {

bool IsOrdinaryFile(const std::u16string &path)
{
    if (path.empty())
        return false;
    const DWORD attributes = GetFileAttributesW(Wide(path));
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))
            == 0;
}

} // namespace qqf::win32
