#include "win32registry.h"

#include "platform/win32/ansiconverter.h"

#include <windows.h>

#include <cstring>

namespace qqf::win32 {
namespace {

// The predefined roots are 32-bit values that Windows sign-extends into a
// handle: HKEY_LOCAL_MACHINE is 0xFFFFFFFF80000002 in a 64-bit process.
HKEY toHandle(Registry::Key key)
{
    // A number outside this range, such as a handle from openKey, passes through unchanged.
    if (key >= 0x80000000u && key <= 0x8000000Fu)
        return reinterpret_cast<HKEY>(
                static_cast<ULONG_PTR>(static_cast<LONG_PTR>(static_cast<LONG>(key))));
    return reinterpret_cast<HKEY>(key);
}

// The whole data of a value, however long. False when it can't be read.
bool readWhole(HKEY key, const std::string &valueName, DWORD *type, std::string *data)
{
    // Asks for the size, then reads. The value may grow between the two calls, so a read that no
    // longer fits starts over, four times at most.
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD size = 0;
        LONG result = RegQueryValueExA(key, valueName.c_str(), nullptr, type, nullptr, &size);
        if (result != ERROR_SUCCESS)
            return false;
        data->assign(size, '\0');
        result = RegQueryValueExA(key, valueName.c_str(), nullptr, type,
                                  reinterpret_cast<BYTE *>(data->data()), &size);
        if (result == ERROR_SUCCESS) {
            // The value may also have shrunk since it was measured.
            data->resize(size);
            return true;
        }
        if (result != ERROR_MORE_DATA) // else it grew in between: once more
            return false;
    }
    return false;
}

} // namespace

std::string ExpandEnvironmentAnsi(std::string_view bytes)
{
    while (!bytes.empty() && bytes.back() == '\0')
        bytes.remove_suffix(1);
    const AnsiConverter converter = AnsiConverter::system();
    const std::u16string text = converter.decode(bytes);
    const auto *source = reinterpret_cast<const wchar_t *>(text.c_str());
    std::wstring expanded(text.size() + 1, L'\0');
    for (int attempt = 0; attempt < 4; ++attempt) {
        // The count includes the terminator.
        const DWORD needed =
                ExpandEnvironmentStringsW(source, expanded.data(), DWORD(expanded.size()));
        if (needed == 0)
            return std::string(bytes); // left as it stands
        if (needed <= expanded.size()) {
            expanded.resize(needed - 1);
            return converter.encode(std::u16string_view(
                    reinterpret_cast<const char16_t *>(expanded.data()), expanded.size()));
        }
        expanded.assign(needed, L'\0');
    }
    return std::string(bytes);
}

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
    LONG result = RegQueryValueExA(toHandle(key), valueName.c_str(), nullptr, &valueType, data,
                                   size ? &dataSize : nullptr);
    if (valueType == REG_EXPAND_SZ && (result == ERROR_SUCCESS || result == ERROR_MORE_DATA)) {
        // The size that counts is the expanded text's, whatever the stored one's.
        std::string value;
        if (!readWhole(toHandle(key), valueName, &valueType, &value))
            return ERROR_FILE_NOT_FOUND;
        if (valueType == REG_EXPAND_SZ) {
            value = ExpandEnvironmentAnsi(value) + '\0';
            valueType = REG_SZ;
        }
        result = ERROR_SUCCESS;
        if (size) {
            if (data && value.size() > *size)
                result = ERROR_MORE_DATA;
            else if (data)
                std::memcpy(data, value.data(), value.size());
            dataSize = DWORD(value.size());
        }
    }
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
