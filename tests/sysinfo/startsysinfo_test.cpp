// The order in which the launcher tries the two registry places, and when it
// gives up with its message.

#include "platform/win32/sysinforegistry.h"
#include "tests/sysinfo/sysinfofakes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qqf::test {
namespace {

using namespace std::string_literals;

// Runs StartSysInfo on in-memory fakes and compares what it started, what it said and which
// registry paths it opened. A row of orderCases fills the two places, the files that exist and the
// starts that fail; the parameterized body builds fresh fakes from the row, makes one call and
// reads the recorders. The single tests below the table cover what a row can't express: the letter
// case of names, a launcher that throws, and places chosen by the caller.
constexpr auto Place1Key = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
// The test body counts this exact spelling in openedPaths(), which keeps paths as they were
// passed. A launcher using other letter case would still find the key, but the count would miss
// it.
constexpr auto Place2Key = "SOFTWARE\\Microsoft\\Shared Tools Location";

struct OrderCase
{
    const char *name;
    // Without a value the key itself is absent, so opening it gives FileNotFound. That differs
    // from a present but empty value, which the table tests separately.
    std::optional<StoredValue> place1; // value "PATH"
    std::optional<StoredValue> place2; // value "MSINFO"
    // Bare paths, compared exactly: letter case matters and quotes must not be included.
    std::set<std::u16string> ordinaryFiles;
    // Whole command lines as the launcher passes them, quotes and arguments included. A bare path
    // here would not make a quoted start fail.
    std::set<std::u16string> failingStarts;
    // Successful starts in order; a refused attempt doesn't appear, so rows with a failing start
    // expect an empty list.
    std::vector<std::u16string> expectedStarted;
    bool expectMessage;
    bool expectPlace2Read;
};

// Failures name the row, not its bytes.
void PrintTo(const OrderCase &c, std::ostream *os)
{
    *os << c.name;
}

class StartSysInfoOrder : public testing::TestWithParam<OrderCase>
{
};

TEST_P(StartSysInfoOrder, StartsTheToolOrShowsTheMessage)
{
    const OrderCase &c = GetParam();
    FakeRegistry registry;
    if (c.place1)
        registry.setValue(Place1Key, "PATH", *c.place1);
    if (c.place2)
        registry.setValue(Place2Key, "MSINFO", *c.place2);
    const FakeGbkDecoder decoder;
    RecordingLauncher launcher;
    launcher.failing = c.failingStarts;
    FakeFiles files;
    files.ordinaryFiles = c.ordinaryFiles;
    RecordingMessages messages;

    StartSysInfo({ registry, decoder, launcher, files, messages });

    EXPECT_EQ(launcher.started, c.expectedStarted);
    if (c.expectMessage) {
        // Must be an ASSERT: with an empty list, reading shown[0] below would be undefined
        // behavior.
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].first, u"此时系统信息不可用");
        EXPECT_EQ(messages.shown[0].second, u"苇航QQ好友提取器");
    } else {
        EXPECT_TRUE(messages.shown.empty());
    }
    const auto &opened = registry.openedPaths();
    // Where a read is expected, it must be exactly one open; opening the key twice fails the row
    // too.
    EXPECT_EQ(std::count(opened.begin(), opened.end(), Place2Key) == 1, c.expectPlace2Read);
    // The fake adds a handle for a successful open and drops it on close, so zero means that open
    // and close calls balance.
    EXPECT_EQ(registry.openKeyCount(), 0u) << "a key was left open";
}

const std::u16string tool = u"C:\\WINDOWS\\system32\\msinfo32.exe";
const std::u16string place2Program = u"C:\\Program Files\\Common Files\\MSINFO\\MSINFO32.EXE";
// Place 2's program is started quoted, so that the path is one program name
// however many spaces it holds; the file check takes it as it stands.
const std::u16string place2Command = u'"' + place2Program + u'"';
// The s suffix keeps the written \0 as part of the value, the way registry strings usually carry
// their terminator. The expected command line has no such character, so it has to be dropped on
// reading.
const StoredValue place1Good { RegSz, "C:\\WINDOWS\\system32\\msinfo32.exe\0"s };
// Where Windows registers the tool: a bare path with spaces.
const std::u16string spacedTool =
        u"C:\\Program Files\\Common Files\\Microsoft Shared\\MSInfo\\msinfo32.exe";
// Has no stored terminator, so the rows built on it also check that a value ending without one is
// read in full.
const std::string place1Spaced =
        "C:\\Program Files\\Common Files\\Microsoft Shared\\MSInfo\\msinfo32.exe";
// A folder, not a program: the launcher must append \MSINFO32.EXE itself, which gives
// place2Program.
const StoredValue place2Good { RegSz, "C:\\Program Files\\Common Files\\MSINFO\0"s };

