/*
 * Replaces a file in two steps: the source's data is flushed to disk, then the source is moved
 * over the target. That order keeps the target's name from pointing at data not yet written.
 */
#include "platform/filereplace.h"

#include <QFile>

#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace qqf {

namespace {

QString lastErrorText()
{
    // Fetched first, because later calls may overwrite it.
    const DWORD error = GetLastError();
    wchar_t *text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                           | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    // Without a system text the bare number is shown, such as "5".
    QString result = text ? QString::fromWCharArray(text).trimmed() : QString::number(error);
    LocalFree(text);
    return result;
}

} // namespace

bool ReplaceFileWith(const QString &source, const QString &target, QString *errorText)
{
    {
        // This scope closes the source before the move, which an open handle could block.
        // FlushFileBuffers needs write access, and ReadWrite gives it without emptying the file as
        // WriteOnly would.
        QFile file(source);
        if (!file.open(QIODevice::ReadWrite)) {
            if (errorText)
                *errorText = file.errorString();
            return false;
        }
        const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
        if (!FlushFileBuffers(handle)) {
            if (errorText)
                *errorText = lastErrorText();
            return false;
        }
    }
    const std::wstring from = source.toStdWString();
    const std::wstring to = target.toStdWString();
    if (!MoveFileExW(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        if (errorText)
            *errorText = lastErrorText();
        return false;
    }
    return true;
}

QString SyncToDisk(int handle)
{
    // An empty result means success.
    if (::_commit(handle) == 0)
        return {};
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace qqf
