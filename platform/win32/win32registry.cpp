#include "win32registry.h"

#include <windows.h>

namespace qqf::win32 {
namespace {

// The predefined roots are 32-bit values that Windows sign-extends into a
// handle: HKEY_LOCAL_MACHINE is 0xFFFFFFFF80000002 in a 64-bit process.
HKEY toHandle(Registry::Key key)
{
    if (key >= 0x80000000u && key <= 0x8000000Fu)
        return reinterpret_cast<HKEY>(
            static_cast<ULONG_PTR>(static_cast<LONG_PTR>(static_cast<LONG>(key))));
    return reinterpret_cast<HKEY>(key);
}

} // namespace

long Win32Registry::openKey(Key root, const std::string &subKey, std::uint32_t access, Key *key)
{
    HKEY opened = nullptr;
    const LONG result = RegOpenKeyExA(toHandle(root), subKey.c_str(), 0, access, &opened);
    if (result == ERROR_SUCCESS)
        *key = reinterpret_cast<Key>(opened);
    return result;
}

long Win32Registry::queryValue(Key key, const std::string &valueName, std::uint32_t *type,
                               unsigned char *data, std::uint32_t *size)
{
    DWORD valueType = 0;
    DWORD dataSize = size ? *size : 0;
    const LONG result = RegQueryValueExA(toHandle(key), valueName.c_str(), nullptr, &valueType,
                                         data, size ? &dataSize : nullptr);
    if (type)
        *type = valueType;
    if (size)
        *size = dataSize;
    return result;
}

long Win32Registry::closeKey(Key key)
{
    return RegCloseKey(toHandle(key));
}

} // namespace qqf::win32
