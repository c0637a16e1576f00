#include "friendlistparser.h"

#include "textbox.h"
#include "texts.h"

namespace qqf {
namespace {

// The text after the first `marker`, up to its second occurrence or the end.
// Nothing when the marker is not there.
std::optional<QStringView> betweenFirstAndSecond(QStringView text, QStringView marker)
{
    const qsizetype first = text.indexOf(marker);
    if (first < 0)
        return std::nullopt;
    const QStringView rest = text.sliced(first + marker.size());
    const qsizetype second = rest.indexOf(marker);
    return second < 0 ? rest : rest.first(second);
}

QStringView beforeColumnHeader(QStringView text)
{
    const qsizetype header = text.indexOf(texts::ColumnHeaderMarker);
    return header < 0 ? text : text.first(header);
}

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

} // namespace

QString FriendRecord::recordText() const
{
    return nickname % u'\t' % number;
}

std::optional<QString> CutGroupHeading(QStringView pageText)
{
    const auto afterToolbar = betweenFirstAndSecond(pageText, texts::ListToolbarMarker);
    if (!afterToolbar || afterToolbar->isEmpty())
        return std::nullopt;
    return beforeColumnHeader(*afterToolbar).toString();
}

QString StripListHeader(QString pageText, QStringView groupHeading)
{
    if (!groupHeading.isEmpty())
        pageText.remove(groupHeading.toString());
    pageText.remove(texts::ListHeaderMarker.toString());
    return pageText;
}

std::optional<QString> CutGroupName(QStringView pageText)
{
    const auto afterMarker = betweenFirstAndSecond(pageText, texts::GroupNameMarker);
    if (!afterMarker || afterMarker->isEmpty())
        return std::nullopt;
    const QStringView name = beforeColumnHeader(*afterMarker);
    const qsizetype lastCut = name.lastIndexOf(texts::GroupNameCut);
    return (lastCut < 0 ? name : name.sliced(lastCut + texts::GroupNameCut.size())).toString();
}

std::vector<QStringView> SplitAtMailSuffix(QStringView listText)
{
    std::vector<QStringView> pieces;
    if (listText.isEmpty())
        return pieces;
    qsizetype start = 0;
    for (qsizetype at; (at = listText.indexOf(texts::MailSuffix, start)) >= 0;
         start = at + texts::MailSuffix.size()) {
        pieces.push_back(listText.sliced(start, at - start));
    }
    pieces.push_back(listText.sliced(start));
    return pieces;
}

FriendRecord MakeFriendRecord(QStringView piece)
{
    qsizetype digits = 0;
    while (digits < piece.size() && isAsciiDigit(piece[piece.size() - 1 - digits]))
        ++digits;
    // A number written twice is a friend whose nickname is the number itself:
    // the first half belongs to the nickname.
    if (digits > 0 && digits % 2 == 0) {
        const QStringView number = piece.last(digits);
        const qsizetype half = digits / 2;
        if (number.first(half) == number.last(half))
            digits = half;
    }
    return { piece.first(piece.size() - digits), piece.last(digits) };
}

FriendList ParseFriendList(QString pageText, TextBox &groupHeading, TextBox &groupName)
{
    FriendList list;
    if (auto heading = CutGroupHeading(pageText))
        groupHeading.setText(*heading);
    // The name is cut from the page text as it came, before the header goes.
    if (auto name = CutGroupName(pageText)) {
        groupName.setText(*name);
        list.groupNameCut = true;
    }
    list.listText = StripListHeader(std::move(pageText), groupHeading.text());
    const std::vector<QStringView> pieces = SplitAtMailSuffix(list.listText);
    list.records.reserve(pieces.size());
    for (QStringView piece : pieces)
        list.records.push_back(MakeFriendRecord(piece));
    return list;
}

} // namespace qqf
