#include "ansiconverter.h"

#include "platform/win32/gb18030.h"

#include <windows.h>

#include <climits>

namespace qqf::win32 {
namespace {

bool isHigh(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLow(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Code points of the text; a surrogate without its partner becomes '?', so it
// ends up as '?' whatever the code page, and counts as replaced.
std::u32string codePoints(std::u16string_view text, std::size_t &replaced)
{
    std::u32string points;
    points.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (isHigh(unit) && i + 1 < text.size() && isLow(text[i + 1])) {
            points += char32_t(0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (isHigh(unit) || isLow(unit)) {
            points += U'?';
            ++replaced;
        } else {
            points += char32_t(unit);
        }
    }
    return points;
}

// The text as the system converts it: one '?' for a character the code page
// cannot hold in any form, where the system would write one per half.
std::u16string forSystemConversion(std::u16string_view text, bool keepSupplementary,
                                   std::size_t &replaced)
{
    std::u16string clean;
    clean.reserve(text.size());
    for (const char32_t point : codePoints(text, replaced)) {
        if (point < 0x10000) {
            clean += char16_t(point);
        } else if (!keepSupplementary) {
            clean += u'?';
            ++replaced;
        } else {
            clean += char16_t(0xD800 + ((point - 0x10000) >> 10));
            clean += char16_t(0xDC00 + ((point - 0x10000) & 0x3FF));
        }
    }
    return clean;
}

// Code pages for which WideCharToMultiByte takes no flags and reports no
// default character: they write every character or fail.
bool takesNoFlags(unsigned codePage)
{
    return codePage == CP_UTF8 || codePage == CP_UTF7 || codePage == Gb18030CodePage
            || codePage == 42 || (codePage >= 50220 && codePage <= 50229)
            || (codePage >= 57002 && codePage <= 57011);
}

// How many characters of a converted text had no form in the code page.
std::size_t countUnwritable(unsigned codePage, std::u16string_view text)
{
    std::size_t count = 0;
    for (const char16_t unit : text) {
        char bytes[8];
        BOOL usedDefault = FALSE;
        const auto *wide = reinterpret_cast<const wchar_t *>(&unit);
        WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide, 1, bytes, int(sizeof bytes),
                            nullptr, &usedDefault);
        if (usedDefault)
            ++count;
    }
    return count;
}

} // namespace

AnsiConverter AnsiConverter::system()
{
    return AnsiConverter(GetACP());
}

AnsiConverter::AnsiConverter(unsigned ansiCodePage)
    : m_codePage(ansiCodePage == GbkCodePage ? Gb18030CodePage : ansiCodePage)
{
    m_composeGb18030 = m_codePage == Gb18030CodePage && !IsValidCodePage(Gb18030CodePage);
}

std::string AnsiConverter::encode(std::u16string_view text, std::size_t *replaced) const
{
    std::size_t unwritable = 0;
    const std::string bytes = encodeCounting(text, unwritable);
    if (replaced)
        *replaced += unwritable;
    return bytes;
}

std::string AnsiConverter::encodeCounting(std::u16string_view text, std::size_t &replaced) const
{
    if (text.empty())
        return {};
    if (m_composeGb18030)
        return EncodeGb18030(codePoints(text, replaced));
    // Only GB18030 and UTF-8 have forms for characters beyond the BMP.
    const std::u16string clean = forSystemConversion(
            text, m_codePage == Gb18030CodePage || m_codePage == CP_UTF8, replaced);
    if (clean.size() > INT_MAX / 4)
        return {};
    const auto *units = reinterpret_cast<const wchar_t *>(clean.data());
    const int length = int(clean.size());
    // No best fit: a character the code page lacks becomes the default
    // character and is counted, instead of silently becoming a look-alike
    // ("ő" as "o", "∞" as "8").
    const bool flagsAllowed = !takesNoFlags(m_codePage);
    const DWORD flags = flagsAllowed ? WC_NO_BEST_FIT_CHARS : 0;
    const int needed =
            WideCharToMultiByte(m_codePage, flags, units, length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0)
        return {};
    std::string bytes(std::size_t(needed), '\0');
    BOOL usedDefault = FALSE;
    WideCharToMultiByte(m_codePage, flags, units, length, bytes.data(), needed, nullptr,
                        flagsAllowed ? &usedDefault : nullptr);
    if (usedDefault)
        replaced += countUnwritable(m_codePage, clean);
    return bytes;
}

std::u16string AnsiConverter::decode(std::string_view bytes) const
{
    if (bytes.empty())
        return {};
    if (m_composeGb18030)
        return DecodeGb18030(bytes);
    if (bytes.size() > INT_MAX)
        return {};
    const int length = int(bytes.size());
    const int needed = MultiByteToWideChar(m_codePage, 0, bytes.data(), length, nullptr, 0);
    if (needed <= 0)
        return {};
    std::u16string text(std::size_t(needed), u'\0');
    MultiByteToWideChar(m_codePage, 0, bytes.data(), length,
                        reinterpret_cast<wchar_t *>(text.data()), needed);
    return text;
}

std::string AnsiStreamEncoder::encode(std::u16string_view piece)
{
    std::u16string text;
    if (m_pendingHigh) {
        text += m_pendingHigh;
        m_pendingHigh = 0;
    }
    text += piece;
    if (!text.empty() && isHigh(text.back())) {
        m_pendingHigh = text.back();
        text.pop_back();
    }
    return m_converter.encode(text, &m_replaced);
}

} // namespace qqf::win32
