#pragma once

// The Windows system information tool, found through the registry: the
// registry walk behind StartSysInfoTool on Windows. Plain C++ so that it
// builds and runs without Qt, under Wine too, and its tests run on every
// system against a registry held in memory; the Qt side hands it the platform
// pieces below.

#include "platform/sysinfotool.h"
#include "platform/win32/registry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qqf {

// Registry value types the launcher tells apart.
inline constexpr std::uint32_t RegSz = 1;
inline constexpr std::uint32_t RegExpandSz = 2;
inline constexpr std::uint32_t RegDword = 4;

// The size of the buffer a value is read into; longer values are not read.
inline constexpr std::uint32_t KeyValueBufferSize = 1024;

// Turns bytes of the system's ANSI code page into text.
class AnsiDecoder
{
public:
    virtual ~AnsiDecoder() = default;
    virtual std::u16string decode(std::string_view bytes) const = 0;
};

// Starts a command line with a normal, focused window (window style 1) and
// does not wait for it. False when the start failed.
class CommandLauncher
{
public:
    virtual ~CommandLauncher() = default;
    virtual bool startCommandLine(const std::u16string &commandLine) = 0;
};

// Tells whether a full path names an ordinary file: not a folder, not hidden,
// not a system file.
class FileProbe
{
public:
    virtual ~FileProbe() = default;
    virtual bool isOrdinaryFile(const std::u16string &path) const = 0;
};

// Shows a modal message with an OK button alone and no icon.
class MessageSink
{
public:
    virtual ~MessageSink() = default;
    virtual void showMessage(std::u16string_view text, std::u16string_view caption) = 0;
};

// How a registry read ended. `raised` is a value with no data at all: the
// launcher gives up on it at once instead of trying the next place.
enum class KeyValueRead { read, notRead, raised };

// The text of a value from the bytes the query left in the buffer (`data`
// holds exactly the reported size). A last zero byte is a stored terminator
// and is dropped; REG_SZ is decoded from the ANSI code page; REG_DWORD becomes
// "&h" and the hexadecimal digits of the kept bytes, most significant first;
// any other type leaves `textIn` as it is. No value for empty data.
std::optional<std::u16string> DecodeKeyValueData(std::uint32_t type, std::string_view data,
                                                 const std::u16string &textIn,
                                                 const AnsiDecoder &decoder);

// Reads one value below `root` as text (key path and value name in the ANSI
// code page). On anything but `read` the text is left empty. The key is
// closed on every path on which it was opened.
KeyValueRead GetKeyValue(Registry &registry, Registry::Key root, const std::string &keyPathAnsi,
                         const std::string &valueNameAnsi, std::u16string &valueText,
                         const AnsiDecoder &decoder);

// One registry place where the tool's location is kept.
struct SysInfoPlace
{
    Registry::Key root = Registry::LocalMachine;
    std::string keyPath;
    std::string valueName;
};

// The places Windows' shared tools use: the tool's command line first, then
// the folder that holds MSINFO32.EXE.
struct SysInfoPlaces
{
    SysInfoPlace commandLine { Registry::LocalMachine, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO",
                               "PATH" };
    SysInfoPlace folder { Registry::LocalMachine, "SOFTWARE\\Microsoft\\Shared Tools Location",
                          "MSINFO" };
};

// The file name of the tool inside the folder of the second place, with its
// separator.
inline constexpr std::u16string_view SysInfoProgramFile = u"\\MSINFO32.EXE";

// The platform pieces the launcher works with.
struct SysInfoServices
{
    Registry &registry;
    const AnsiDecoder &decoder;
    CommandLauncher &launcher;
    const FileProbe &files;
    MessageSink &messages;
};

// Looks the tool up and starts it, or tells the user it is not available.
// Every failure on the way ends in that one message.
void StartSysInfo(const SysInfoServices &services, const SysInfoPlaces &places = {});

} // namespace qqf
