#pragma once

// The system information tool on Linux: the first of a few well-known
// programs that is installed, found on PATH as the shell finds it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qqf {

class Desktop;
class MessageBox;

// The programs looked for, in this order; the first one installed wins.
inline const std::vector<std::string> &SysInfoProgramCandidates()
{
    static const std::vector<std::string> names { "hardinfo", "kinfocenter",
                                                  "gnome-system-monitor" };
    return names;
}

// Searches the folders of a PATH-like list, in order, for an executable file
// of that name; its path, or none. Relative folders are skipped: the path is
// started later as a command line, which must not depend on the current folder.
std::optional<std::string> FindProgramInPath(std::string_view pathList, const std::string &name);

// StartSysInfoTool, with the folders of `pathList` in place of this process's PATH.
void StartSysInfoToolFromPath(std::string_view pathList, Desktop &desktop, MessageBox &messages);

} // namespace qqf
