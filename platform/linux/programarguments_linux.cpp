/*
 * Keeps each argument's raw bytes beside its UTF-8 reading, so that OpenArgumentFile can open by
 * text when the reading is exact and by bytes when it is not.
 */
#include "platform/programarguments.h"

#include <QFile>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace qqf {

QList<ProgramArgument> ProgramArguments(int argc, char *argv[])
{
    QList<ProgramArgument> arguments;
    for (int i = 1; i < argc; ++i) {
        // A fresh decoder for each argument, since hasError() would otherwise carry one bad name
        // over to the next.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        ProgramArgument argument;
        argument.bytes = QByteArray(argv[i]);
        argument.text = utf8.decode(argument.bytes);
        argument.decodes = !utf8.hasError();
        arguments.append(argument);
    }
    return arguments;
}

QString OpenArgumentFile(QFile &file, const ProgramArgument &name)
{
    if (name.decodes) {
        file.setFileName(name.text);
        return file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ? QString()
                                                                      : file.errorString();
    }
    // QFile would encode the text, in which the bytes that are no UTF-8 became
    // U+FFFD: another name.
    const int fd = ::open(name.bytes.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    // With AutoCloseHandle the QFile owns the descriptor once open; when open fails it is still
    // ours to close.
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return file.errorString();
    }
    return {};
}

bool StandardInputClosed()
{
    // F_GETFD only reads the descriptor's flags, so asking consumes no input; EBADF means that
    // descriptor 0 is not open.
    return ::fcntl(0, F_GETFD) < 0 && errno == EBADF;
}

} // namespace qqf
