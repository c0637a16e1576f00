#pragma once

// Explorer and Notepad, started from the system's own folders.

#include <string>

namespace qqf::win32 {

// The shared Windows folder ("C:\Windows") and the system folder
// ("C:\Windows\System32"), without a trailing backslash; empty when the system
// does not say.
std::u16string WindowsFolder();
std::u16string SystemFolder();

// Start Explorer on a folder, Notepad on a file, with window style 1. False
// when the program could not be started.
bool OpenFolderInExplorer(const std::u16string &folder);
bool OpenFileInNotepad(const std::u16string &file);

} // namespace qqf::win32
