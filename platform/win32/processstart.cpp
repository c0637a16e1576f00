#include "processstart.h"

#include "platform/win32/widetext.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace qqf::win32 {

bool StartCommandLine(const std::u16string &commandLine)
{
    // CreateProcessW may write into the command line it is given.
    std::vector<wchar_t> buffer(commandLine.size() + 1, L'\0');
    std::copy(commandLine.begin(), commandLine.end(), buffer.begin());

    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process {};
    if (!CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return false;
    // The program runs on its own; nothing here follows it.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

} // namespace qqf::win32
