// How the bytes a value query leaves in the buffer become the value's text.

#include "platform/win32/sysinforegistry.h"
#include "tests/sysinfo/sysinfofakes.h"

#include <gtest/gtest.h>

namespace qqf::test {
namespace {

using namespace std::string_literals;

// One row of the table: what goes into decodeKeyValueData and what has to come out. textIn is the
// caller's text before the call, which a type that isn't decoded hands back unchanged. An expected
// nullopt means that the value raises instead of giving a text.
struct DecodeCase
{
    const char *name;
    std::uint32_t type;
    std::string data; // exactly the size the query reported
    std::u16string textIn;
    std::optional<std::u16string> expected;
};

// Failures name the row, not its bytes.
void PrintTo(const DecodeCase &c, std::ostream *os)
{
    *os << c.name;
}

class DecodeKeyValueData : public testing::TestWithParam<DecodeCase>
{
};

TEST_P(DecodeKeyValueData, GivesTheValueText)
{
    const DecodeCase &c = GetParam();
    const FakeGbkDecoder decoder;
    EXPECT_EQ(qqf::DecodeKeyValueData(c.type, c.data, c.textIn, decoder), c.expected);
}

// The s suffix keeps zero bytes inside the literals, so data has its full size. A DWORD's bytes
// are written from last to first and one leading zero byte is dropped: 0B 2A 01 00 becomes
// 00012A0B and then &h012A0B. Four zero bytes therefore still leave six digits, &h000000. Of a
// string's zero bytes one goes at the end, so "a\0\0" keeps its first.
const DecodeCase decodeCases[] = {
    { "StringWithTerminatorLosesOnlyIt", RegSz, "C:\\WINDOWS\\msinfo32.exe\0"s, u"",
      u"C:\\WINDOWS\\msinfo32.exe" },
    { "StringWithoutTerminatorKeepsItsLastCharacter", RegSz, "C:\\tools\\info.exe"s, u"",
      u"C:\\tools\\info.exe" },
    { "OnlyTheLastZeroGoes", RegSz, "a\0\0"s, u"", u"a\0"s },
    { "TerminatorAloneIsAnEmptyText", RegSz, "\0"s, u"", u"" },
    { "ChineseFolderWithTerminator", RegSz, "D:\\\xCF\xB5\xCD\xB3\xD0\xC5\xCF\xA2\0"s, u"",
      u"D:\\系统信息" },
    { "ChineseFolderWithoutTerminatorKeepsItsLastTrailByte", RegSz, "D:\\\xBA\xC3\xD3\xD1"s, u"",
      u"D:\\好友" },
    { "ChineseThenAsciiWithTerminator", RegSz, "\xBA\xC3\xD3\xD1\\x.exe\0"s, u"", u"好友\\x.exe" },
    { "SizeZeroRaises", RegSz, ""s, u"", std::nullopt },
    { "SizeZeroRaisesForAnyType", RegExpandSz, ""s, u"", std::nullopt },
    { "DwordFourBytesMostSignificantLast", RegDword, "\x78\x56\x34\x12"s, u"", u"&h12345678" },
    { "DwordHexIsUpperCase", RegDword, "\xEF\xBE\xAD\xDE"s, u"", u"&hDEADBEEF" },
    { "DwordLeadingZeroByteTrimmedKeepsTheNumber", RegDword, "\x0B\x2A\x01\x00"s, u"",
      u"&h012A0B" },
    { "DwordZero", RegDword, "\0\0\0\0"s, u"", u"&h000000" },
    { "DwordZeroByteInsideStays", RegDword, "\x01\x00\x02\x03"s, u"", u"&h03020001" },
    { "ExpandStringLeavesTheTextAsItCame", RegExpandSz, "%SystemRoot%\\x.exe\0"s, u"", u"" },
    { "OtherTypeKeepsAGivenText", 3 /* REG_BINARY */, "\x01\x02"s, u"kept", u"kept" },
};

INSTANTIATE_TEST_SUITE_P(Table, DecodeKeyValueData, testing::ValuesIn(decodeCases),
                         [](const testing::TestParamInfo<DecodeCase> &row) {
                             // GoogleTest builds the test's name from this, so row names must be
                             // unique and free of spaces and hyphens.
                             return std::string(row.param.name);
                         });

} // namespace
} // namespace qqf::test
