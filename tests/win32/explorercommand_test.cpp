// The command lines that open a folder in Explorer and a file in Notepad.

#include "platform/win32/explorercommand.h"

#include <gtest/gtest.h>

namespace qqf::test {
namespace {

// One row for either table. For Explorer `systemFolder` holds the Windows folder, for Notepad the
// system folder below it; `expected` is the whole command line, quotes included.
struct CommandCase
{
    const char *name;
    std::u16string systemFolder;
    std::u16string target;
    std::u16string expected;
};

// Failures name the row, not its bytes.
void PrintTo(const CommandCase &c, std::ostream *os)
{
    *os << c.name;
}

class ExplorerCommandLine : public testing::TestWithParam<CommandCase>
{
};

TEST_P(ExplorerCommandLine, NamesExplorerByItsPathAndQuotesTheFolder)
{
    const CommandCase &c = GetParam();
    EXPECT_EQ(win32::ExplorerCommandLine(c.systemFolder, c.target), c.expected);
}

// Declared ahead of the table because its rows copy both strings while the file's globals are
// initialised, which happens in the order of their definition.
const std::u16string windows = u"C:\\Windows";
const std::u16string explorer = u"\"C:\\Windows\\explorer.exe\" ";

// A backslash right before the closing quote would be taken as escaping it, so trailing separators
// go, slashes as well: `D:\friends\\/` loses three characters and becomes `"D:\friends"`. A drive
// root can't simply lose its separator, since `C:` alone means the current folder of that drive;
// `C:\.` still names the root and ends without a backslash.
const CommandCase explorerCases[] = {
    { "FriendsFolderDropsItsTrailingSeparator", windows, u"C:\\a\\QQ好友\\",
      explorer + u"\"C:\\a\\QQ好友\"" },
    { "SpacesStayInsideTheQuotes", windows, u"C:\\Program Files\\苇航 工具\\QQ好友\\",
      explorer + u"\"C:\\Program Files\\苇航 工具\\QQ好友\"" },
    { "WithoutSeparator", windows, u"D:\\friends", explorer + u"\"D:\\friends\"" },
    { "SeveralTrailingSeparators", windows, u"D:\\friends\\\\/", explorer + u"\"D:\\friends\"" },
    { "DriveRootKeepsPointingAtTheRoot", windows, u"C:\\", explorer + u"\"C:\\.\"" },
    { "NetworkShare", windows, u"\\\\server\\share\\QQ好友\\",
      explorer + u"\"\\\\server\\share\\QQ好友\"" },
    { "WindowsFolderWithSpaceAndSeparator", u"D:\\My Windows\\", u"D:\\f",
      u"\"D:\\My Windows\\explorer.exe\" \"D:\\f\"" },
};

// The row's name becomes part of the test's name, so it must be unique in the table and made of
// ASCII letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, ExplorerCommandLine, testing::ValuesIn(explorerCases),
                         [](const testing::TestParamInfo<CommandCase> &row) {
                             return std::string(row.param.name);
                         });

class NotepadCommandLine : public testing::TestWithParam<CommandCase>
{
};

TEST_P(NotepadCommandLine, NamesNotepadByItsPathAndQuotesTheFile)
{
    const CommandCase &c = GetParam();
    EXPECT_EQ(win32::NotepadCommandLine(c.systemFolder, c.target), c.expected);
}

// The second row gives the system folder with its separator already on: the result must hold one
// backslash before `notepad.exe`, not two.
const CommandCase notepadCases[] = {
    { "HelpBesideTheProgram", u"C:\\Windows\\system32", u"D:\\苇航 工具\\readme.txt",
      u"\"C:\\Windows\\system32\\notepad.exe\" \"D:\\苇航 工具\\readme.txt\"" },
    { "SystemFolderWithSeparator", u"C:\\Windows\\system32\\", u"C:\\x\\readme.txt",
      u"\"C:\\Windows\\system32\\notepad.exe\" \"C:\\x\\readme.txt\"" },
};

INSTANTIATE_TEST_SUITE_P(Table, NotepadCommandLine, testing::ValuesIn(notepadCases),
                         [](const testing::TestParamInfo<CommandCase> &row) {
                             return std::string(row.param.name);
                         });

} // namespace
} // namespace qqf::test
