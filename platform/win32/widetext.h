#pragma once

// UTF-16 text as the wide Win32 calls take it. wchar_t is 16 bits on Windows,
// so the program's std::u16string passes through without a copy.

#include <string>
#include <string_view>

namespace qqf::win32 {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows has 16-bit wchar_t");

inline const wchar_t *Wide(const std::u16string &text)
{
    return reinterpret_cast<const wchar_t *>(text.c_str());
}

inline std::u16string FromWide(const wchar_t *text, std::size_t length)
{
    return std::u16string(reinterpret_cast<const char16_t *>(text), length);
}

} // namespace qqf::win32
