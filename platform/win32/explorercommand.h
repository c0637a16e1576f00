#pragma once

#include <string>
#include <string_view>

namespace qqf::win32 {

// The command line that opens `folder` in Explorer: "explorer" and the folder
// as one quoted argument. Trailing separators are dropped, since a backslash
// right before the closing quote would escape it.
std::u16string explorerCommandLine(std::u16string_view folder);

} // namespace qqf::win32
