#pragma once

// Linux has no registry. This one answers the single question the system
// information launcher asks first, where the tool is, with the first system
// information program installed here, so the About window's button starts one
// where there is one and shows its message where there is none.

#include "registry.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qqf {

// Finds a program by its name as the shell would; its absolute path, or none.
using ProgramLookup = std::function<std::optional<std::string>(const std::string &name)>;
// Turns a path as the file system spells it into bytes of the ANSI code page.
using NativeToAnsi = std::function<std::string(const std::string &nativePath)>;

// The programs asked for, the first one installed wins.
inline const std::vector<std::string> &sysInfoProgramCandidates()
{
    static const std::vector<std::string> names{"hardinfo", "kinfocenter", "gnome-system-monitor"};
    return names;
}

// Searches the folders of a PATH-like list for an executable file.
std::optional<std::string> findProgramInPath(std::string_view pathList, const std::string &name);
// The same with this process's PATH.
std::optional<std::string> findProgramInEnvironmentPath(const std::string &name);

class StandInRegistry final : public Registry
{
public:
    StandInRegistry(ProgramLookup lookup, NativeToAnsi toAnsi);

    long openKey(Key root, const std::string &subKey, std::uint32_t access, Key *key) override;
    long queryValue(Key key, const std::string &valueName, std::uint32_t *type,
                    unsigned char *data, std::uint32_t *size) override;
    long closeKey(Key key) override;

private:
    ProgramLookup m_lookup;
    NativeToAnsi m_toAnsi;
    int m_openKeys = 0;
};

} // namespace qqf
