#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QFile;

namespace qqf {

// One argument of a command-line program as it got it: the text, and on
// systems that pass bytes, the bytes themselves (a file name need not be
// UTF-8).
struct ProgramArgument
{
    QString text;
    QByteArray bytes;
    bool decodes = true; // the bytes are valid UTF-8
};

// The arguments after the program's own name. Linux: the bytes as given, with
// their UTF-8 reading as the text. Windows: the texts the system gave Qt (the
// QCoreApplication must exist).
QList<ProgramArgument> ProgramArguments(int argc, char *argv[]);

// Opens `file` for reading, unbuffered, by the name an argument gives: by its
// bytes where they are not UTF-8, so that such a name still opens. Empty when
// it opened, else the system's reason.
QString OpenArgumentFile(QFile &file, const ProgramArgument &name);

// Whether the program was started with its standard input closed. Ask before
// anything opens a file, which would then take standard input's place.
bool StandardInputClosed();

} // namespace qqf
