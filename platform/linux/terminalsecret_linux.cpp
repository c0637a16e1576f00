#include "platform/terminalsecret.h"

#include <QByteArray>

#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace qqf {

std::optional<QString> ReadSecretFromTerminal(const QString &prompt)
{
    if (!isatty(STDIN_FILENO))
        return std::nullopt;
    const QByteArray text = prompt.toLocal8Bit();
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);

    termios before {};
    const bool canHide = tcgetattr(STDIN_FILENO, &before) == 0;
    if (canHide) {
        termios hidden = before;
        hidden.c_lflag &= ~tcflag_t(ECHO);
        hidden.c_lflag |= ECHONL;
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
    }
    QByteArray line;
    bool ended = false;
    for (char c;;) {
        const ssize_t got = read(STDIN_FILENO, &c, 1);
        if (got <= 0) {
            ended = line.isEmpty();
            break;
        }
        if (c == '\n')
            break;
        line.append(c);
    }
    if (canHide)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &before);
    if (line.endsWith('\r'))
        line.chop(1);
    const QString secret = QString::fromLocal8Bit(line);
    line.fill('\0');
    if (ended)
        return std::nullopt;
    return secret;
}

} // namespace qqf
