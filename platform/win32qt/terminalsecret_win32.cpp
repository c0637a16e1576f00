#include "platform/terminalsecret.h"

#include <cstdio>
#include <windows.h>

namespace qqf {

std::optional<QString> ReadSecretFromTerminal(const QString &prompt)
{
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (input == INVALID_HANDLE_VALUE || !GetConsoleMode(input, &mode))
        return std::nullopt;
    const std::wstring shown = prompt.toStdWString();
    std::fputws(shown.c_str(), stderr);
    std::fflush(stderr);
    SetConsoleMode(input, mode & ~DWORD(ENABLE_ECHO_INPUT));
    QString secret;
    bool ended = true;
    for (wchar_t c;;) {
        DWORD got = 0;
        if (!ReadConsoleW(input, &c, 1, &got, nullptr) || got == 0)
            break;
        if (c == L'\n') {
            ended = false;
            break;
        }
        if (c != L'\r')
            secret.append(QChar(c));
        ended = false;
    }
    SetConsoleMode(input, mode);
    std::fputws(L"\n", stderr);
    if (ended && secret.isEmpty())
        return std::nullopt;
    return secret;
}

} // namespace qqf
