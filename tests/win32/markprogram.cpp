// A stand-in for the system information tool: leaves a mark file beside
// itself ("<its own path>.mark") telling how it was asked to show its window,
// then ends. The tests start copies of it under other names.

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

int main()
{
    wchar_t path[MAX_PATH * 2] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH * 2);
    if (length == 0 || length >= MAX_PATH * 2)
        return 1;
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    char text[64];
    std::snprintf(text, sizeof text, "flags=%d show=%d\n",
                  (startup.dwFlags & STARTF_USESHOWWINDOW) ? 1 : 0, int(startup.wShowWindow));

    const std::wstring markPath = std::wstring(path, length) + L".mark";
    // Written under a temporary name and renamed, so a waiting test never
    // reads half a mark.
    const std::wstring partPath = markPath + L".part";
    HANDLE file = CreateFileW(partPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, text, DWORD(std::strlen(text)), &written, nullptr);
    CloseHandle(file);
    if (!ok || !MoveFileExW(partPath.c_str(), markPath.c_str(), MOVEFILE_REPLACE_EXISTING))
        return 1;
    return 0;
}
