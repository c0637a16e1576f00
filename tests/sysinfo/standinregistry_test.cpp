// The Linux stand-in registry: found through the launcher as the real one is.

#include "standinregistry.h"
#include "sysinfo.h"
#include "sysinfofakes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace qqf::test {
namespace {

namespace fs = std::filesystem;

// Stands where the registry takes its path encoder; plain ASCII paths have the same bytes in the
// code page, so they can go through unchanged.
std::string identity(const std::string &path)
{
    return path;
}

// Answers only for the names it was given.
ProgramLookup installed(std::map<std::string, std::string> programs)
{
    // The map moves into the closure, so the lookup stays usable after installed() has returned.
    return [programs = std::move(programs)](const std::string &name) -> std::optional<std::string> {
        const auto found = programs.find(name);
        if (found == programs.end())
            return std::nullopt;
        return found->second;
    };
}

class StandInRegistryTest : public testing::Test
{
protected:
    KeyValueRead read(Registry &registry, const std::string &key, const std::string &name,
                      std::u16string &text)
    {
        // Goes through GetKeyValue rather than the registry's own calls, so the stored bytes must
        // also pass its buffer limit and the decoding.
        return GetKeyValue(registry, Registry::LocalMachine, key, name, text, m_decoder);
    }

    FakeGbkDecoder m_decoder;
};

TEST_F(StandInRegistryTest, AnswersTheToolPlaceWithTheFirstInstalledProgram)
{
    // Both programs are installed and the lookup answers by name only, so the order in which the
    // registry asks decides: kinfocenter comes before gnome-system-monitor.
    StandInRegistry registry(installed({{"kinfocenter", "/usr/bin/kinfocenter"},
                                        {"gnome-system-monitor", "/usr/bin/gnome-system-monitor"}}),
                             identity);
    std::u16string text;
    EXPECT_EQ(read(registry, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", text),
              KeyValueRead::read);
    EXPECT_EQ(text, u"/usr/bin/kinfocenter");
}

TEST_F(StandInRegistryTest, NamesMatchWithoutRegardToCase)
{
    StandInRegistry registry(installed({{"hardinfo", "/usr/bin/hardinfo"}}), identity);
    std::u16string text;
    EXPECT_EQ(read(registry, "software\\MICROSOFT\\shared tools\\msinfo", "Path", text),
              KeyValueRead::read);
    EXPECT_EQ(text, u"/usr/bin/hardinfo");
}

TEST_F(StandInRegistryTest, StoresThePathInTheAnsiCodePageWithItsTerminator)
{
    // The program is found under a UTF-8 path, and the encoder answers with the same path in GBK,
    // where 系 is CF B5 instead of E7 B3 BB.
    StandInRegistry registry(installed({{"hardinfo", "/opt/\xE7\xB3\xBB/hardinfo"}}),
                             [](const std::string &) { return std::string("/opt/\xCF\xB5/hardinfo"); });
    Registry::Key key = 0;
    ASSERT_EQ(registry.openKey(Registry::LocalMachine, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO",
                               Registry::KeyRead, &key),
              Registry::Success);
    unsigned char data[64] = {};
    std::uint32_t type = 0;
    // Goes in as the buffer's capacity and comes back as the bytes stored, terminator included: 5
    // for /opt/, 2 for the Chinese character, 9 for /hardinfo and 1 for the zero make 17.
    std::uint32_t size = sizeof data;
    ASSERT_EQ(registry.queryValue(key, "PATH", &type, data, &size), Registry::Success);
    EXPECT_EQ(type, RegSz);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(data), size),
              std::string("/opt/\xCF\xB5/hardinfo\0", 17));
    EXPECT_EQ(registry.closeKey(key), Registry::Success);
    EXPECT_NE(registry.closeKey(key), Registry::Success) << "closed twice";
}

