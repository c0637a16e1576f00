#pragma once

#include "extract/saveformat.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The command line of qqfriends-extract: its options, their help and the
// exit statuses, each in one table.
namespace qqf::cli {

inline constexpr QStringView ProgramName = u"qqfriends-extract";

enum ExitStatus { Written = 0, NotWritten = 1, BadInput = 2 };

// One argument as the program got it: the text, and on systems that pass
// bytes, the bytes themselves (a file name need not be UTF-8).
struct Argument
{
    QString text;
    QByteArray bytes;
    bool decodes = true; // the bytes are valid UTF-8
};

struct CommandLine
{
    enum class Action { Extract, Help, Version };
    Action action = Action::Extract;
    Argument input; // a file name, or "-" for standard input
    std::optional<Argument> outFolder;
    SaveFormat format = SaveFormat::Xls;
    QString error; // what is wrong with the command line; empty when nothing
};

// The arguments after the program's name.
CommandLine ParseCommandLine(const QList<Argument> &arguments);

// Usage, options and exit statuses, for --help.
QString HelpText();
// The line --version prints.
QString VersionText();
// One line that points to --help, after a usage error.
QString UsageHint();
// An error message as the program prints it: its name first.
QString ErrorText(QStringView message);

} // namespace qqf::cli
