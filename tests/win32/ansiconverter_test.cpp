// Text to and from the ANSI code page on a Simplified-Chinese system.

#include "platform/win32/ansiconverter.h"
#include "platform/win32/gb18030.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace qqf::test {
namespace {

using namespace std::string_literals;

// Checks conversion between UTF-16 text and code page bytes at three levels: AnsiConverter on
// whole strings, AnsiStreamEncoder on text that arrives in pieces, and the gb18030 functions that
// work out four-byte forms without the system's code page. The tables hold literal expected bytes,
// and some characters appear in more than one, which ties the levels together. This test states
// the premise of the others that use system(): the ANSI code page is 936, but the converter
// reports 54936. Its ASSERT ends this test alone, so on another system the rest still run.
TEST(AnsiConverter, SystemCodePageIsSimplifiedChinese)
{
    // Everything below assumes the system these tests are meant for.
    ASSERT_EQ(GetACP(), 936u);
    EXPECT_EQ(win32::AnsiConverter::system().codePage(), 54936u);
}

TEST(AnsiConverter, OtherCodePagesAreUsedAsTheyAre)
{
    // Names its code page, so the result doesn't depend on the system's own.
    const win32::AnsiConverter western(1252);
    EXPECT_EQ(western.codePage(), 1252u);
    EXPECT_EQ(western.encode(u"caf\u00e9"), "caf\xE9");
    // The emoji is two UTF-16 units but one character, so it gives one question mark, not two.
    EXPECT_EQ(western.encode(u"\U0001F600"), "?") << "no form in 1252";
    EXPECT_EQ(western.decode("caf\xE9"), u"caf\u00e9");
}

struct ReplacementCase
{
    const char *name;
    unsigned codePage;
    std::u16string text;
    std::string bytes;
    // Counts characters, not UTF-16 units: a surrogate pair without a form in the code page adds
    // one.
    std::size_t replaced;
};

// Failures name the row, not its bytes.
void PrintTo(const ReplacementCase &c, std::ostream *os)
{
    *os << c.name;
}

class AnsiReplacement : public testing::TestWithParam<ReplacementCase>
{
};

TEST_P(AnsiReplacement, WritesQuestionMarksNotLookAlikesAndCountsThem)
{
    const ReplacementCase &c = GetParam();
    std::size_t replaced = 0;
    // The count is an optional second argument; the other tests call encode without it.
    EXPECT_EQ(win32::AnsiConverter(c.codePage).encode(c.text, &replaced), c.bytes);
    EXPECT_EQ(replaced, c.replaced);
}

// Asking for 936 must also give the four-byte forms: in Gb18030HasEverything U+0151 becomes 81 30
// 93 32, while U+221E has the two-byte form A1 DE. Nothing is replaced there, but a lone surrogate
// is no character and becomes a question mark even so.
const ReplacementCase replacementCases[] = {
    { "WesternKeepsItsOwn", 1252, u"caf\u00e9", "caf\xE9", 0 },
    // A best fit would write "o" and "8": a different name, unnoticed.
    { "WesternHasNoDoubleAcute", 1252, u"\u0151", "?", 1 },
    { "WesternHasNoInfinity", 1252, u"a\u221eb", "a?b", 1 },
    { "WesternHasNoChinese", 1252, u"好友x", "??x", 2 },
    { "WesternHasNoEmoji", 1252, u"\U0001F600", "?", 1 },
    { "JapaneseHasKanjiButNotHangul", 932, u"\u597d\uac00", "\x8D\x44?", 1 },
    { "Gb18030HasEverything", 936, u"\u0151\u221e\U0001F600好",
      "\x81\x30\x93\x32\xA1\xDE\x94\x39\xFC\x36\xBA\xC3", 0 },
    { "LoneSurrogateCounts", 936,
      u"a\xD83D"
      u"b",
      "a?b", 1 },
    { "LoneSurrogateCountsOnce", 1252, u"\xDE00", "?", 1 },
};

INSTANTIATE_TEST_SUITE_P(Table, AnsiReplacement, testing::ValuesIn(replacementCases),
                         [](const testing::TestParamInfo<ReplacementCase> &row) {
                             return std::string(row.param.name);
                         });

TEST(AnsiStreamEncoder, CountsReplacementsOverAllPieces)
{
    win32::AnsiStreamEncoder encoder { win32::AnsiConverter(1252) };
    std::string bytes = encoder.encode(u"a\u0151");
    // The high half at the end is held back, so this piece yields "b?". The next piece brings no
    // low half and yields "?c". The three replacements are U+0151, U+221E and the unpaired half.
    bytes += encoder.encode(u"b\u221e\xD83D");
    bytes += encoder.encode(u"c");
    EXPECT_EQ(bytes, "a?b??c");
    EXPECT_EQ(encoder.replacedCount(), 3u);
}

struct RoundTripCase
{
    const char *name;
    std::u16string text;
    std::string bytes;
};

// Failures name the row, not its bytes.
void PrintTo(const RoundTripCase &c, std::ostream *os)
{
    *os << c.name;
}

class AnsiRoundTrip : public testing::TestWithParam<RoundTripCase>
{
};

TEST_P(AnsiRoundTrip, EncodesAndDecodesBack)
{
    const RoundTripCase &c = GetParam();
    const win32::AnsiConverter converter = win32::AnsiConverter::system();
    // Decoding below starts from the expected bytes, not from this result, so an error made alike
    // in both directions can't cancel itself out.
    EXPECT_EQ(converter.encode(c.text), c.bytes);
    EXPECT_EQ(converter.decode(c.bytes), c.text);
}

// A character with a two-byte form keeps it, such as U+00E9 as A8 A6; the others get four bytes.
// The rows at the range ends, U+0080, U+FFFF, U+10000 and U+10FFFF, are where a wrong offset would
// show first.
const RoundTripCase roundTripCases[] = {
    { "Ascii", u"C:\\WINDOWS\\msinfo32.exe", "C:\\WINDOWS\\msinfo32.exe" },
    { "FriendsInGbk", u"好友", "\xBA\xC3\xD3\xD1" },
    { "FriendsFolder", u"C:\\QQ好友\\", "C:\\QQ\xBA\xC3\xD3\xD1\\" },
    { "LatinInGbkTwoBytes", u"\u00e9", "\xA8\xA6" },
    { "EmojiKeptInFourBytes", u"\U0001F600", "\x94\x39\xFC\x36" },
    { "EmojiAmongChinese", u"好\U0001F600友", "\xBA\xC3\x94\x39\xFC\x36\xD3\xD1" },
    { "YenOutsideGbk", u"\u00a5", "\x81\x30\x84\x36" },
    { "HangulOutsideGbk", u"\uac00", "\x82\x37\xCF\x35" },
    { "FirstFourByteCharacter", u"\u0080", "\x81\x30\x81\x30" },
    { "LastBmpCharacter", u"\uffff", "\x84\x31\xA4\x39" },
    { "FirstSupplementary", u"\U00010000", "\x90\x30\x81\x30" },
    { "LastCodePoint", u"\U0010FFFF", "\xE3\x32\x9A\x35" },
    { "CjkExtensionB", u"\U00020000", "\x95\x32\x82\x36" },
    { "Empty", u"", "" },
};

INSTANTIATE_TEST_SUITE_P(Table, AnsiRoundTrip, testing::ValuesIn(roundTripCases),
                         [](const testing::TestParamInfo<RoundTripCase> &row) {
                             return std::string(row.param.name);
                         });

TEST(AnsiConverter, LoneSurrogateBecomesAQuestionMark)
{
    const win32::AnsiConverter converter = win32::AnsiConverter::system();
    // The literal is split because b is a hex digit: written together, it would be read as part of
    // the \xD83D escape.
    EXPECT_EQ(converter.encode(u"a\xD83D"
                               u"b"),
              "a?b");
    EXPECT_EQ(converter.encode(u"\xDE00"), "?");
}

TEST(AnsiStreamEncoder, SurrogatePairSplitBetweenPiecesStaysWhole)
{
    win32::AnsiStreamEncoder encoder(win32::AnsiConverter::system());
    // The encoder keeps the high half as state between calls, so the pieces of one text must go
    // through the same encoder in order.
    std::string bytes = encoder.encode(u"好\xD83D");
    EXPECT_EQ(bytes, "\xBA\xC3") << "the high half waits for its partner";
    bytes += encoder.encode(u"\xDE00友");
    EXPECT_EQ(bytes, "\xBA\xC3\x94\x39\xFC\x36\xD3\xD1");
}

TEST(AnsiStreamEncoder, HeldHalfWithoutPartnerBecomesAQuestionMark)
{
    win32::AnsiStreamEncoder encoder(win32::AnsiConverter::system());
    EXPECT_EQ(encoder.encode(u"x\xD83D"), "x");
    // The question mark comes out ahead of y, in the place where the held half stood.
    EXPECT_EQ(encoder.encode(u"y"), "?y");
}

// The conversion put together for systems without code page 54936: checked
// on its own, whichever conversion this system ends up using.
struct FourByteCase
{
    const char *name;
    char32_t codePoint;
    // No value means that the character has no four-byte form, either because a shorter one exists
    // or because it lies outside Unicode.
    std::optional<std::string> bytes;
};

// Failures name the row, not its bytes.
void PrintTo(const FourByteCase &c, std::ostream *os)
{
    *os << c.name;
}

class Gb18030FourBytes : public testing::TestWithParam<FourByteCase>
{
};

TEST_P(Gb18030FourBytes, MapBothWays)
{
    const FourByteCase &c = GetParam();
    EXPECT_EQ(win32::Gb18030FourBytes(c.codePoint), c.bytes);
    if (c.bytes) {
        EXPECT_EQ(win32::Gb18030FromFourBytes(*c.bytes), c.codePoint);
    }
}

// The four bytes count like digits, with 10, 126 and 10 steps in the last three places, starting
// at 81 30 81 30. U+00A3 is 35 after U+0080, and 35 is 3 times 10 plus 5, hence 81 30 84 35.
// U+00A4 has a two-byte form and so interrupts the run. From U+10000 on the count is unbroken,
// starting at 90 30 81 30.
const FourByteCase fourByteCases[] = {
    { "First", 0x80, "\x81\x30\x81\x30"s },
    { "EndOfTheFirstRun", 0xA3, "\x81\x30\x84\x35"s },
    { "GbkCharacterBetweenRunsHasNone", 0xA4, std::nullopt },
    { "CjkExtensionA", 0x3400, "\x81\x39\xEE\x39"s },
    { "IdeographInGbkHasNone", 0x597D, std::nullopt },
    { "LastBmp", 0xFFFF, "\x84\x31\xA4\x39"s },
    { "FirstSupplementary", 0x10000, "\x90\x30\x81\x30"s },
    { "LastCodePoint", 0x10FFFF, "\xE3\x32\x9A\x35"s },
    { "AsciiHasNone", 0x41, std::nullopt },
    { "BeyondUnicodeHasNone", 0x110000, std::nullopt },
};

INSTANTIATE_TEST_SUITE_P(Table, Gb18030FourBytes, testing::ValuesIn(fourByteCases),
                         [](const testing::TestParamInfo<FourByteCase> &row) {
                             return std::string(row.param.name);
                         });

TEST(Gb18030, FourByteSequencesThatNameNothing)
{
    EXPECT_EQ(win32::Gb18030FromFourBytes("\x84\x31\xA5\x30"), std::nullopt); // past the BMP part
    EXPECT_EQ(win32::Gb18030FromFourBytes("\xE3\x32\x9A\x36"), std::nullopt); // past U+10FFFF
    EXPECT_EQ(win32::Gb18030FromFourBytes("\x81\x30\x81"), std::nullopt);
}

TEST(Gb18030, ComposedConversionMatchesTheTable)
{
    EXPECT_EQ(win32::EncodeGb18030(U"好\U0001F600\u20ac"), "\xBA\xC3\x94\x39\xFC\x36\xA2\xE3");
    EXPECT_EQ(win32::DecodeGb18030("\xBA\xC3\x94\x39\xFC\x36\xA2\xE3"), u"好\U0001F600\u20ac");
    EXPECT_EQ(win32::DecodeGb18030("a\x81"), u"a\uFFFD") << "a lead byte cut off at the end";
    EXPECT_EQ(win32::DecodeGb18030("\x81\x30"), u"\uFFFD") << "half a four-byte sequence";
}

} // namespace
} // namespace qqf::test
