#include "systemprograms.h"

#include "platform/win32/explorercommand.h"
#include "platform/win32/processstart.h"
#include "platform/win32/widetext.h"

#include <windows.h>

namespace qqf::win32 {
namespace {

template<typename Query>
std::u16string folderFrom(Query query)
{
    std::wstring buffer(MAX_PATH, L'\0');
    UINT length = query(buffer.data(), UINT(buffer.size()));
    if (length >= buffer.size()) { // too small: the length needed, with the terminator
        buffer.assign(length, L'\0');
        length = query(buffer.data(), UINT(buffer.size()));
    }
    if (length == 0 || length >= buffer.size())
        return {};
    return FromWide(buffer.data(), length);
}

} // namespace

std::u16string WindowsFolder()
{
    // The shared folder: GetWindowsDirectory gives a private one per user on
    // a terminal server, which holds no explorer.exe.
    return folderFrom(GetSystemWindowsDirectoryW);
}

std::u16string SystemFolder()
{
    return folderFrom(GetSystemDirectoryW);
}

bool OpenFolderInExplorer(const std::u16string &folder)
{
    const std::u16string windows = WindowsFolder();
    return !windows.empty() && StartCommandLine(ExplorerCommandLine(windows, folder));
}

bool OpenFileInNotepad(const std::u16string &file)
{
    const std::u16string system = SystemFolder();
    return !system.empty() && StartCommandLine(NotepadCommandLine(system, file));
}

} // namespace qqf::win32