// The strings above must stay defined before this table, because the rows copy them while globals
// are initialized in order of definition. Two outcomes are easily confused. An unusable value at
// place 1, empty or of the expand type, ends in the message and place 2 is not read. A value that
// is too long (1100 characters plus terminator, 1101 bytes) counts as missing, so place 2 gets its
// turn. A DWORD of 1 becomes the text &h000001 and is attempted as a command line.
const OrderCase orderCases[] = {
    { "Place1StartsAndPlace2IsNotRead",
      place1Good,
      place2Good,
      { tool, place2Program },
      {},
      { tool },
      false,
      false },
    { "Place1IsStartedWithoutLookingForTheFile",
      place1Good,
      std::nullopt,
      {},
      {},
      { tool },
      false,
      false },
    { "Place1MissingProgramShowsTheMessageAtOnce",
      place1Good,
      place2Good,
      { place2Program },
      { tool },
      {},
      true,
      false },
    { "Place2WhenPlace1IsMissing",
      std::nullopt,
      place2Good,
      { place2Program },
      {},
      { place2Command },
      false,
      true },
    { "Place2WithoutTheFile", std::nullopt, place2Good, {}, {}, {}, true, true },
    { "Place2FileThatFailsToStart",
      std::nullopt,
      place2Good,
      { place2Program },
      { place2Command },
      {},
      true,
      true },
    { "BothMissing", std::nullopt, std::nullopt, {}, {}, {}, true, true },
    { "Place1EmptyValueRaisesWithoutTryingPlace2",
      StoredValue { RegSz, ""s },
      place2Good,
      { place2Program },
      {},
      {},
      true,
      false },
    { "Place2EmptyValueShowsTheMessage",
      std::nullopt,
      StoredValue { RegSz, ""s },
      {},
      {},
      {},
      true,
      true },
    { "Place1ExpandStringIsAnEmptyCommandLine",
      StoredValue { RegExpandSz, "%SystemRoot%\\system32\\msinfo32.exe\0"s },
      place2Good,
      { place2Program },
      {},
      {},
      true,
      false },
    { "Place1TooLongCountsAsMissing",
      StoredValue { RegSz, std::string(1100, 'x') + '\0' },
      place2Good,
      { place2Program },
      {},
      { place2Command },
      false,
      true },
    { "Place2ChineseFolder",
      std::nullopt,
      StoredValue { RegSz, "D:\\\xCF\xB5\xCD\xB3\0"s },
      { u"D:\\系统\\MSINFO32.EXE" },
      {},
      { u"\"D:\\系统\\MSINFO32.EXE\"" },
      false,
      true },
    { "Place1ProgramPathWithSpacesIsStartedQuoted",
      StoredValue { RegSz, place1Spaced },
      std::nullopt,
      { spacedTool },
      {},
      { u'"' + spacedTool + u'"' },
      false,
      false },
    { "Place1AlreadyQuotedStaysAsItIs",
      StoredValue { RegSz, "\"" + place1Spaced + "\" /s" },
      std::nullopt,
      { spacedTool },
      {},
      { u'"' + spacedTool + u"\" /s" },
      false,
      false },
    { "Place1CommandLineWithArgumentsStaysAsItIs",
      StoredValue { RegSz, "C:\\WINDOWS\\system32\\msinfo32.exe /report x.txt\0"s },
      std::nullopt,
      { tool },
      {},
      { tool + u" /report x.txt" },
      false,
      false },
    { "Place1DwordIsStartedAsItsText",
      StoredValue { RegDword, "\x01\x00\x00\x00"s },
      std::nullopt,
      {},
      { u"&h000001" },
      {},
      true,
      false },
};

INSTANTIATE_TEST_SUITE_P(Table, StartSysInfoOrder, testing::ValuesIn(orderCases),
                         [](const testing::TestParamInfo<OrderCase> &row) {
                             // Becomes part of the test's name, so a row name must be unique and
                             // use just letters, digits and underscores.
                             return std::string(row.param.name);
                         });

TEST(StartSysInfo, ValueNamesAreMatchedAsTheRegistryMatchesThem)
{
    // The launcher asks for "PATH"; a registry that stores "Path" must answer.
    FakeRegistry registry;
    registry.setValue("software\\microsoft\\shared tools\\msinfo", "Path", place1Good);
    const FakeGbkDecoder decoder;
    RecordingLauncher launcher;
    FakeFiles files;
    RecordingMessages messages;
    StartSysInfo({ registry, decoder, launcher, files, messages });
    EXPECT_EQ(launcher.started, std::vector<std::u16string> { tool });
    // The fake records names as asked, so this also proves that a single query fetches the value,
    // with no earlier call to learn its size.
    EXPECT_EQ(registry.queriedNames(), std::vector<std::string> { "PATH" });
}

// Throws where RecordingLauncher would return false, so the test reaches the exception path and
// not the ordinary failed start.
class ThrowingLauncher final : public CommandLauncher
{
public:
    bool startCommandLine(const std::u16string &) override { throw std::bad_alloc(); }
};

TEST(StartSysInfo, AnyFailureEndsInTheMessage)
{
    FakeRegistry registry;
    // A usable value is needed here; without it the launcher would never be called and nothing
    // would throw.
    registry.setValue(Place1Key, "PATH", place1Good);
    const FakeGbkDecoder decoder;
    ThrowingLauncher launcher;
    FakeFiles files;
    RecordingMessages messages;
    EXPECT_NO_THROW(StartSysInfo({ registry, decoder, launcher, files, messages }));
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(registry.openKeyCount(), 0u);
}

TEST(StartSysInfo, PlacesCanBeMovedForTests)
{
    FakeRegistry registry;
    // The default place 1 stays empty, so a start can come from nowhere but the moved place.
    registry.setValue("SOFTWARE\\QQFriendsTest\\A", "Where", place1Good);
    const FakeGbkDecoder decoder;
    RecordingLauncher launcher;
    FakeFiles files;
    RecordingMessages messages;
    SysInfoPlaces places;
    // Root, key path and value name, in that order. Place 2 keeps its default.
    places.commandLine = { Registry::LocalMachine, "SOFTWARE\\QQFriendsTest\\A", "Where" };
    StartSysInfo({ registry, decoder, launcher, files, messages }, places);
    EXPECT_EQ(launcher.started, std::vector<std::u16string> { tool });
}

} // namespace
} // namespace qqf::test
