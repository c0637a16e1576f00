#pragma once

#include <string>

namespace qqf::win32 {

// Hands an address (bytes of the ANSI code page) to its default handler:
// ShellExecuteA with no owner, verb, parameters or folder, and show command 0.
// Whether a handler opened is not examined.
void openWebAddress(const std::string &addressAnsi);

} // namespace qqf::win32
