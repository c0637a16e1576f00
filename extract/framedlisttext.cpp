#include "framedlisttext.h"

#include "extract/texts.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace qqf {
namespace {

// The column headers; the arrow of the column the list is not sorted by is
// hidden, and hidden text is not copied.
bool isColumnHeaders(QStringView line)
{
    static const QRegularExpression headers(texts::extract::ColumnHeadersPattern.toString());
    return headers.match(line).hasMatch();
}

bool isAllEntry(QStringView line)
{
    static const QRegularExpression all(texts::extract::AllEntryPattern.toString());
    return all.match(line).hasMatch();
}

PageListRow rowOf(QStringView line, QStringView mailSuffix)
{
    static const QRegularExpression more(u"\\s*\\(\\d+\\)$"_s);
    QString text = line.toString();
    text.remove(more);
    PageListRow row;
    if (text.endsWith(mailSuffix, Qt::CaseInsensitive)) {
        qsizetype start = text.size() - mailSuffix.size();
        while (start > 0 && text.at(start - 1).isDigit() && text.at(start - 1).unicode() < 128)
            --start;
        if (start < text.size() - mailSuffix.size()) {
            row.name = text.first(start).trimmed();
            row.addresses = QStringList { text.sliced(start) };
            return row;
        }
    }
    // No QQ number's address: the row as a whole, as its name.
    row.name = text.trimmed();
    return row;
}

} // namespace

PageList ReadFramedListText(QStringView text, QStringView mailSuffix)
{
    PageList page;
    QStringView previous;
    bool inRows = false;
    for (QStringView line : text.tokenize(u'\n')) {
        line = line.trimmed(); // and the CR of a CR LF
        if (line.isEmpty())
            continue;
        if (inRows) {
            if (!line.contains(u'@'))
                break;
            page.rows.append(rowOf(line, mailSuffix));
            continue;
        }
        if (isAllEntry(line))
            page.groupPanel = true;
        if (isColumnHeaders(line)) {
            inRows = true;
            // The list's heading stands right above its columns; a panel
            // entry "name(count)" is none.
            static const QRegularExpression entry(u"\\(\\d+\\)$"_s);
            if (!previous.isEmpty() && !entry.match(previous).hasMatch())
                page.heading = previous.toString();
        }
        previous = line;
    }
    return page;
}

} // namespace qqf
