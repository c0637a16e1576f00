// Starting programs for real: the process start, the file probe, the shell,
// and the system information launcher against the registry of this system.

#include "platform/win32/fileprobe.h"
#include "platform/win32/processstart.h"
#include "platform/win32/shellopen.h"
#include "platform/win32/sysinforegistry.h"
#include "platform/win32/systemprograms.h"
#include "platform/win32/win32registry.h"
#include "tests/win32/win32sysinfoservices.h"
#include "tests/win32/win32testsupport.h"

#include <gtest/gtest.h>

namespace qqf::test {
namespace {

TEST(StartCommandLine, StartsWithWindowStyleOne)
{
    const TempFolder temp;
    const std::wstring program = temp.makeFolder(L"系统 工具") + L"\\tool.exe";
    copyMarkProgram(program);
    ASSERT_TRUE(win32::StartCommandLine(u16(L"\"" + program + L"\"")));
    EXPECT_EQ(waitForMark(program), "flags=1 show=1\n");
}

TEST(StartCommandLine, FailsWhenThereIsNothingToStart)
{
    const TempFolder temp;
    EXPECT_FALSE(win32::StartCommandLine(u""));
    EXPECT_FALSE(win32::StartCommandLine(u16(temp.path() + L"\\missing.exe")));
    EXPECT_FALSE(win32::StartCommandLine(u16(temp.path()))) << "a folder is no program";
}

TEST(OpenWebAddress, PassesShowCommandZeroAndEveryCharacter)
{
    // A program stands in for the address: the shell starts it with the show
    // command it was given, which the program writes down. "ő" has no form
    // in code page 936: through the ANSI call the path would name nothing.
    const TempFolder temp;
    const std::wstring program = temp.makeFolder(L"好友 ő") + L"\\page.exe";
    copyMarkProgram(program);
    win32::OpenWebAddress(u16(program));
    EXPECT_EQ(waitForMark(program), "flags=1 show=0\n");
}

// Copies of the mark program under a system program's name beside this test
// program, where a search by the bare name looks first; removed afterwards.
class Decoy
{
public:
    // The copy overwrites a file left by an earlier run. If it fails it throws, which ends the
    // test before it could pass without a decoy in place.
    explicit Decoy(const std::wstring &name) : m_path(programFolder() + L"\\" + name)
    {
        copyMarkProgram(m_path);
    }
    ~Decoy()
    {
        DeleteFileW(m_path.c_str());
        DeleteFileW((m_path + L".mark").c_str());
    }
    // A copy would delete the files in its destructor while the first object still counts on them.
    Decoy(const Decoy &) = delete;
    Decoy &operator=(const Decoy &) = delete;
    const std::wstring &path() const { return m_path; }

private:
    std::wstring m_path;
};

TEST(SystemPrograms, LieInTheSystemFolders)
{
    ASSERT_FALSE(win32::WindowsFolder().empty());
    ASSERT_FALSE(win32::SystemFolder().empty());
    EXPECT_TRUE(win32::IsOrdinaryFile(win32::WindowsFolder() + u"\\explorer.exe"));
    EXPECT_TRUE(win32::IsOrdinaryFile(win32::SystemFolder() + u"\\notepad.exe"));
}

// `opensFolder` tells the test what to prepare as the target: a folder for Explorer, a file for
// Notepad.
struct SystemProgramCase
{
    const char *name;
    const wchar_t *exeName;
    bool (*open)(const std::u16string &);
    bool opensFolder;
};

class SystemProgramStart : public testing::TestWithParam<SystemProgramCase>
{
};

TEST_P(SystemProgramStart, StartsTheSystemsProgramNotOneBesideThisProgram)
{
    const SystemProgramCase &c = GetParam();
    const TempFolder temp;
    const std::wstring folder = temp.makeFolder(L"QQ好友");
    const std::wstring target = c.opensFolder ? folder : folder + L"\\readme.txt";
    if (!c.opensFolder)
        CloseHandle(CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    const Decoy decoy(c.exeName);
    // The decoy is where it counts: a bare name would start it.
    ASSERT_TRUE(win32::StartCommandLine(u16(std::wstring(c.exeName) + L" \"" + target + L"\"")));
    ASSERT_TRUE(waitForMark(decoy.path())) << "the decoy did not stand in the way";
    DeleteFileW((decoy.path() + L".mark").c_str());

    const std::set<DWORD> before = processesNamed(c.exeName);
    EXPECT_TRUE(c.open(u16(target)));
    EXPECT_FALSE(waitForMark(decoy.path(), std::chrono::seconds(3)));
    endProcessesStartedSince(c.exeName, before);
}

const SystemProgramCase systemProgramCases[] = {
    { "Explorer", L"explorer.exe", win32::OpenFolderInExplorer, true },
    { "Notepad", L"notepad.exe", win32::OpenFileInNotepad, false },
};

INSTANTIATE_TEST_SUITE_P(Table, SystemProgramStart, testing::ValuesIn(systemProgramCases),
                         [](const testing::TestParamInfo<SystemProgramCase> &row) {
                             return std::string(row.param.name);
                         });

TEST(IsOrdinaryFile, CountsPlainFilesOnly)
{
    const TempFolder temp;
    const std::wstring folder = temp.makeFolder(L"系统信息");
    const auto file = [&](const std::wstring &name, DWORD attributes) {
        const std::wstring path = folder + L"\\" + name;
        HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        CloseHandle(handle);
        SetFileAttributesW(path.c_str(), attributes);
        return u16(path);
    };
    EXPECT_TRUE(win32::IsOrdinaryFile(file(L"MSINFO32.EXE", FILE_ATTRIBUTE_NORMAL)));
    EXPECT_TRUE(win32::IsOrdinaryFile(file(L"readonly.exe", FILE_ATTRIBUTE_READONLY)));
    EXPECT_FALSE(win32::IsOrdinaryFile(file(L"hidden.exe", FILE_ATTRIBUTE_HIDDEN)));
    EXPECT_FALSE(win32::IsOrdinaryFile(file(L"system.exe", FILE_ATTRIBUTE_SYSTEM)));
    EXPECT_FALSE(win32::IsOrdinaryFile(u16(folder)));
    EXPECT_FALSE(win32::IsOrdinaryFile(u16(folder + L"\\missing.exe")));
    EXPECT_FALSE(win32::IsOrdinaryFile(u""));
}

// The two places where the tool is looked up. Under Wine the real places are
// written, in the throwaway prefix; on Windows the tests use places of their
// own so the machine's registration is never touched.
struct Places
{
    // Both keys lie under this one root.
    HKEY root;
    std::wstring commandLineKey;
    std::wstring folderKey;
};

// The keys returned here are deleted with all they hold when the fixture starts and ends, so
// outside Wine they must never name the real registration.
Places testPlaces()
{
    if (runningUnderWine())
        return { HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Shared Tools\\MSINFO",
                 L"SOFTWARE\\Microsoft\\Shared Tools Location" };
    return { HKEY_CURRENT_USER, L"Software\\QQFriendsTest\\MSINFO",
             L"Software\\QQFriendsTest\\Shared Tools Location" };
}

class StartSysInfoForReal : public testing::Test
{
protected:
    // Both keys are created empty, so a test that sets no value sees that place as missing. A
    // runnable program is ready for either place, and a mark beside one of them tells which place
    // was used.
    StartSysInfoForReal()
        : m_places(testPlaces()), m_place1(m_places.root, m_places.commandLineKey),
          m_place2(m_places.root, m_places.folderKey)
    {
        m_tool = m_temp.makeFolder(L"tools") + L"\\msinfo32.exe";
        copyMarkProgram(m_tool);
        m_folder = m_temp.makeFolder(L"共享工具\\系统信息");
        copyMarkProgram(m_folder + L"\\MSINFO32.EXE");
    }

    // Under Wine the default places are used as they are; elsewhere they are pointed at the test's
    // own keys, where 0x80000001 is HKEY_CURRENT_USER. The tests must store their values before
    // calling this. Whatever the outcome, each key opened on the way must have been closed again.
    void run()
    {
        SysInfoPlaces places;
        if (!runningUnderWine()) {
            places.commandLine = { 0x80000001u, toAnsi(m_places.commandLineKey), "PATH" };
            places.folder = { 0x80000001u, toAnsi(m_places.folderKey), "MSINFO" };
        }
        win32::Win32Registry system;
        CountingRegistry registry(system);
        const SystemAnsiDecoder decoder;
        Win32Launcher launcher;
        const Win32Files files;
        StartSysInfo({ registry, decoder, launcher, files, m_messages }, places);
        EXPECT_EQ(registry.openKeys(), 0) << "a key was left open";
    }

    void expectMessage() const
    {
        // Stops here unless there is exactly one message, since the lines below index the first
        // entry of both lists.
        ASSERT_EQ(m_messages.texts.size(), 1u);
        EXPECT_EQ(m_messages.texts[0], u"此时系统信息不可用");
        EXPECT_EQ(m_messages.captions[0], u"苇航QQ好友提取器");
    }

    // The order matters: the keys are built from `m_places`, so it must be declared before them.
    // Destruction runs backwards, so the keys go before the folder their values point to.
    TempFolder m_temp;
    Places m_places;
    TestKey m_place1;
    TestKey m_place2;
    std::wstring m_tool;
    std::wstring m_folder;
    MessageRecorder m_messages;
};

// The value is stored as `Path` to show that its name is matched without regard to case.
TEST_F(StartSysInfoForReal, Place1StartsItsProgramAndPlace2IsNotUsed)
{
    m_place1.setString(L"Path", REG_SZ, m_tool);
    m_place2.setString(L"MSINFO", REG_SZ, m_folder);
    run();
    EXPECT_EQ(waitForMark(m_tool), "flags=1 show=1\n");
    EXPECT_TRUE(m_messages.texts.empty());
    // Needs no wait of its own: the tool of place 1 has already been seen running by now.
    EXPECT_FALSE(markExists(m_folder + L"\\MSINFO32.EXE"));
}

// A value that was read settles the matter even if its program is gone. Place 2 is the fallback
// for a value that can't be read, not for a program that can't be started.
TEST_F(StartSysInfoForReal, Place1MissingProgramShowsTheMessageWithoutPlace2)
{
    m_place1.setString(L"PATH", REG_SZ, m_temp.path() + L"\\gone\\msinfo32.exe");
    m_place2.setString(L"MSINFO", REG_SZ, m_folder);
    run();
    expectMessage();
    // Nothing that place 2 would start may have run; give it time to show.
    EXPECT_FALSE(waitForMark(m_folder + L"\\MSINFO32.EXE", std::chrono::seconds(2)));
}

TEST_F(StartSysInfoForReal, Place2ChineseFolderWhenPlace1IsMissing)
{
    // Stored without the terminating null, which the registry allows; the last character of the
    // folder must not be lost.
    m_place2.setString(L"MSINFO", REG_SZ, m_folder, false);
    run();
    EXPECT_EQ(waitForMark(m_folder + L"\\MSINFO32.EXE"), "flags=1 show=1\n");
    EXPECT_TRUE(m_messages.texts.empty());
}

TEST_F(StartSysInfoForReal, Place2FolderWithoutTheProgram)
{
    // `tools` does hold an `msinfo32.exe`, but `elsewhere` below it was never created, so the
    // program must be looked for in the named folder and not above it.
    m_place2.setString(L"MSINFO", REG_SZ, m_temp.path() + L"\\tools\\elsewhere");
    run();
    expectMessage();
}

TEST_F(StartSysInfoForReal, Place2HiddenProgramIsNotFound)
{
    // The program would run if started; the file probe is what turns it down, as it doesn't count
    // hidden files as ordinary.
    SetFileAttributesW((m_folder + L"\\MSINFO32.EXE").c_str(), FILE_ATTRIBUTE_HIDDEN);
    m_place2.setString(L"MSINFO", REG_SZ, m_folder);
    run();
    expectMessage();
    EXPECT_FALSE(markExists(m_folder + L"\\MSINFO32.EXE"));
}

TEST_F(StartSysInfoForReal, BothMissing)
{
    run();
    expectMessage();
}

TEST_F(StartSysInfoForReal, Place2PathWithASpaceStartsNoPrefixOfIt)
{
    // Unquoted, the system would try "...\\共享.exe" before the folder
    // "共享 工具": a decoy waits there.
    const std::wstring folder = m_temp.makeFolder(L"共享 工具\\系统信息");
    copyMarkProgram(folder + L"\\MSINFO32.EXE");
    const std::wstring decoy = m_temp.path() + L"\\共享.exe";
    copyMarkProgram(decoy);
    m_place2.setString(L"MSINFO", REG_SZ, folder);
    run();
    EXPECT_EQ(waitForMark(folder + L"\\MSINFO32.EXE"), "flags=1 show=1\n");
    EXPECT_FALSE(markExists(decoy));
    EXPECT_TRUE(m_messages.texts.empty());
}

TEST_F(StartSysInfoForReal, Place1PathWithASpaceStartsNoPrefixOfIt)
{
    // As Windows registers the tool: a bare path, here with a space in it.
    const std::wstring tool = m_temp.makeFolder(L"Common Files\\MSInfo") + L"\\msinfo32.exe";
    copyMarkProgram(tool);
    const std::wstring decoy = m_temp.path() + L"\\Common.exe";
    copyMarkProgram(decoy);
    m_place1.setString(L"PATH", REG_SZ, tool);
    run();
    EXPECT_EQ(waitForMark(tool), "flags=1 show=1\n");
    EXPECT_FALSE(markExists(decoy));
    EXPECT_TRUE(m_messages.texts.empty());
}

TEST_F(StartSysInfoForReal, Place1ExpandStringIsExpanded)
{
    // Set in this process, where the expansion happens: `%QQF_TEST_TOOLS%\msinfo32.exe` becomes
    // the path in `m_tool`.
    const ScopedEnvironment tools(L"QQF_TEST_TOOLS", m_temp.path() + L"\\tools");
    m_place1.setString(L"PATH", REG_EXPAND_SZ, L"%QQF_TEST_TOOLS%\\msinfo32.exe");
    m_place2.setString(L"MSINFO", REG_SZ, m_folder);
    run();
    EXPECT_EQ(waitForMark(m_tool), "flags=1 show=1\n");
    EXPECT_TRUE(m_messages.texts.empty());
    EXPECT_FALSE(markExists(m_folder + L"\\MSINFO32.EXE"));
}

TEST_F(StartSysInfoForReal, Place2ExpandStringIsExpanded)
{
    const ScopedEnvironment tools(L"QQF_TEST_SHARED", m_temp.path() + L"\\共享工具");
    m_place2.setString(L"MSINFO", REG_EXPAND_SZ, L"%QQF_TEST_SHARED%\\系统信息");
    run();
    EXPECT_EQ(waitForMark(m_folder + L"\\MSINFO32.EXE"), "flags=1 show=1\n");
    EXPECT_TRUE(m_messages.texts.empty());
}

// Zero bytes, not even a terminator, is a different case from a missing value: the read raises
// instead of failing, and that ends the whole attempt with the message. Place 2 holds a working
// program to show that it is not tried.
TEST_F(StartSysInfoForReal, Place1WithoutDataEndsAtOnce)
{
    m_place1.setRaw(L"PATH", REG_SZ, std::string());
    m_place2.setString(L"MSINFO", REG_SZ, m_folder);
    run();
    expectMessage();
    EXPECT_FALSE(waitForMark(m_folder + L"\\MSINFO32.EXE", std::chrono::seconds(2)));
}

// The value has 3 + 1100 = 1103 characters, more than the read buffer takes. That counts as not
// read, so place 2 gets its turn, unlike a value that is read but names no program.
TEST_F(StartSysInfoForReal, Place1TooLongCountsAsMissing)
{
    m_place1.setString(L"PATH", REG_SZ, L"C:\\" + std::wstring(1100, L'x'));
    m_place2.setString(L"MSINFO", REG_SZ, m_folder);
    run();
    EXPECT_EQ(waitForMark(m_folder + L"\\MSINFO32.EXE"), "flags=1 show=1\n");
    EXPECT_TRUE(m_messages.texts.empty());
}

} // namespace
} // namespace qqf::test
