#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// A program's --help and its man page, read as a test compares them.
namespace qqf::test {

// The options a program documents, each by its heading as --help shows it
// ("-h, --help", "--out FOLDER").

// From --help: the entries of the section that starts with the line "选项：",
// up to the next empty line; each line that starts with spaces and a dash, up
// to the first two spaces after it.
QStringList helpOptions(const QString &help);

// From a man page: the tags of the .TP entries under ".SH OPTIONS" that start with a dash, with
// roff's fonts, quotes and escapes taken out: ".BI \-\-out " FOLDER"" is
// "--out FOLDER".
QStringList manPageOptions(const QString &roff);

// The columns a line takes in a terminal, a Chinese character two.
qsizetype terminalColumns(QStringView line);

} // namespace qqf::test
