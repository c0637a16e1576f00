#pragma once

#include <string>

namespace qqf::win32 {

// Hands an address to its default handler: ShellExecuteW with no owner, verb,
// parameters or folder, and show command 0. The address goes over as UTF-16,
// so no character of it is lost to the ANSI code page on the way. Whether a
// handler opened is not examined.
void OpenWebAddress(const std::u16string &address);

} // namespace qqf::win32
