#pragma once

#include <string>

namespace qqf::win32 {

// True when the full path names an ordinary file: it exists and is neither a
// folder, nor hidden, nor a system file.
bool IsOrdinaryFile(const std::u16string &path);

} // namespace qqf::win32
