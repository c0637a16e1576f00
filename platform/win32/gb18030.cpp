#include "gb18030.h"

#include "platform/win32/gb18030ranges.h"
#include "platform/win32/widetext.h"

#include <windows.h>

#include <algorithm>

namespace qqf::win32 {
namespace {

constexpr std::uint32_t SupplementaryFirstIndex = 189000; // 90 30 81 30
constexpr UINT Gbk = 936;

// Splits the index into mixed-radix digits, last byte first: the fourth and second bytes count 10
// values from 0x30, the third counts 126 from 0x81, and the first takes what remains. U+10FFFF has
// index 1237575, which splits into 5, 25, 2 and 98 and gives E3 32 9A 35.
std::string fourBytes(std::uint32_t index)
{
    std::string bytes(4, '\0');
    bytes[3] = char(0x30 + index % 10);
    index /= 10;
    bytes[2] = char(0x81 + index % 126);
    index /= 126;
    bytes[1] = char(0x30 + index % 10);
    index /= 10;
    bytes[0] = char(0x81 + index);
    return bytes;
}

// Code page 936 gives the euro sign the single byte 0x80; GB18030 has a
// two-byte form for it and no character 0x80.
constexpr char16_t Euro = 0x20AC;
constexpr std::string_view EuroBytes = "\xA2\xE3";

// The two-byte (or one-byte) form of a BMP character in code page 936.
std::optional<std::string> gbkBytes(char16_t unit)
{
    if (unit == Euro)
        return std::string(EuroBytes);
    const wchar_t wideUnit = static_cast<wchar_t>(unit);
    char bytes[4];
    BOOL usedDefault = FALSE;
    const int length = WideCharToMultiByte(Gbk, WC_NO_BEST_FIT_CHARS, &wideUnit, 1, bytes,
                                           sizeof bytes, nullptr, &usedDefault);
    // Without the usedDefault test, a character the code page lacks would come back as its default
    // character and never reach the four-byte form.
    if (length <= 0 || usedDefault)
        return std::nullopt;
    return std::string(bytes, std::size_t(length));
}

bool isLead(unsigned char byte)
{
    return byte >= 0x81 && byte <= 0xFE;
}

bool isDigit(unsigned char byte)
{
    return byte >= 0x30 && byte <= 0x39;
}

void appendCodePoint(std::u16string &text, char32_t codePoint)
{
    if (codePoint < 0x10000) {
        text += char16_t(codePoint);
    } else {
        codePoint -= 0x10000;
        text += char16_t(0xD800 + (codePoint >> 10));
        text += char16_t(0xDC00 + (codePoint & 0x3FF));
    }
}

} // namespace

std::optional<std::string> Gb18030FourBytes(char32_t codePoint)
{
    if (codePoint >= 0x10000 && codePoint <= 0x10FFFF)
        return fourBytes(SupplementaryFirstIndex + (codePoint - 0x10000));
    if (codePoint < 0x80 || codePoint > 0xFFFF)
        return std::nullopt;
    const auto next = std::upper_bound(
            Gb18030BmpRuns.begin(), Gb18030BmpRuns.end(), codePoint,
            [](char32_t value, const Gb18030Run &run) { return value < run.firstCodePoint; });
    if (next == Gb18030BmpRuns.begin())
        return std::nullopt;
    const Gb18030Run &run = *(next - 1);
    const std::uint32_t runLength =
            (next == Gb18030BmpRuns.end() ? Gb18030BmpIndexCount : next->firstIndex)
            - run.firstIndex;
    const std::uint32_t offset = codePoint - run.firstCodePoint;
    if (offset >= runLength)
        return std::nullopt;
    return fourBytes(run.firstIndex + offset);
}

std::optional<char32_t> Gb18030FromFourBytes(std::string_view bytes)
{
    if (bytes.size() != 4)
        return std::nullopt;
    const auto b = [&](int i) { return static_cast<unsigned char>(bytes[std::size_t(i)]); };
    if (!isLead(b(0)) || !isDigit(b(1)) || !isLead(b(2)) || !isDigit(b(3)))
        return std::nullopt;
    const std::uint32_t index = ((b(0) - 0x81u) * 10 + (b(1) - 0x30u)) * 1260 + (b(2) - 0x81u) * 10
            + (b(3) - 0x30u);
    if (index >= SupplementaryFirstIndex) {
        const std::uint32_t codePoint = 0x10000 + (index - SupplementaryFirstIndex);
        return codePoint <= 0x10FFFF ? std::optional<char32_t>(codePoint) : std::nullopt;
    }
    if (index >= Gb18030BmpIndexCount)
        return std::nullopt;
    const auto next = std::upper_bound(
            Gb18030BmpRuns.begin(), Gb18030BmpRuns.end(), index,
            [](std::uint32_t value, const Gb18030Run &run) { return value < run.firstIndex; });
    const Gb18030Run &run = *(next - 1);
    return char32_t(run.firstCodePoint + (index - run.firstIndex));
}

std::string EncodeGb18030(std::u32string_view text)
{
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (const char32_t codePoint : text) {
        if (codePoint < 0x80) {
            bytes += char(codePoint);
            continue;
        }
        std::optional<std::string> encoded;
        if (codePoint < 0x10000 && (codePoint < 0xD800 || codePoint > 0xDFFF))
            encoded = gbkBytes(char16_t(codePoint));
        if (!encoded)
            encoded = Gb18030FourBytes(codePoint);
        bytes += encoded ? *encoded : std::string("?");
    }
    return bytes;
}

std::u16string DecodeGb18030(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            text += char16_t(byte);
            ++i;
            continue;
        }
        if (isLead(byte) && i + 1 < bytes.size()
            && isDigit(static_cast<unsigned char>(bytes[i + 1]))) {
            const std::optional<char32_t> codePoint = Gb18030FromFourBytes(bytes.substr(i, 4));
            if (codePoint) {
                appendCodePoint(text, *codePoint);
                i += 4;
            } else {
                text += u'\uFFFD';
                i += std::min<std::size_t>(bytes.size() - i, 2);
            }
            continue;
        }
        if (bytes.substr(i, 2) == EuroBytes) {
            text += Euro;
            i += 2;
            continue;
        }
        if (byte == 0x80) {
            text += u'\uFFFD';
            ++i;
            continue;
        }
        // One or two bytes of code page 936: let the system decode them.
        const std::size_t length = isLead(byte) && i + 1 < bytes.size() ? 2 : 1;
        wchar_t unit = 0;
        const int decoded = MultiByteToWideChar(Gbk, MB_ERR_INVALID_CHARS, bytes.data() + i,
                                                int(length), &unit, 1);
        text += decoded == 1 ? char16_t(unit) : u'\uFFFD';
        i += length;
    }
    return text;
}

} // namespace qqf::win32
