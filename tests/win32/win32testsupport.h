#pragma once

// Helpers of the tests that run on Windows (under Wine in the cross build):
// a throwaway folder, copies of the mark program, registry keys of their own.

#include <windows.h>

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qqf::test {

// True when the process runs under Wine rather than Windows.
bool runningUnderWine();

// The folder that holds this test program, without a trailing backslash.
std::wstring programFolder();

// A fresh folder below the temporary folder, removed with everything in it.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::wstring &path() const { return m_path; }
    // Creates a subfolder (and its parents) and gives its full path.
    std::wstring makeFolder(const std::wstring &relative) const;

private:
    std::wstring m_path;
};

// Copies the mark program to `target` (a full path).
void copyMarkProgram(const std::wstring &target);
// Waits a bounded time for the mark file of the program at `programPath` and
// gives its text; no value when none came.
std::optional<std::string>
waitForMark(const std::wstring &programPath,
            std::chrono::milliseconds timeout = std::chrono::seconds(15));
bool markExists(const std::wstring &programPath);

// The ids of the running processes whose program file has this name
// (case-insensitive, without folder).
std::set<DWORD> processesNamed(const std::wstring &exeName);
// Ends the processes of that name that are not in `before`: programs a test
// started for real and does not want left behind.
void endProcessesStartedSince(const std::wstring &exeName, const std::set<DWORD> &before);

// Sets an environment variable of this process for the lifetime of the object.
class ScopedEnvironment
{
public:
    ScopedEnvironment(std::wstring name, const std::wstring &value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

private:
    std::wstring m_name;
};

// A registry key of the tests' own, removed with its values and subkeys.
class TestKey
{
public:
    TestKey(HKEY root, std::wstring path);
    ~TestKey();
    TestKey(const TestKey &) = delete;
    TestKey &operator=(const TestKey &) = delete;

    // Stores raw data: the bytes given, nothing added.
    void setRaw(const std::wstring &name, DWORD type, const std::string &bytes) const;
    // Stores a string as UTF-16, with or without its terminating zero.
    void setString(const std::wstring &name, DWORD type, const std::wstring &text,
                   bool withTerminator = true) const;
    const std::wstring &path() const { return m_path; }

private:
    HKEY m_root;
    std::wstring m_path;
    HKEY m_key = nullptr;
};

// Bytes of the system's ANSI code page for a wide text.
std::string toAnsi(const std::wstring &text);

} // namespace qqf::test
