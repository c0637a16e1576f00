#pragma once

#include "extract/saveformat.h"
#include "platform/programarguments.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The command line of qqfriends-extract: its options, their help and the
// exit statuses, each in one table.
namespace qqf::cli {

inline constexpr QStringView ProgramName = u"qqfriends-extract";

// With several inputs the worst of them counts: BadInput over NotWritten.
enum ExitStatus { Written = 0, NotWritten = 1, BadInput = 2 };

// One argument as the program got it (see platform/programarguments.h).
using Argument = ProgramArgument;

struct CommandLine
{
    enum class Action { Extract, Help, Version };
    Action action = Action::Extract;
    QList<Argument> inputs; // file names, or "-" (once) for standard input
    std::optional<Argument> outFolder;
    SaveFormat format = SaveFormat::Xls;
    // The one file that holds every input's group (workbook or contacts).
    std::optional<Argument> oneFile;
    // --carddav: the contacts of a CardDAV server instead of page texts.
    bool carddav = false;
    QString carddavServer; // the server's address; the default one when empty
    QString carddavUser;
    QString error; // what is wrong with the command line; empty when nothing
};

// The arguments after the program's name.
CommandLine ParseCommandLine(const QList<Argument> &arguments);

// Usage, options and exit statuses, for --help.
QString HelpText();
// The line --version prints.
QString VersionText();
// The one file's name: NAME, with the format's extension unless NAME has it.
QString OneFileName(const QString &name, SaveFormat format);
// One line that points to --help, after a usage error.
QString UsageHint();
// An error message as the program prints it: its name first.
QString ErrorText(QStringView message);

} // namespace qqf::cli
