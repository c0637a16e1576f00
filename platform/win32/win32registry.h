#pragma once

#include "registry.h"

namespace qqf::win32 {

// The registry of this Windows system through the ANSI registry calls.
class Win32Registry final : public Registry
{
public:
    long openKey(Key root, const std::string &subKey, std::uint32_t access, Key *key) override;
    long queryValue(Key key, const std::string &valueName, std::uint32_t *type,
                    unsigned char *data, std::uint32_t *size) override;
    long closeKey(Key key) override;
};

} // namespace qqf::win32
