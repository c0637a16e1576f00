// The system information tool on Linux: found on a PATH of real folders and
// files, started through the desktop, or the message.

#include "platform/desktop.h"
#include "platform/linux/sysinfopathsearch.h"
#include "platform/messagebox.h"

#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <vector>

namespace qqf::test {
namespace {

namespace fs = std::filesystem;

class RecordingDesktop final : public Desktop
{
public:
    bool startsFail = false;
    std::vector<std::string> attempted;

    bool startCommandLine(const QString &commandLine) override
    {
        attempted.push_back(commandLine.toStdString());
        return !startsFail;
    }
    bool openFolder(const QString &) override { return false; }
    bool openTextFile(const QString &) override { return false; }
    bool openWebAddress(const QString &) override { return false; }
    bool isOrdinaryFile(const QString &path) const override
    {
        const QFileInfo info(path);
        return info.isFile() && !info.isHidden();
    }
    void quitNow() override { }
};

class RecordingMessages final : public MessageBox
{
public:
    std::vector<std::pair<std::string, std::string>> shown;

    void show(const QString &text, const QString &title) override
    {
        shown.emplace_back(text.toStdString(), title.toStdString());
    }
    std::optional<QString> askText(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
};

// Gives a test its own root with empty folders a and b. The tests change just what lies below it,
// apart from the one that sets PATH.
class TempRoot : public testing::Test
{
protected:
    void SetUp() override
    {
        const testing::UnitTest &unit = *testing::UnitTest::GetInstance();
        std::string name = unit.current_test_info()->name();
        // Parameterized tests have a slash in their name, as in
        // "StartsTheFirstInstalledToolOrShowsTheMessage/EmptyPath". Left in, it would nest the
        // root one folder deeper, and TearDown would leave the outer folder behind.
        for (char &c : name)
            c = c == '/' ? '-' : c;
        m_root = fs::temp_directory_path()
                / ("qqf-path-" + std::to_string(unit.random_seed()) + "-" + name);
        // An interrupted run can leave a folder of the same name. An old executable in it would be
        // found by the search and change the result.
        fs::remove_all(m_root);
        fs::create_directories(m_root / "a");
        fs::create_directories(m_root / "b");
    }
    void TearDown() override { fs::remove_all(m_root); }

    // Creates missing parent folders too, so a row can name "with space/hardinfo" without listing
    // the folder first.
    fs::path makeFile(const fs::path &path, bool executable)
    {
        fs::create_directories(path.parent_path());
        // The temporary stream is closed at the end of this statement, so the content is written
        // before the permissions change.
        std::ofstream(path) << "#!/bin/sh\n";
        // Replaces the whole mode: 0700 for a program, 0600 otherwise, so a non-program has no
        // execute bit for anyone.
        fs::permissions(path,
                        executable ? fs::perms::owner_all
                                   : fs::perms::owner_read | fs::perms::owner_write);
        return path;
    }

