/*
 * Puts a source file in the target's place in two steps: flush its data to disk, then rename it
 * over the target. In the reverse order a crash could leave the target's name on data not yet
 * written. Both platform versions return false at the first step that fails, with the message in
 * errorText unless that is null.
 */
#include "filereplace.h"

#include <QFile>

#ifdef Q_OS_WIN
#include <io.h>
#include <string>
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#endif

namespace qqf {

#ifdef Q_OS_WIN

namespace {

QString lastErrorText()
{
    const DWORD error = GetLastError();
    wchar_t *text = nullptr;
    // The system allocates the text and stores its address in the pointer, hence the cast;
    // LocalFree releases it. Without a text the error number is returned.
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                           | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    QString result = text ? QString::fromWCharArray(text).trimmed() : QString::number(error);
    LocalFree(text);
    return result;
}

} // namespace

bool ReplaceFileWith(const QString &source, const QString &target, QString *errorText)
{
    {
        QFile file(source);
        // FlushFileBuffers needs write access, though nothing is written here. The inner scope
        // closes the file before the move, which an open handle could block.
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
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        if (errorText)
            *errorText = lastErrorText();
        return false;
    }
    return true;
}

#else

bool ReplaceFileWith(const QString &source, const QString &target, QString *errorText)
{
    {
        QFile file(source);
        if (!file.open(QIODevice::ReadOnly)) {
            if (errorText)
                *errorText = file.errorString();
            return false;
        }
        if (::fsync(file.handle()) != 0) {
            if (errorText)
                *errorText = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
    }
    // rename replaces an existing target in one step, but fails across file systems.
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0) {
        if (errorText)
            *errorText = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}

#endif

} // namespace qqf
