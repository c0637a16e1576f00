#include "platform/programarguments.h"

#include <QCoreApplication>
#include <QFile>

#include <windows.h>

namespace qqf {

// Windows passes the command line as UTF-16 text, which Qt reads whole:
// every argument decodes.
QList<ProgramArgument> ProgramArguments(int, char *[])
{
    QList<ProgramArgument> arguments;
    const QStringList texts = QCoreApplication::arguments();
    for (qsizetype i = 1; i < texts.size(); ++i)
        arguments.append({ texts[i], {}, true });
    return arguments;
}

QString OpenArgumentFile(QFile &file, const ProgramArgument &name)
{
    file.setFileName(name.text);
    return file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ? QString() : file.errorString();
}

bool StandardInputClosed()
{
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    return input == nullptr || input == INVALID_HANDLE_VALUE;
}

} // namespace qqf
