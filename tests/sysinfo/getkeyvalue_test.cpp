// Reading one value: which calls are made, and what the caller gets back.

#include "platform/win32/sysinforegistry.h"
#include "tests/sysinfo/sysinfofakes.h"

#include <gtest/gtest.h>

namespace qqf::test {
namespace {

using namespace std::string_literals;

constexpr auto KeyPath = "SOFTWARE\\QQFriendsTest";

// Each test gets a fresh registry, so the counts of open keys and close calls belong to that test
// alone.
class GetKeyValueTest : public testing::Test
{
protected:
    // The text is both input and output: tests fill it beforehand to see whether the call empties
    // it or leaves it alone.
    KeyValueRead read(const std::string &name, std::u16string &text)
    {
        return GetKeyValue(m_registry, Registry::LocalMachine, KeyPath, name, text, m_decoder);
    }

    FakeRegistry m_registry;
    FakeGbkDecoder m_decoder;
};

TEST_F(GetKeyValueTest, OpensForReadingOnly)
{
    m_registry.setValue(KeyPath, "PATH", { RegSz, "x\0"s });
    std::u16string text;
    EXPECT_EQ(read("PATH", text), KeyValueRead::read);
    ASSERT_EQ(m_registry.accessMasks().size(), 1u);
    // 0x20019 is Win32's KEY_READ: 0x20000, 0x10, 0x8 and 0x1 together, with no right to write.
    EXPECT_EQ(m_registry.accessMasks().front(), 0x20019u);
}

TEST_F(GetKeyValueTest, MissingKeyIsNotReadAndEmptiesTheText)
{
    std::u16string text = u"stale";
    EXPECT_EQ(read("PATH", text), KeyValueRead::notRead);
    EXPECT_EQ(text, u"");
    EXPECT_EQ(m_registry.closeCalls(), 0) << "no key was opened, none may be closed";
}

TEST_F(GetKeyValueTest, RefusedKeyIsNotRead)
{
    m_registry.setValue(KeyPath, "PATH", { RegSz, "x\0"s });
    // The value is there, so only the refusal can make the read fail.
    m_registry.refuse(KeyPath);
    std::u16string text;
    EXPECT_EQ(read("PATH", text), KeyValueRead::notRead);
    EXPECT_EQ(m_registry.closeCalls(), 0);
}

struct ReadCase
{
    const char *name;
    StoredValue stored;
    std::u16string textIn;
    KeyValueRead expected;
    std::u16string textOut;
};

// Failures name the row, not its bytes.
void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << c.name;
}

// Adds the table's rows to the fixture above; WithParamInterface brings only the parameter, as the
// fixture is already a testing::Test.
class GetKeyValueReads : public GetKeyValueTest, public testing::WithParamInterface<ReadCase>
{
};

// Whatever the value, the key is closed exactly once before GetKeyValue ends.
TEST_P(GetKeyValueReads, ClosesTheKeyAndGivesTheText)
{
    const ReadCase &c = GetParam();
    m_registry.setValue(KeyPath, "Value", c.stored);
    std::u16string text = c.textIn;
    EXPECT_EQ(read("Value", text), c.expected);
    EXPECT_EQ(text, c.textOut);
    // No key left open rules out a leak, and a single close call rules out closing twice.
    EXPECT_EQ(m_registry.openKeyCount(), 0u);
    EXPECT_EQ(m_registry.closeCalls(), 1);
}

// The two long strings mark the buffer's limit: 1023 letters and the terminator make 1024 bytes
// and are read, one letter more makes 1025 and isn't. A failed or raised read empties the old
// text, while an expand string counts as read but leaves the given text as it was.
const ReadCase readCases[] = {
    { "String", { RegSz, "C:\\x.exe\0"s }, u"", KeyValueRead::read, u"C:\\x.exe" },
    { "BufferFullExactly",
      { RegSz, std::string(1023, 'a') + '\0' },
      u"",
      KeyValueRead::read,
      std::u16string(1023, u'a') },
    { "OneByteTooManyIsNotRead",
      { RegSz, std::string(1024, 'a') + '\0' },
      u"old",
      KeyValueRead::notRead,
      u"" },
    { "EmptyValueRaises", { RegSz, ""s }, u"old", KeyValueRead::raised, u"" },
    { "ExpandStringKeepsTheTextItWasGiven",
      { RegExpandSz, "%windir%\\x.exe\0"s },
      u"given",
      KeyValueRead::read,
      u"given" },
    { "Dword", { RegDword, "\x10\x00\x00\x00"s }, u"", KeyValueRead::read, u"&h000010" },
};

INSTANTIATE_TEST_SUITE_P(Table, GetKeyValueReads, testing::ValuesIn(readCases),
                         [](const testing::TestParamInfo<ReadCase> &row) {
                             return std::string(row.param.name);
                         });

TEST_F(GetKeyValueTest, MissingValueClosesTheKey)
{
    // The key exists without values, so opening succeeds and the query fails: the key must be
    // closed on that path too.
    m_registry.addKey(KeyPath);
    std::u16string text = u"stale";
    EXPECT_EQ(read("PATH", text), KeyValueRead::notRead);
    EXPECT_EQ(text, u"");
    EXPECT_EQ(m_registry.openKeyCount(), 0u);
}

class ThrowingDecoder final : public AnsiDecoder
{
public:
    std::u16string decode(std::string_view) const override { throw std::runtime_error("decode"); }
};

TEST_F(GetKeyValueTest, DecoderFailureStillClosesTheKey)
{
    m_registry.setValue(KeyPath, "PATH", { RegSz, "x\0"s });
    std::u16string text;
    const ThrowingDecoder decoder;
    // Calls GetKeyValue directly because read() uses the fixture's decoder. The exception reaches
    // the caller, and the key has to be closed on the way out.
    EXPECT_THROW(GetKeyValue(m_registry, Registry::LocalMachine, KeyPath, "PATH", text, decoder),
                 std::runtime_error);
    EXPECT_EQ(m_registry.openKeyCount(), 0u);
}

} // namespace
} // namespace qqf::test
