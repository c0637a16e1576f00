// The command line that opens a folder in Explorer.

#include "explorercommand.h"

#include <gtest/gtest.h>

namespace qqf::test {
namespace {

struct ExplorerCase
{
    const char *name;
    std::u16string folder;
    std::u16string expected;
};

// Failures name the row, not its bytes.
void PrintTo(const ExplorerCase &c, std::ostream *os)
{
    *os << c.name;
}

class ExplorerCommandLine : public testing::TestWithParam<ExplorerCase>
{
};

TEST_P(ExplorerCommandLine, QuotesTheFolderAsOneArgument)
{
    EXPECT_EQ(win32::explorerCommandLine(GetParam().folder), GetParam().expected);
}

const ExplorerCase explorerCases[] = {
    {"FriendsFolderDropsItsTrailingSeparator", u"C:\\a\\QQ好友\\",
     u"explorer \"C:\\a\\QQ好友\""},
    {"SpacesStayInsideTheQuotes", u"C:\\Program Files\\苇航 工具\\QQ好友\\",
     u"explorer \"C:\\Program Files\\苇航 工具\\QQ好友\""},
    {"WithoutSeparator", u"D:\\friends", u"explorer \"D:\\friends\""},
    {"SeveralTrailingSeparators", u"D:\\friends\\\\/", u"explorer \"D:\\friends\""},
    {"DriveRootKeepsPointingAtTheRoot", u"C:\\", u"explorer \"C:\\.\""},
    {"NetworkShare", u"\\\\server\\share\\QQ好友\\", u"explorer \"\\\\server\\share\\QQ好友\""},
};

INSTANTIATE_TEST_SUITE_P(Table, ExplorerCommandLine, testing::ValuesIn(explorerCases),
                         [](const testing::TestParamInfo<ExplorerCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace qqf::test
