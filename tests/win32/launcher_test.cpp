// Starting programs for real: the process start, the file probe, the shell,
// and the system information launcher against the registry of this system.

#include "fileprobe.h"
#include "processstart.h"
#include "shellopen.h"
#include "sysinfo.h"
#include "win32registry.h"
#include "win32sysinfoservices.h"
#include "win32testsupport.h"

#include <gtest/gtest.h>

namespace qqf::test {
namespace {

TEST(StartCommandLine, StartsWithWindowStyleOne)
{
    const TempFolder temp;
    const std::wstring program = temp.makeFolder(L"系统 工具") + L"\\tool.exe";
    copyMarkProgram(program);
    ASSERT_TRUE(win32::startCommandLine(u16(L"\"" + program + L"\"")));
    EXPECT_EQ(waitForMark(program), "flags=1 show=1\n");
}

TEST(StartCommandLine, FailsWhenThereIsNothingToStart)
{
    const TempFolder temp;
    EXPECT_FALSE(win32::startCommandLine(u""));
    EXPECT_FALSE(win32::startCommandLine(u16(temp.path() + L"\\missing.exe")));
    EXPECT_FALSE(win32::startCommandLine(u16(temp.path()))) << "a folder is no program";
}

TEST(OpenWebAddress, PassesShowCommandZero)
{
    // A program stands in for the address: the shell starts it with the show
    // command it was given, which the program writes down.
    const TempFolder temp;
    const std::wstring program = temp.makeFolder(L"好友") + L"\\page.exe";
    copyMarkProgram(program);
    win32::openWebAddress(toAnsi(program));
    EXPECT_EQ(waitForMark(program), "flags=1 show=0\n");
}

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
    EXPECT_TRUE(win32::isOrdinaryFile(file(L"MSINFO32.EXE", FILE_ATTRIBUTE_NORMAL)));
    EXPECT_TRUE(win32::isOrdinaryFile(file(L"readonly.exe", FILE_ATTRIBUTE_READONLY)));
    EXPECT_FALSE(win32::isOrdinaryFile(file(L"hidden.exe", FILE_ATTRIBUTE_HIDDEN)));
    EXPECT_FALSE(win32::isOrdinaryFile(file(L"system.exe", FILE_ATTRIBUTE_SYSTEM)));
    EXPECT_FALSE(win32::isOrdinaryFile(u16(folder)));
    EXPECT_FALSE(win32::isOrdinaryFile(u16(folder + L"\\missing.exe")));
    EXPECT_FALSE(win32::isOrdinaryFile(u""));
}

// The two places where the tool is looked up. Under Wine the real places are
// written, in the throwaway prefix; on Windows the tests use places of their
// own so the machine's registration is never touched.
struct Places
{
    HKEY root;
    std::wstring commandLineKey;
    std::wstring folderKey;
};

Places testPlaces()
{
    if (runningUnderWine())
        return {HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Shared Tools\\MSINFO",
                L"SOFTWARE\\Microsoft\\Shared Tools Location"};
    return {HKEY_CURRENT_USER, L"Software\\QQFriendsTest\\MSINFO",
            L"Software\\QQFriendsTest\\Shared Tools Location"};
}

class StartSysInfoForReal : public testing::Test
{
protected:
    StartSysInfoForReal()
        : m_places(testPlaces()),
          m_place1(m_places.root, m_places.commandLineKey),
          m_place2(m_places.root, m_places.folderKey)
    {
        m_tool = m_temp.makeFolder(L"tools") + L"\\msinfo32.exe";
        copyMarkProgram(m_tool);
        m_folder = m_temp.makeFolder(L"共享工具\\系统信息");
        copyMarkProgram(m_folder + L"\\MSINFO32.EXE");
    }

    void run()
    {
        SysInfoPlaces places;
        if (!runningUnderWine()) {
            places.commandLine = {0x80000001u, toAnsi(m_places.commandLineKey), "PATH"};
            places.folder = {0x80000001u, toAnsi(m_places.folderKey), "MSINFO"};
        }
        win32::Win32Registry system;
        CountingRegistry registry(system);
        const SystemAnsiDecoder decoder;
        Win32Launcher launcher;
        const Win32Files files;
        StartSysInfo({registry, decoder, launcher, files, m_messages}, places);
        EXPECT_EQ(registry.openKeys(), 0) << "a key was left open";
    }

    void expectMessage() const
    {
        ASSERT_EQ(m_messages.texts.size(), 1u);
        EXPECT_EQ(m_messages.texts[0], u"此时系统信息不可用");
        EXPECT_EQ(m_messages.captions[0], u"苇航QQ好友提取器");
    }

    TempFolder m_temp;
    Places m_places;
    TestKey m_place1;
    TestKey m_place2;
    std::wstring m_tool;
    std::wstring m_folder;
    MessageRecorder m_messages;
};

TEST_F(StartSysInfoForReal, Place1StartsItsProgramAndPlace2IsNotUsed)
{
    m_place1.setString(L"Path", REG_SZ, m_tool);
    m_place2.setString(L"MSINFO", REG_SZ, m_folder);
    run();
    EXPECT_EQ(waitForMark(m_tool), "flags=1 show=1\n");
    EXPECT_TRUE(m_messages.texts.empty());
    EXPECT_FALSE(markExists(m_folder + L"\\MSINFO32.EXE"));
}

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
    m_place2.setString(L"MSINFO", REG_SZ, m_folder, false);
    run();
    EXPECT_EQ(waitForMark(m_folder + L"\\MSINFO32.EXE"), "flags=1 show=1\n");
    EXPECT_TRUE(m_messages.texts.empty());
}

TEST_F(StartSysInfoForReal, Place2FolderWithoutTheProgram)
{
    m_place2.setString(L"MSINFO", REG_SZ, m_temp.path() + L"\\tools\\elsewhere");
    run();
    expectMessage();
}

TEST_F(StartSysInfoForReal, Place2HiddenProgramIsNotFound)
{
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

TEST_F(StartSysInfoForReal, Place1ExpandStringIsAnEmptyCommandLine)
{
    m_place1.setString(L"PATH", REG_EXPAND_SZ, m_tool);
    m_place2.setString(L"MSINFO", REG_SZ, m_folder);
    run();
    expectMessage();
    EXPECT_FALSE(markExists(m_tool));
}

TEST_F(StartSysInfoForReal, Place1WithoutDataEndsAtOnce)
{
    m_place1.setRaw(L"PATH", REG_SZ, std::string());
    m_place2.setString(L"MSINFO", REG_SZ, m_folder);
    run();
    expectMessage();
    EXPECT_FALSE(waitForMark(m_folder + L"\\MSINFO32.EXE", std::chrono::seconds(2)));
}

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
