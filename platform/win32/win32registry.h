#pragma once

#include "platform/win32/registry.h"

#include <string>
#include <string_view>

namespace qqf::win32 {

// The registry of this Windows system through the ANSI registry calls.
// A REG_EXPAND_SZ value comes back as RegGetValue gives it: its environment
// references (%SystemRoot%, %ProgramFiles%, ...) expanded, as a REG_SZ. The
// buffer and its size then hold the expanded text with its terminator.
class Win32Registry final : public Registry
{
public:
    long openKey(Key root, const std::string &subKey, std::uint32_t access, Key *key) override;
    long queryValue(Key key, const std::string &valueName, std::uint32_t *type, unsigned char *data,
                    std::uint32_t *size) override;
    long closeKey(Key key) override;
};

// Expands the environment references of a string in the ANSI code page
// (ExpandEnvironmentStringsW on its UTF-16 form). A terminator at the end of
// `bytes` and the result's own are not part of the texts.
std::string ExpandEnvironmentAnsi(std::string_view bytes);

} // namespace qqf::win32
