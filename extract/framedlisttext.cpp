#include "framedlisttext.h"

#include "extract/texts.h"

#include <QHash>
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
    // No QQ number's address: the row as a whole is its name, and the
    // address it does show (the last word, which holds the "@") stays its
    // address, so that the row is told as one without a QQ number's address,
    // not as one whose address never showed.
    row.name = text.trimmed();
    static const QRegularExpression blank(u"\\s"_s);
    const qsizetype space = row.name.lastIndexOf(blank);
    row.addresses = QStringList { row.name.sliced(space + 1) };
    return row;
}

} // namespace

PageList ReadFramedListText(QStringView text, QStringView mailSuffix)
{
    PageList page;
    QStringView previous;
    bool inRows = false;
    // The panel's entries "name(count)" above the list: the open group's
    // entry states how many friends it has.
    static const QRegularExpression entry(u"^(.*)\\((\\d+)\\)$"_s);
    QHash<QString, int> counts;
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
            if (!previous.isEmpty() && !entry.match(previous).hasMatch())
                page.heading = previous.toString();
        } else if (const QRegularExpressionMatch match = entry.match(line); match.hasMatch()) {
            bool fits = false;
            const int count = match.capturedView(2).toInt(&fits);
            if (fits)
                counts.insert(match.captured(1).trimmed(), count);
        }
        previous = line;
    }
    if (const auto stated = counts.constFind(page.heading);
        !page.heading.isEmpty() && stated != counts.cend())
        page.statedCount = *stated;
    return page;
}

} // namespace qqf
