#pragma once

// Text to and from the bytes of the system's ANSI code page, without Qt.
// Where that code page is 936 the conversion is GB18030 (code page 54936): the
// same bytes for every GBK character, and characters GBK lacks, emoji among
// them, are kept instead of turning into '?'.

#include <cstddef>
#include <string>
#include <string_view>

namespace qqf::win32 {

inline constexpr unsigned GbkCodePage = 936;
inline constexpr unsigned Gb18030CodePage = 54936;

class AnsiConverter
{
public:
    // The converter of this system (GetACP).
    static AnsiConverter system();
    explicit AnsiConverter(unsigned ansiCodePage);

    // The code page the bytes are in: 54936 where the ANSI code page is 936.
    unsigned codePage() const { return m_codePage; }

    // A whole text. A character the code page has no form for becomes the
    // code page's default character ('?'), never a look-alike, and is added to
    // `replaced`; so is a lone surrogate.
    std::string encode(std::u16string_view text, std::size_t *replaced = nullptr) const;
    std::u16string decode(std::string_view bytes) const;

private:
    std::string encodeCounting(std::u16string_view text, std::size_t &replaced) const;

    unsigned m_codePage;
    // Where the system itself lacks code page 54936, the conversion is put
    // together from code page 936 and the four-byte ranges.
    bool m_composeGb18030 = false;
};

// Encodes a text that arrives in pieces: a surrogate pair split between two
// pieces is held back and encoded whole with the next one.
class AnsiStreamEncoder
{
public:
    explicit AnsiStreamEncoder(AnsiConverter converter) : m_converter(converter) { }
    std::string encode(std::u16string_view piece);
    // The characters replaced so far, over all pieces.
    std::size_t replacedCount() const { return m_replaced; }

private:
    AnsiConverter m_converter;
    char16_t m_pendingHigh = 0;
    std::size_t m_replaced = 0;
};

} // namespace qqf::win32
