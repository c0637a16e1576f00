/*
 * Gives the Win32 tests temporary folders, registry keys, environment variables and copies of the
 * mark program, and cleans up after them. The folder, key and variable classes set up in their
 * constructor and remove in their destructor, so a test that fails half-way still tidies up. Setup
 * that can't be done throws, while cleanup ignores errors. A test copies the mark program, has it
 * started, then waits for the mark file that the copy leaves beside itself.
 */
#include "win32testsupport.h"

#include <gtest/gtest.h>

#include <tlhelp32.h>

#include <atomic>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace qqf::test {
namespace {

// Empties the folder depth first, as Windows removes only empty folders. A path that doesn't exist
// is no error: the search finds nothing and the last call fails quietly.
void removeTree(const std::wstring &path)
{
    WIN32_FIND_DATAW found {};
    HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            // Following these two entries would recurse into the folder itself or climb to its
            // parent.
            if (name == L"." || name == L"..")
                continue;
            const std::wstring child = path + L"\\" + name;
            // A read-only file can't be deleted, so attributes set by a test are cleared first.
            SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                removeTree(child);
            else
                DeleteFileW(child.c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(path.c_str());
}

std::wstring markPath(const std::wstring &programPath)
{
    return programPath + L".mark";
}

} // namespace

bool runningUnderWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    // Wine's ntdll exports this function and that of Windows does not, so its presence tells the
    // two apart.
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::wstring programFolder()
{
    wchar_t path[MAX_PATH * 2] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH * 2);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L'\\'));
}

TempFolder::TempFolder()
{
    // Process id and counter together keep folders apart, both between test programs running at
    // once and within one of them, e.g. `qqf-test-4120-1`, then `qqf-test-4120-2`.
    static std::atomic<int> counter { 0 };
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    std::wstring base(temp);
    if (!base.empty() && base.back() == L'\\')
        base.pop_back();
    m_path = base + L"\\qqf-test-" + std::to_wstring(GetCurrentProcessId()) + L"-"
            + std::to_wstring(++counter);
    // Process ids are reused, so a run that was cut short may have left a folder of this name.
    removeTree(m_path);
    if (!CreateDirectoryW(m_path.c_str(), nullptr))
        throw std::runtime_error("cannot create the test folder");
}

TempFolder::~TempFolder()
{
    removeTree(m_path);
}

// Creates one level per round, since `CreateDirectoryW` doesn't make missing parents: `a\b` makes
// `a`, then `a\b`. Its result is ignored because a level may exist already. The last part has no
// separator after it, and `substr` then takes all that is left.
std::wstring TempFolder::makeFolder(const std::wstring &relative) const
{
    std::wstring path = m_path;
    std::size_t start = 0;
    while (start <= relative.size()) {
        const std::size_t end = relative.find(L'\\', start);
        path += L"\\" + relative.substr(start, end - start);
        CreateDirectoryW(path.c_str(), nullptr);
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    return path;
}

void copyMarkProgram(const std::wstring &target)
{
    // The mark program has to lie beside the test program under this name. An existing target is
    // overwritten.
    const std::wstring source = programFolder() + L"\\qqf_mark.exe";
    if (!CopyFileW(source.c_str(), target.c_str(), FALSE))
        throw std::runtime_error("cannot copy the mark program");
}

bool markExists(const std::wstring &programPath)
{
    return GetFileAttributesW(markPath(programPath).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Looks before it checks the time, so even a timeout of zero gets one look. The mark program
// renames its finished file into place, so a mark that exists can be read whole. The mark is left
// there: a second wait for the same program returns at once unless the test deletes it.
std::optional<std::string> waitForMark(const std::wstring &programPath,
                                       std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!markExists(programPath)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    HANDLE file = CreateFileW(markPath(programPath).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    char buffer[256];
    DWORD read = 0;
    ReadFile(file, buffer, sizeof buffer, &read, nullptr);
    CloseHandle(file);
    return std::string(buffer, read);
}

std::set<DWORD> processesNamed(const std::wstring &exeName)
{
    std::set<DWORD> ids;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return ids;
    PROCESSENTRY32W entry {};
    // The first call fails unless the structure's size is filled in.
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        std::wstring name = entry.szExeFile;
        // Keeps the part after the last backslash. Without one, `npos + 1` wraps to 0 and the name
        // stays whole.
        name = name.substr(name.find_last_of(L'\\') + 1);
        if (CompareStringOrdinal(name.c_str(), -1, exeName.c_str(), -1, TRUE) == CSTR_EQUAL)
            ids.insert(entry.th32ProcessID);
    }
    CloseHandle(snapshot);
    return ids;
}

// Ends processes of this name that aren't in `before`, whoever started them, so `before` must be
// taken right ahead of the start.
void endProcessesStartedSince(const std::wstring &exeName, const std::set<DWORD> &before)
{
    for (const DWORD id : processesNamed(exeName)) {
        if (before.count(id))
            continue;
        if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id)) {
            TerminateProcess(process, 0);
            // Termination is not finished when the call returns. The wait, five seconds at most,
            // lets the process release its files before the test's folder is deleted.
            WaitForSingleObject(process, 5000);
            CloseHandle(process);
        }
    }
}

ScopedEnvironment::ScopedEnvironment(std::wstring name, const std::wstring &value)
    : m_name(std::move(name))
{
    SetEnvironmentVariableW(m_name.c_str(), value.c_str());
}

ScopedEnvironment::~ScopedEnvironment()
{
    // Removes the variable and doesn't bring back an earlier value, so the name must be one that
    // nothing else uses.
    SetEnvironmentVariableW(m_name.c_str(), nullptr);
}

// Deletes what an earlier run left, then creates the key anew, so it starts without values. All
// below `path` is lost, here and in the destructor.
TestKey::TestKey(HKEY root, std::wstring path) : m_root(root), m_path(std::move(path))
{
    RegDeleteTreeW(m_root, m_path.c_str());
    if (RegCreateKeyExW(m_root, m_path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_key,
                        nullptr)
        != ERROR_SUCCESS)
        throw std::runtime_error("cannot create the test key");
}

TestKey::~TestKey()
{
    RegCloseKey(m_key);
    RegDeleteTreeW(m_root, m_path.c_str());
}

// Stores the bytes as given, with no terminator added, so a test can write strings that are
// unterminated or have no data.
void TestKey::setRaw(const std::wstring &name, DWORD type, const std::string &bytes) const
{
    const LONG result = RegSetValueExW(m_key, name.c_str(), 0, type,
                                       reinterpret_cast<const BYTE *>(bytes.data()),
                                       DWORD(bytes.size()));
    if (result != ERROR_SUCCESS)
        throw std::runtime_error("cannot store a test value");
}

void TestKey::setString(const std::wstring &name, DWORD type, const std::wstring &text,
                        bool withTerminator) const
{
    const std::size_t units = text.size() + (withTerminator ? 1 : 0);
    // The length is in bytes, two per UTF-16 unit; the optional last unit is the null that
    // `c_str()` guarantees.
    setRaw(name, type, std::string(reinterpret_cast<const char *>(text.c_str()), units * 2));
}

std::string toAnsi(const std::wstring &text)
{
    // `WideCharToMultiByte` treats a length of zero as an error, so empty text is answered here.
    if (text.empty())
        return {};
    // The first call measures and the second converts. As the length is passed explicitly, no
    // terminator is counted or written into the string.
    const int needed = WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string bytes(std::size_t(needed), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()), bytes.data(), needed, nullptr,
                        nullptr);
    return bytes;
}

} // namespace qqf::test