    fs::path m_root;
};

// What lies in the folders below the test's root, the PATH made of them, and
// what the launcher does with it. In `path`, "@" stands for the root.
struct LaunchCase
{
    const char *name;
    std::vector<std::string> programs;    // executable files
    std::vector<std::string> nonPrograms; // files without the execute bit
    std::vector<std::string> folders;     // folders named like a program
    std::string path;
    bool startsFail;
    // Attempts, not successes: a row with startsFail still lists the command line that was tried.
    // Quotes are part of the expected text.
    std::vector<std::string> expectedAttempts; // "@" for the root
};

void PrintTo(const LaunchCase &c, std::ostream *out)
{
    *out << c.name;
}

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second testing::Test
// base beside the one from TempRoot.
class SysInfoPathLaunch : public TempRoot, public testing::WithParamInterface<LaunchCase>
{
protected:
    // Replaces every "@", so "@/a:@/b" becomes "<root>/a:<root>/b". A row can't use the character
    // in a file name.
    std::string expand(const std::string &text) const
    {
        std::string out;
        for (char c : text)
            out += c == '@' ? m_root.string() : std::string(1, c);
        return out;
    }
};

TEST_P(SysInfoPathLaunch, StartsTheFirstInstalledToolOrShowsTheMessage)
{
    const LaunchCase &c = GetParam();
    for (const std::string &file : c.programs)
        makeFile(m_root / file, true);
    for (const std::string &file : c.nonPrograms)
        makeFile(m_root / file, false);
    // Folders normally carry the execute bit as well, so a search that tested permissions alone
    // would take one for a program.
    for (const std::string &folder : c.folders)
        fs::create_directories(m_root / folder);

    RecordingDesktop desktop;
    desktop.startsFail = c.startsFail;
    RecordingMessages messages;
    StartSysInfoToolFromPath(expand(c.path), desktop, messages);

    std::vector<std::string> expected;
    for (const std::string &attempt : c.expectedAttempts)
        expected.push_back(expand(attempt));
    EXPECT_EQ(desktop.attempted, expected);
    // Both conditions matter: FailingStartEndsInTheMessage has one expected attempt but no
    // successful start, so it must show the message.
    const bool started = !expected.empty() && !c.startsFail;
    if (started) {
        EXPECT_TRUE(messages.shown.empty());
    } else {
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].first, "此时系统信息不可用");
        EXPECT_EQ(messages.shown[0].second, "苇航QQ好友提取器");
    }
}

// The tools are tried as hardinfo, kinfocenter, gnome-system-monitor, and the whole PATH is
// searched for one before the next is considered. So in CandidateOrderBeforePathOrder b/hardinfo
// wins although folder a comes first and holds both others. In EmptyEntriesAndTrailingSlashes the
// list "::@/a/:@/b/:" must give "@/b/hardinfo", with empty entries ignored and a single slash
// before the name.
const LaunchCase launchCases[] = {
    { "NothingInstalled", {}, {}, {}, "@/a:@/b", false, {} },
    { "EmptyPath", { "a/hardinfo" }, {}, {}, "", false, {} },
    { "CandidateOrderBeforePathOrder",
      { "a/gnome-system-monitor", "a/kinfocenter", "b/hardinfo" },
      {},
      {},
      "@/a:@/b",
      false,
      { "@/b/hardinfo" } },
    { "SecondCandidate",
      { "b/kinfocenter", "b/gnome-system-monitor" },
      {},
      {},
      "@/a:@/b",
      false,
      { "@/b/kinfocenter" } },
    { "LastCandidate",
      { "a/gnome-system-monitor" },
      {},
      {},
      "@/a:@/b",
      false,
      { "@/a/gnome-system-monitor" } },
    { "FirstFolderInPathOrder",
      { "a/hardinfo", "b/hardinfo" },
      {},
      {},
      "@/b:@/a",
      false,
      { "@/b/hardinfo" } },
    { "FileWithoutExecuteBitIsSkipped",
      { "b/hardinfo" },
      { "a/hardinfo" },
      {},
      "@/a:@/b",
      false,
      { "@/b/hardinfo" } },
    { "FolderOfTheNameIsSkipped",
      { "b/kinfocenter" },
      {},
      { "a/hardinfo" },
      "@/a:@/b",
      false,
      { "@/b/kinfocenter" } },
    { "EmptyEntriesAndTrailingSlashes",
      { "b/hardinfo" },
      {},
      {},
      "::@/a/:@/b/:",
      false,
      { "@/b/hardinfo" } },
    { "FolderNotInPath", { "b/hardinfo" }, {}, {}, "@/a", false, {} },
    // Each start is tried once: a failing one ends in the message, the next
    // installed tool is no fallback.
    { "FailingStartEndsInTheMessage",
      { "a/hardinfo", "a/kinfocenter" },
      {},
      {},
      "@/a",
      true,
      { "@/a/hardinfo" } },
    // A space would split the path into a program and an argument.
    { "FolderWithASpaceIsQuoted",
      { "with space/hardinfo" },
      {},
      {},
      "@/with space",
      false,
      { "\"@/with space/hardinfo\"" } },
    { "ChineseFolder",
      { "系统/kinfocenter" },
      {},
      {},
      "@/a:@/系统",
      false,
      { "@/系统/kinfocenter" } },
};

INSTANTIATE_TEST_SUITE_P(Table, SysInfoPathLaunch, testing::ValuesIn(launchCases),
                         [](const testing::TestParamInfo<LaunchCase> &row) {
                             // The name also ends up in the name of the temporary folder, through
                             // SetUp.
                             return std::string(row.param.name);
                         });

// A relative folder would make the command line depend on the current folder.
TEST_F(TempRoot, RelativeFoldersAreNotSearched)
{
    makeFile(m_root / "a" / "hardinfo", true);
    // Leads to the very folder that holds the program, so a refusal can come only from the form of
    // the path.
    const std::string relative = fs::relative(m_root / "a").string();
    // Guards the next line, since front() on an empty string is undefined.
    ASSERT_FALSE(relative.empty());
    ASSERT_NE(relative.front(), '/');

    RecordingDesktop desktop;
    RecordingMessages messages;
    StartSysInfoToolFromPath(relative, desktop, messages);
    EXPECT_TRUE(desktop.attempted.empty());
    EXPECT_EQ(messages.shown.size(), 1u);

    // Reuses the recorders, which hold no attempt so far. The relative entry comes first, yet the
    // command line must be built from the absolute one.
    StartSysInfoToolFromPath(relative + ":" + (m_root / "a").string(), desktop, messages);
    EXPECT_EQ(desktop.attempted, std::vector<std::string> { (m_root / "a" / "hardinfo").string() });
}

// A list with no folder to search is not this process's PATH either: the tool
// installed there is not started.
TEST_F(TempRoot, AnEmptyListIsNotThisProcessPath)
{
    makeFile(m_root / "b" / "hardinfo", true);
    const char *const saved = std::getenv("PATH");
    // Copied because the setenv call below may invalidate the pointer that getenv returned.
    const std::string savedPath = saved ? saved : "";
    ::setenv("PATH", (m_root / "b").c_str(), 1);

    RecordingDesktop desktop;
    RecordingMessages messages;
    // The lists are an empty text, empty entries alone, and a relative folder. PATH points at an
    // installed tool meanwhile, so falling back to it would show up as an attempt.
    for (const std::string list : { "", "::", "relative/b" })
        StartSysInfoToolFromPath(list, desktop, messages);
    ::setenv("PATH", savedPath.c_str(), 1);
    EXPECT_TRUE(desktop.attempted.empty());
    // One message for each of the three calls.
    EXPECT_EQ(messages.shown.size(), 3u);
}

using FindProgramInPath = TempRoot;

TEST_F(FindProgramInPath, TakesTheFirstExecutableFileInPathOrder)
{
    makeFile(m_root / "a" / "hardinfo", false);           // not executable
    fs::create_directories(m_root / "b" / "kinfocenter"); // a folder
    const fs::path program = makeFile(m_root / "b" / "hardinfo", true);
    makeFile(m_root / "a" / "kinfocenter", true);
    const std::string path = "relative:" + (m_root / "a").string() + "::" + (m_root / "b").string()
            + "/";
    EXPECT_EQ(qqf::FindProgramInPath(path, "hardinfo"), program.string());
    EXPECT_EQ(qqf::FindProgramInPath(path, "kinfocenter"), (m_root / "a" / "kinfocenter").string());
    EXPECT_EQ(qqf::FindProgramInPath(path, "gnome-system-monitor"), std::nullopt);
    EXPECT_EQ(qqf::FindProgramInPath("", "hardinfo"), std::nullopt);
}

} // namespace
} // namespace qqf::test
