/*
 * Answers registry calls for a single key and value, working the value out on request instead of
 * storing it. openKey hands out one fixed handle and counts it, queryValue runs the lookup over
 * the candidates and copies the converted path out, and closeKey lowers the count. The handle is
 * valid only while that count is above zero.
 */
#include "standinregistry.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace qqf {
namespace {

constexpr Registry::Key ToolKey = 0x5157; // any handle no root key uses
constexpr long InvalidHandle = 6;         // ERROR_INVALID_HANDLE
constexpr std::uint32_t RegSzType = 1;

// Registry names compare without regard to ASCII case.
bool sameName(std::string_view a, std::string_view b)
{
    // The four-iterator form also compares lengths, so a mere prefix doesn't match.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

bool isExecutableFile(const std::string &path)
{
    // Folders usually carry the execute bit too, hence the test for a regular file; stat() follows
    // symbolic links.
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)
        && ::access(path.c_str(), X_OK) == 0;
}

} // namespace

std::optional<std::string> findProgramInPath(std::string_view pathList, const std::string &name)
{
    while (true) {
        // Without a colon, npos makes substr take the whole rest, which is the last round.
        // "/usr/bin::bin" gives "/usr/bin", "" and "bin", of which only the first is searched.
        const std::size_t colon = pathList.find(':');
        std::string folder(pathList.substr(0, colon));
        // Only absolute folders: the launcher hands the path on as a command
        // line, which must not depend on the current folder.
        if (!folder.empty() && folder.front() == '/') {
            if (folder.back() != '/')
                folder += '/';
            std::string candidate = folder + name;
            if (isExecutableFile(candidate))
                return candidate;
        }
        if (colon == std::string_view::npos)
            return std::nullopt;
        pathList.remove_prefix(colon + 1);
    }
}

std::optional<std::string> findProgramInEnvironmentPath(const std::string &name)
{
    const char *path = std::getenv("PATH");
    return path ? findProgramInPath(path, name) : std::nullopt;
}

// Both functions must be callable: queryValue calls them unchecked, and an empty std::function
// throws.
StandInRegistry::StandInRegistry(ProgramLookup lookup, NativeToAnsi toAnsi)
    : m_lookup(std::move(lookup)), m_toAnsi(std::move(toAnsi))
{
}

long StandInRegistry::openKey(Key root, const std::string &subKey, std::uint32_t, Key *key)
{
    if (root != LocalMachine || !sameName(subKey, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"))
        return FileNotFound;
    *key = ToolKey;
    ++m_openKeys;
    return Success;
}

long StandInRegistry::queryValue(Key key, const std::string &valueName, std::uint32_t *type,
                                 unsigned char *data, std::uint32_t *size)
{
    // All opens share one handle value, so only the count tells whether it is still open: two
    // opens need two closes.
    if (key != ToolKey || m_openKeys == 0)
        return InvalidHandle;
    if (!sameName(valueName, "PATH"))
        return FileNotFound;
    std::optional<std::string> program;
    for (const std::string &name : sysInfoProgramCandidates()) {
        program = m_lookup(name);
        if (program)
            break;
    }
    if (!program)
        return FileNotFound;

    const std::string bytes = m_toAnsi(*program);
    const auto needed = static_cast<std::uint32_t>(bytes.size() + 1); // with its terminator
    if (type)
        *type = RegSzType;
    if (!size)
        return Success;
    // The caller's room is saved before *size is overwritten with the need. "/usr/bin/hardinfo"
    // has 17 bytes and needs 18: with room for 10 the caller gets MoreData, an untouched buffer
    // and 18 in *size, enough to retry with.
    const std::uint32_t room = *size;
    *size = needed;
    if (!data)
        return Success;
    if (room < needed)
        return MoreData;
    std::memcpy(data, bytes.c_str(), needed);
    return Success;
}

long StandInRegistry::closeKey(Key key)
{
    if (key != ToolKey || m_openKeys == 0)
        return InvalidHandle;
    --m_openKeys;
    return Success;
}

} // namespace qqf
