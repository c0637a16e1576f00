#pragma once

// The launcher's platform pieces on the real Win32 calls, with a message
// sink that records instead of showing a box.

#include "platform/win32/ansiconverter.h"
#include "platform/win32/fileprobe.h"
#include "platform/win32/processstart.h"
#include "platform/win32/sysinforegistry.h"

#include <vector>

namespace qqf::test {

class SystemAnsiDecoder final : public AnsiDecoder
{
public:
    std::u16string decode(std::string_view bytes) const override
    {
        return m_converter.decode(bytes);
    }

private:
    // Made once with the decoder for the system's ANSI code page, so what it decodes depends on
    // the machine's settings.
    win32::AnsiConverter m_converter = win32::AnsiConverter::system();
};

class Win32Launcher final : public CommandLauncher
{
public:
    bool startCommandLine(const std::u16string &commandLine) override
    {
        return win32::StartCommandLine(commandLine);
    }
};

class Win32Files final : public FileProbe
{
public:
    bool isOrdinaryFile(const std::u16string &path) const override
    {
        return win32::IsOrdinaryFile(path);
    }
};

// The two lists grow together: entry n of each belongs to the same message. The views are copied
// into strings, as the caller's text may be gone by the time the test looks.
class MessageRecorder final : public MessageSink
{
public:
    std::vector<std::u16string> texts;
    std::vector<std::u16string> captions;
    void showMessage(std::u16string_view text, std::u16string_view caption) override
    {
        texts.emplace_back(text);
        captions.emplace_back(caption);
    }
};

// Counts the opened keys the launcher has not closed.
class CountingRegistry final : public Registry
{
public:
    // Keeps a reference, so the inner registry must outlive this one.
    explicit CountingRegistry(Registry &inner) : m_inner(inner) { }
    long openKey(Key root, const std::string &subKey, std::uint32_t access, Key *key) override
    {
        // A failed open hands out no key and a failed close releases none, so neither moves the
        // count. Zero at the end means each successful open was matched by a close.
        const long result = m_inner.openKey(root, subKey, access, key);
        if (result == Success)
            ++m_open;
        return result;
    }
    long queryValue(Key key, const std::string &name, std::uint32_t *type, unsigned char *data,
                    std::uint32_t *size) override
    {
        return m_inner.queryValue(key, name, type, data, size);
    }
    long closeKey(Key key) override
    {
        const long result = m_inner.closeKey(key);
        if (result == Success)
            --m_open;
        return result;
    }
    int openKeys() const { return m_open; }

private:
    Registry &m_inner;
    int m_open = 0;
};

// Copies unit by unit. That is exact on Windows, where `wchar_t` has 16 bits, and surrogate pairs
// pass through unchanged.
inline std::u16string u16(const std::wstring &text)
{
    return std::u16string(text.begin(), text.end());
}

} // namespace qqf::test
