#include "desktop_win32.h"

#include "platform/win32/fileprobe.h"
#include "platform/win32/processstart.h"
#include "platform/win32/shellopen.h"
#include "platform/win32/systemprograms.h"

#include <QDir>

#include <windows.h>

#include <cstdlib>
#include <string>

namespace qqf {
namespace {

std::u16string utf16(const QString &text)
{
    return std::u16string(reinterpret_cast<const char16_t *>(text.utf16()),
                          std::size_t(text.size()));
}

std::u16string nativePath(const QString &path)
{
    // Turns "C:/data/a.txt" into "C:\data\a.txt". Command lines and web addresses skip this step,
    // since their forward slashes can be switches or part of the address.
    return utf16(QDir::toNativeSeparators(path));
}

} // namespace

bool Win32Desktop::startCommandLine(const QString &commandLine)
{
    return win32::StartCommandLine(utf16(commandLine));
}

bool Win32Desktop::openFolder(const QString &folder)
{
    return win32::OpenFolderInExplorer(nativePath(folder));
}

bool Win32Desktop::openTextFile(const QString &file)
{
    return win32::OpenFileInNotepad(nativePath(file));
}

bool Win32Desktop::openWebAddress(const QString &address)
{
    // ShellExecuteW's answer is not examined.
    win32::OpenWebAddress(utf16(address));
    return true;
}

bool Win32Desktop::isOrdinaryFile(const QString &path) const
{
    return win32::IsOrdinaryFile(nativePath(path));
}

void Win32Desktop::quitNow()
{
    // No window gets to run its close handling.
    TerminateProcess(GetCurrentProcess(), 0);
    // TerminateProcess is not declared as never returning; this call keeps the [[noreturn]]
    // promise, and it too skips destructors and exit handlers.
    std::_Exit(0);
}

} // namespace qqf
