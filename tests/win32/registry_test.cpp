// Values written to the system's registry and read back through GetKeyValue
// with the ANSI registry calls.

#include "platform/win32/sysinforegistry.h"
#include "platform/win32/win32registry.h"
#include "tests/win32/win32sysinfoservices.h"
#include "tests/win32/win32testsupport.h"

#include <gtest/gtest.h>

namespace qqf::test {
namespace {

using namespace std::string_literals;

// Deleted with all it holds before and after each row, so nothing else may be kept under this key.
const std::wstring TestKeyPath = L"Software\\QQFriendsTest\\Values";

// `storedName` and `queryName` are separate so that a row can differ in case or ask for a value
// that isn't there. `text` is what the caller's string must hold afterwards, which is empty for
// rows that are not read.
struct StoredCase
{
    const char *name;
    std::wstring storedName;
    DWORD type;
    std::string rawBytes; // exactly what is stored
    std::string queryName;
    KeyValueRead expected;
    std::u16string text;
};

// Failures name the row, not its bytes.
void PrintTo(const StoredCase &c, std::ostream *os)
{
    *os << c.name;
}

// The bytes of the UTF-16 text as the wide registry call stores them. Reading one unit past the
// text is allowed because `c_str()` ends in a null: `x` gives 4 bytes with the terminator and 2
// without.
std::string utf16Bytes(const std::u16string &text, bool withTerminator = true)
{
    return std::string(reinterpret_cast<const char *>(text.c_str()),
                       (text.size() + (withTerminator ? 1 : 0)) * 2);
}

class RegistryValues : public testing::TestWithParam<StoredCase>
{
};

// The value is written with the wide call, byte for byte, and read with the ANSI calls, so the
// system's own conversion is part of what is tested. Chinese rows need a system code page that has
// these characters.
TEST_P(RegistryValues, ReadBackThroughGetKeyValue)
{
    const StoredCase &c = GetParam();
    const TestKey key(HKEY_CURRENT_USER, TestKeyPath);
    key.setRaw(c.storedName, c.type, c.rawBytes);

    // Both variables must stand before the read, which expands them. The long one has 600
    // characters: two of them and a backslash make 1201, too many for the buffer, while the
    // unexpanded text is short.
    const ScopedEnvironment tools(L"QQF_TEST_TOOLS", L"D:\\共享 工具");
    const ScopedEnvironment longer(L"QQF_TEST_LONG", std::wstring(600, L'y'));
    win32::Win32Registry system;
    CountingRegistry registry(system);
    const SystemAnsiDecoder decoder;
    std::u16string text;
    EXPECT_EQ(GetKeyValue(registry, 0x80000001u /* HKEY_CURRENT_USER */, toAnsi(TestKeyPath),
                          c.queryName, text, decoder),
              c.expected);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(registry.openKeys(), 0) << "the key was left open";
}

// Sizes around a buffer of 1024 bytes. `fullBuffer` has 1023 characters and fits exactly with its
// terminator; `longPath` has 1103 and doesn't. `longChinese` has just 600 characters, but at two
// bytes each in code page 936 they take 1200 bytes, so the limit counts ANSI bytes and not
// characters.
const std::u16string longPath = u"C:\\" + std::u16string(1100, u'a');
const std::u16string fullBuffer(1023, u'b');
const std::u16string longChinese(600, u'好');

// The `s` suffix keeps zero bytes inside a literal; as a plain C string the DWORD row would lose
// its fourth byte. Those bytes, `0B 2A 01 00`, are stored lowest first and stand for 0x00012A0B,
// hence the text `&h012A0B`. `EmptyStringIsReadEmpty` stores a lone terminator and is read, while
// `NoDataAtAllRaises` stores no bytes and raises.
const StoredCase storedCases[] = {
    { "ProgramPath", L"PATH", REG_SZ, utf16Bytes(u"C:\\WINDOWS\\system32\\msinfo32.exe"), "PATH",
      KeyValueRead::read, u"C:\\WINDOWS\\system32\\msinfo32.exe" },
    { "NameStoredInMixedCase", L"Path", REG_SZ, utf16Bytes(u"C:\\x.exe"), "PATH",
      KeyValueRead::read, u"C:\\x.exe" },
    { "StringWithoutTerminatorKeepsItsLastCharacter", L"PATH", REG_SZ,
      utf16Bytes(u"C:\\tools\\info.exe", false), "PATH", KeyValueRead::read,
      u"C:\\tools\\info.exe" },
    { "ChineseFolder", L"MSINFO", REG_SZ, utf16Bytes(u"C:\\工具\\系统信息"), "MSINFO",
      KeyValueRead::read, u"C:\\工具\\系统信息" },
    { "ChineseFolderWithoutTerminator", L"MSINFO", REG_SZ, utf16Bytes(u"C:\\QQ好友", false),
      "MSINFO", KeyValueRead::read, u"C:\\QQ好友" },
    { "FillsTheBufferExactly", L"PATH", REG_SZ, utf16Bytes(fullBuffer), "PATH", KeyValueRead::read,
      fullBuffer },
    { "LongerThanTheBufferIsNotRead", L"PATH", REG_SZ, utf16Bytes(longPath), "PATH",
      KeyValueRead::notRead, u"" },
    { "ChineseLongerThanTheBufferIsNotRead", L"PATH", REG_SZ, utf16Bytes(longChinese), "PATH",
      KeyValueRead::notRead, u"" },
    { "ExpandStringIsExpanded", L"PATH", REG_EXPAND_SZ,
      utf16Bytes(u"%QQF_TEST_TOOLS%\\msinfo32.exe"), "PATH", KeyValueRead::read,
      u"D:\\共享 工具\\msinfo32.exe" },
    { "ExpandStringWithoutTerminator", L"MSINFO", REG_EXPAND_SZ,
      utf16Bytes(u"%QQF_TEST_TOOLS%", false), "MSINFO", KeyValueRead::read, u"D:\\共享 工具" },
    { "ExpandStringKeepsAnUnknownVariable", L"PATH", REG_EXPAND_SZ,
      utf16Bytes(u"%QQF_NOT_SET%\\x.exe"), "PATH", KeyValueRead::read, u"%QQF_NOT_SET%\\x.exe" },
    { "ExpandStringLongerOnceExpandedIsNotRead", L"PATH", REG_EXPAND_SZ,
      utf16Bytes(u"%QQF_TEST_LONG%\\%QQF_TEST_LONG%"), "PATH", KeyValueRead::notRead, u"" },
    { "Dword", L"Count", REG_DWORD, "\x0B\x2A\x01\x00"s, "Count", KeyValueRead::read, u"&h012A0B" },
    { "EmptyStringIsReadEmpty", L"PATH", REG_SZ, utf16Bytes(u""), "PATH", KeyValueRead::read, u"" },
    { "NoDataAtAllRaises", L"PATH", REG_SZ, ""s, "PATH", KeyValueRead::raised, u"" },
    { "MissingValue", L"Other", REG_SZ, utf16Bytes(u"x"), "PATH", KeyValueRead::notRead, u"" },
};

// These names become part of the test names, so they must be unique and hold ASCII letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Table, RegistryValues, testing::ValuesIn(storedCases),
                         [](const testing::TestParamInfo<StoredCase> &row) {
                             return std::string(row.param.name);
                         });

TEST(Win32Registry, MissingKeyIsNotRead)
{
    win32::Win32Registry registry;
    const SystemAnsiDecoder decoder;
    // Starts with old text to show that a failed read empties the string instead of leaving it as
    // it was.
    std::u16string text = u"stale";
    EXPECT_EQ(GetKeyValue(registry, Registry::LocalMachine, "SOFTWARE\\QQFriendsTest\\Nowhere",
                          "PATH", text, decoder),
              KeyValueRead::notRead);
    EXPECT_EQ(text, u"");
}

TEST(Win32Registry, PredefinedRootsOpen)
{
    // The roots are 32-bit values that must reach the system sign-extended.
    win32::Win32Registry registry;
    Registry::Key key = 0;
    // The assertion stops the test if the open fails, so a key that was never opened isn't passed
    // to the close below.
    ASSERT_EQ(registry.openKey(Registry::LocalMachine, "SOFTWARE", Registry::KeyRead, &key),
              Registry::Success);
    EXPECT_EQ(registry.closeKey(key), Registry::Success);
}

} // namespace
} // namespace qqf::test
