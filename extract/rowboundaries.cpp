#include "rowboundaries.h"

#include "extract/friendlistparser.h"
#include "extract/listrowfriends.h"

#include <QHash>

#include <deque>

namespace qqf {
namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The digits at the end of a text.
QStringView trailingDigits(QStringView text)
{
    qsizetype digits = 0;
    while (digits < text.size() && isAsciiDigit(text[text.size() - 1 - digits]))
        ++digits;
    return text.last(digits);
}

struct DrawnRow
{
    QString text; // nickname and number, as the copied text runs them together
    qsizetype numberDigits = 0;
};

} // namespace

void TakeNumbersFromRows(FriendRecords &records, const QList<PageListRow> &rows,
                         QStringView mailSuffix)
{
    // Only a nickname that ends in a digit can run into its number. The rows
    // are found by the digits their text ends in, which a record's piece
    // ends in too.
    QHash<QString, std::deque<DrawnRow>> drawn;
    for (const RowFriend &row : FriendsOfRows(rows, mailSuffix).friends) {
        if (row.nickname.isEmpty() || !isAsciiDigit(row.nickname.back()))
            continue;
        DrawnRow entry { row.nickname + row.number, row.number.size() };
        drawn[trailingDigits(entry.text).toString()].push_back(std::move(entry));
    }
    if (drawn.isEmpty())
        return;
    for (size_t i = 0; i < records.size(); ++i) {
        const QStringView piece = records.piece(i);
        const auto found = drawn.find(trailingDigits(piece).toString());
        if (found == drawn.end())
            continue;
        std::deque<DrawnRow> &candidates = *found;
        for (auto row = candidates.begin(); row != candidates.end(); ++row) {
            if (!piece.endsWith(row->text))
                continue;
            records.setNumberLength(i, row->numberDigits);
            candidates.erase(row);
            break;
        }
    }
}

} // namespace qqf