TEST_F(StandInRegistryTest, NothingInstalledLeadsToTheMessage)
{
    StandInRegistry registry(installed({}), identity);
    RecordingLauncher launcher;
    FakeFiles files;
    RecordingMessages messages;
    // With no program found the registry gives no path, so nothing may be attempted and exactly
    // one message appears.
    StartSysInfo({registry, m_decoder, launcher, files, messages});
    EXPECT_TRUE(launcher.attempted.empty());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, u"此时系统信息不可用");
}

TEST_F(StandInRegistryTest, AnInstalledProgramIsStarted)
{
    StandInRegistry registry(installed({{"gnome-system-monitor", "/usr/bin/gnome-system-monitor"}}),
                             identity);
    RecordingLauncher launcher;
    FakeFiles files;
    RecordingMessages messages;
    StartSysInfo({registry, m_decoder, launcher, files, messages});
    EXPECT_EQ(launcher.started, std::vector<std::u16string>{u"/usr/bin/gnome-system-monitor"});
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(StandInRegistryTest, OtherPlacesAndValuesAreMissing)
{
    StandInRegistry registry(installed({{"hardinfo", "/usr/bin/hardinfo"}}), identity);
    std::u16string text;
    EXPECT_EQ(read(registry, "SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", text),
              KeyValueRead::notRead);
    EXPECT_EQ(read(registry, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "Version", text),
              KeyValueRead::notRead);
    Registry::Key key = 0;
    // The right key path under a root other than LocalMachine must not open.
    EXPECT_NE(registry.openKey(0x80000001u, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO",
                               Registry::KeyRead, &key),
              Registry::Success);
}

TEST_F(StandInRegistryTest, AnOverlongPathIsNotRead)
{
    // A slash and 1100 letters make 1101 bytes, 1102 with the terminator, more than the 1024 that
    // GetKeyValue takes.
    StandInRegistry registry(installed({{"hardinfo", "/" + std::string(1100, 'x')}}), identity);
    std::u16string text;
    EXPECT_EQ(read(registry, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", text),
              KeyValueRead::notRead);
}

// Works on real files: two folders, a and b, below a root that is made anew for each test and
// removed after it.
class FindProgramInPath : public testing::Test
{
protected:
    void SetUp() override
    {
        m_root = fs::temp_directory_path()
            / ("qqf-path-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed())
               + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An aborted run may have left the folder behind, since TearDown then never ran.
        fs::remove_all(m_root);
        fs::create_directories(m_root / "a");
        fs::create_directories(m_root / "b");
    }
    void TearDown() override { fs::remove_all(m_root); }

    fs::path makeFile(const fs::path &path, bool executable)
    {
        // The stream is a temporary and closes at the end of this statement, so the content is
        // written before the permissions change.
        std::ofstream(path) << "#!/bin/sh\n";
        fs::permissions(path, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
        return path;
    }

    fs::path m_root;
};

TEST_F(FindProgramInPath, TakesTheFirstExecutableFileInPathOrder)
{
    makeFile(m_root / "a" / "hardinfo", false);           // not executable
    fs::create_directories(m_root / "b" / "kinfocenter"); // a folder
    const fs::path program = makeFile(m_root / "b" / "hardinfo", true);
    makeFile(m_root / "a" / "kinfocenter", true);
    // The path mixes in a relative entry, an empty one and a trailing slash. For hardinfo, a has
    // only a file that can't be executed, so b's is taken, and the slash isn't doubled in the
    // result; for kinfocenter the program in a comes first.
    const std::string path = "relative:" + (m_root / "a").string() + "::" + (m_root / "b").string() + "/";
    EXPECT_EQ(findProgramInPath(path, "hardinfo"), program.string());
    EXPECT_EQ(findProgramInPath(path, "kinfocenter"), (m_root / "a" / "kinfocenter").string());
    EXPECT_EQ(findProgramInPath(path, "gnome-system-monitor"), std::nullopt);
    EXPECT_EQ(findProgramInPath("", "hardinfo"), std::nullopt);
}

} // namespace
} // namespace qqf::test
