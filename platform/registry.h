#pragma once

#include <QByteArray>

#include <cstdint>

namespace qqf {

// The three registry calls the system information launcher makes, with the
// shapes of RegOpenKeyExA, RegQueryValueExA and RegCloseKey. Texts are passed
// as bytes of the ANSI code page. Results are Win32 error codes (0 = success).
class Registry
{
public:
    using Key = std::uintptr_t;
    static constexpr Key LocalMachine = 0x80000002u; // HKEY_LOCAL_MACHINE
    static constexpr std::uint32_t KeyRead = 0x20019u; // KEY_READ
    static constexpr long Success = 0;
    static constexpr long FileNotFound = 2;
    static constexpr long MoreData = 234;

    virtual ~Registry() = default;
    virtual long openKey(Key root, const QByteArray &subKey, std::uint32_t access, Key *key) = 0;
    // `size` holds the buffer's size going in and the data's size coming out.
    virtual long queryValue(Key key, const QByteArray &valueName, std::uint32_t *type,
                            unsigned char *data, std::uint32_t *size) = 0;
    virtual long closeKey(Key key) = 0;
};

} // namespace qqf
