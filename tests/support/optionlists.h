#pragma once

#include <QString>
#include <QStringList>

// The options a program documents, each by its heading as --help shows it
// ("-h, --help", "--out FOLDER"), read from its --help and from its man page,
// so that a test can hold the two against each other.
namespace qqf::test {

// The entries of the section that starts with the line "选项：", up to the next
// empty line: each line that starts with spaces and a dash, up to the first
// two spaces after it.
QStringList HelpOptions(const QString &help);

// The tags of the .TP entries under ".SH OPTIONS" that start with a dash, with
// roff's fonts, quotes and escapes taken out: ".BI \-\-out " FOLDER"" is
// "--out FOLDER".
QStringList ManPageOptions(const QString &roff);

} // namespace qqf::test
