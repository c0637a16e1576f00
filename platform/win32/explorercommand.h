#pragma once

// The command lines that start Explorer and Notepad. Both programs are named
// by their full paths: a bare "explorer" or "notepad.exe" is looked for in the
// program's own folder and the current folder before the system's, where any
// file of that name would be started instead.

#include <string>
#include <string_view>

namespace qqf::win32 {

// Opens `folder` in Explorer: the quoted full path of explorer.exe in
// `windowsFolder`, and the folder as one quoted argument. Trailing separators
// are dropped, since a backslash right before the closing quote would escape it.
std::u16string ExplorerCommandLine(std::u16string_view windowsFolder, std::u16string_view folder);

// Opens `file` in Notepad: the quoted full path of notepad.exe in
// `systemFolder`, and the file as one quoted argument.
std::u16string NotepadCommandLine(std::u16string_view systemFolder, std::u16string_view file);

} // namespace qqf::win32
