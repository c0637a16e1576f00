#pragma once

// Stand-ins for the launcher's platform pieces: a registry held in memory that
// behaves like the real one where the launcher depends on it, and recorders
// for what the launcher starts, probes and says.

#include "platform/win32/sysinforegistry.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace qqf::test {

struct StoredValue
{
    std::uint32_t type = RegSz;
    std::string bytes;
};

class FakeRegistry final : public Registry
{
public:
    // Names are matched without regard to case, as the registry does.
    void setValue(const std::string &keyPath, const std::string &name, StoredValue value)
    {
        m_keys[lower(keyPath)][lower(name)] = std::move(value);
    }
    void addKey(const std::string &keyPath) { m_keys[lower(keyPath)]; }
    // Keys the system refuses to open, as it refuses write access to a standard user.
    void refuse(const std::string &keyPath) { m_refused.insert(lower(keyPath)); }

    long openKey(Key root, const std::string &subKey, std::uint32_t access, Key *key) override
    {
        m_accessMasks.push_back(access);
        m_openedPaths.push_back(subKey);
        if (root != LocalMachine || m_refused.count(lower(subKey)))
            return 5; // ERROR_ACCESS_DENIED
        const auto found = m_keys.find(lower(subKey));
        if (found == m_keys.end())
            return FileNotFound;
        const Key handle = m_nextHandle++;
        m_open[handle] = found->first;
        *key = handle;
        return Success;
    }

    long queryValue(Key key, const std::string &valueName, std::uint32_t *type, unsigned char *data,
                    std::uint32_t *size) override
    {
        m_queriedNames.push_back(valueName);
        const auto open = m_open.find(key);
        if (open == m_open.end())
            return 6; // ERROR_INVALID_HANDLE
        const auto &values = m_keys.at(open->second);
        const auto found = values.find(lower(valueName));
        if (found == values.end())
            return FileNotFound;
        const StoredValue &value = found->second;
        const auto needed = static_cast<std::uint32_t>(value.bytes.size());
        const std::uint32_t room = *size;
        *type = value.type;
        *size = needed;
        if (room < needed)
            return MoreData;
        std::copy(value.bytes.begin(), value.bytes.end(), data);
        return Success;
    }

    long closeKey(Key key) override
    {
        ++m_closeCalls;
        return m_open.erase(key) ? Success : 6;
    }

    std::size_t openKeyCount() const { return m_open.size(); }
    int closeCalls() const { return m_closeCalls; }
    const std::vector<std::uint32_t> &accessMasks() const { return m_accessMasks; }
    const std::vector<std::string> &openedPaths() const { return m_openedPaths; }
    const std::vector<std::string> &queriedNames() const { return m_queriedNames; }

private:
    static std::string lower(std::string text)
    {
        for (char &c : text)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        return text;
    }

    std::map<std::string, std::map<std::string, StoredValue>> m_keys;
    std::set<std::string> m_refused;
    std::map<Key, std::string> m_open;
    Key m_nextHandle = 0x100;
    int m_closeCalls = 0;
    std::vector<std::uint32_t> m_accessMasks;
    std::vector<std::string> m_openedPaths;
    std::vector<std::string> m_queriedNames;
};

// A few characters of code page 936 are enough to see what a cut by bytes does
// to double-byte text; any other byte pair decodes as U+FFFD, ASCII as itself.
class FakeGbkDecoder final : public AnsiDecoder
{
public:
    std::u16string decode(std::string_view bytes) const override
    {
        static const std::map<std::string, char16_t> table {
            { "\xBA\xC3", u'好' }, { "\xD3\xD1", u'友' }, { "\xCF\xB5", u'系' },
            { "\xCD\xB3", u'统' }, { "\xD0\xC5", u'信' }, { "\xCF\xA2", u'息' }
        };
        std::u16string text;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            if (byte < 0x80) {
                text += char16_t(byte);
            } else if (i + 1 < bytes.size()) {
                const auto found = table.find(std::string(bytes.substr(i, 2)));
                text += found == table.end() ? u'\uFFFD' : found->second;
                ++i;
            } else {
                text += u'\uFFFD'; // a lead byte cut off from its trail
            }
        }
        return text;
    }
};

class RecordingLauncher final : public CommandLauncher
{
public:
    // Command lines whose start fails; every other one starts.
    std::set<std::u16string> failing;
    std::vector<std::u16string> started;
    std::vector<std::u16string> attempted;

    bool startCommandLine(const std::u16string &commandLine) override
    {
        attempted.push_back(commandLine);
        // Like the system: nothing to start is a failed start.
        if (commandLine.empty() || failing.count(commandLine))
            return false;
        started.push_back(commandLine);
        return true;
    }
};

class FakeFiles final : public FileProbe
{
public:
    std::set<std::u16string> ordinaryFiles;
    mutable std::vector<std::u16string> probed;

    bool isOrdinaryFile(const std::u16string &path) const override
    {
        probed.push_back(path);
        return ordinaryFiles.count(path) != 0;
    }
};

class RecordingMessages final : public MessageSink
{
public:
    std::vector<std::pair<std::u16string, std::u16string>> shown;

    void showMessage(std::u16string_view text, std::u16string_view caption) override
    {
        shown.emplace_back(text, caption);
    }
};

} // namespace qqf::test
