#pragma once

// GB18030 built from the system's code page 936 and the four-byte ranges, for
// systems whose code page 54936 is missing (Wine has none). Code page 936
// gives the one- and two-byte forms; the four-byte forms are computed.

#include <optional>
#include <string>
#include <string_view>

namespace qqf::win32 {

// The four bytes of a code point outside code page 936's reach: a
// supplementary-plane character or a BMP character of the four-byte ranges.
// No value for a code point that has a shorter form or none.
std::optional<std::string> Gb18030FourBytes(char32_t codePoint);
// The code point of a four-byte sequence; no value for one that names none.
std::optional<char32_t> Gb18030FromFourBytes(std::string_view bytes);

// Whole-text conversions. Characters without a form become '?' going out;
// bytes that form no character become U+FFFD coming in.
std::string EncodeGb18030(std::u32string_view text);
std::u16string DecodeGb18030(std::string_view bytes);

} // namespace qqf::win32
