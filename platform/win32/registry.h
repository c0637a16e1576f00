#pragma once

// Plain C++ on purpose: the system information launcher and its Win32 registry
// code build and run without Qt (the cross-built tests under Wine use them).

#include <cstdint>
#include <string>

namespace qqf {

// The three registry calls the system information launcher makes, with the
// shapes of RegOpenKeyExA, RegQueryValueExA and RegCloseKey. Texts are passed
// as bytes of the ANSI code page. Results are Win32 error codes (0 = success).
class Registry
{
public:
    using Key = std::uintptr_t;
    static constexpr Key LocalMachine = 0x80000002u;   // HKEY_LOCAL_MACHINE
    static constexpr std::uint32_t KeyRead = 0x20019u; // KEY_READ
    static constexpr long Success = 0;
    static constexpr long FileNotFound = 2;
    static constexpr long MoreData = 234;

    virtual ~Registry() = default;
    virtual long openKey(Key root, const std::string &subKey, std::uint32_t access, Key *key) = 0;
    // `size` holds the buffer's size going in and the data's size coming out.
    virtual long queryValue(Key key, const std::string &valueName, std::uint32_t *type,
                            unsigned char *data, std::uint32_t *size) = 0;
    virtual long closeKey(Key key) = 0;
};

} // namespace qqf
