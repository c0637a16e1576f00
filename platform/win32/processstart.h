#pragma once

#include <string>

namespace qqf::win32 {

// Starts a command line with window style 1 (shown normally, given the focus)
// and does not wait for it. False when the system could not start it.
bool StartCommandLine(const std::u16string &commandLine);

} // namespace qqf::win32
