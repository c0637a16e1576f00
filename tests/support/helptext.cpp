#include "tests/support/helptext.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace qqf::test {
namespace {

// The arguments of a roff request line: split at spaces, a quoted one whole.
QStringList requestArguments(QStringView line)
{
    QStringList arguments;
    QString current;
    bool quoted = false;
    bool inArgument = false;
    for (QChar c : line) {
        if (c == u'"') {
            quoted = !quoted;
            // A quote alone starts an argument, so that "" counts as an empty one.
            inArgument = true;
        } else if (c == u' ' && !quoted) {
            if (inArgument)
                arguments.append(current);
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        arguments.append(current);
    return arguments;
}

QString withoutEscapes(QString text)
{
    static const QRegularExpression fonts(u"\\\\f[BIRP]"_s);
    // \e goes last: the backslash it leaves could otherwise form a new escape with what follows,
    // as \e- would end up as a plain dash.
    return text.remove(fonts).remove(u"\\&"_s).replace(u"\\-"_s, u"-"_s).replace(u"\\e"_s, u"\\"_s);
}

// A tag line as it reads: ".BR a b" alternates fonts with nothing between the
// words, ".B a b" keeps the spaces.
QString tagText(const QString &line)
{
    if (!line.startsWith(u'.'))
        return withoutEscapes(line);
    // The line starts with a dot, so there is at least one argument for takeFirst() to take.
    QStringList arguments = requestArguments(line);
    const QString request = arguments.takeFirst();
    // Dot included, .BI has three characters and .B has two. For .BI the arguments are joined with
    // nothing, and a space in the result comes from inside a quoted argument.
    const bool alternating = request.size() == 3;
    return withoutEscapes(arguments.join(alternating ? QString() : u" "_s));
}

} // namespace

QStringList helpOptions(const QString &help)
{
    QStringList options;
    static const QRegularExpression entry(u"^ +(-\\S.*?)( {2,}|$)"_s);
    bool inOptions = false;
    for (const QString &line : help.split(u'\n')) {
        if (line == u"选项：") {
            inOptions = true;
        } else if (line.isEmpty()) {
            inOptions = false;
        } else if (inOptions) {
            const QRegularExpressionMatch match = entry.match(line);
            if (match.hasMatch())
                options.append(match.captured(1));
        }
    }
    return options;
}

QStringList manPageOptions(const QString &roff)
{
    QStringList options;
    bool inOptions = false;
    bool tagNext = false;
    for (const QString &line : roff.split(u'\n')) {
        if (line.startsWith(u".SH ")) {
            inOptions = line == u".SH OPTIONS";
        } else if (inOptions && line == u".TP") {
            tagNext = true;
        } else if (tagNext) {
            tagNext = false;
            const QString tag = tagText(line);
            if (tag.startsWith(u'-'))
                options.append(tag);
        }
    }
    return options;
}

qsizetype terminalColumns(QStringView line)
{
    qsizetype columns = 0;
    for (QChar c : line)
        columns += c.unicode() >= 0x1100 ? 2 : 1;
    return columns;
}

} // namespace qqf::test
