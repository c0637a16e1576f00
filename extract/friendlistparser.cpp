#include "friendlistparser.h"

#include "textbox.h"
#include "texts.h"

#include "memoryhint.h"

#include <cstring>

namespace qqf {
namespace {

// An exact search for a short marker in a long text. Qt's general search
// hashes or skips character by character; here a vectorised scan looks for
// one character of the marker, the one least likely in ordinary text (the
// highest code unit), and only its hits are compared in full. Long needles
// (a heading that runs to the end of the page) go to Qt's own search.
class Finder
{
public:
    explicit Finder(QStringView needle) : m_needle(needle)
    {
        for (qsizetype i = 1; i < needle.size(); ++i) {
            if (needle[i] > needle[m_anchor])
                m_anchor = i;
        }
    }

    // The first occurrence at or after `from`, or -1.
    qsizetype indexIn(QStringView text, qsizetype from) const
    {
        if (m_needle.isEmpty() || m_needle.size() > ShortNeedle)
            return text.indexOf(m_needle, from);
        const qsizetype lastStart = text.size() - m_needle.size();
        const QChar anchor = m_needle[m_anchor];
        for (qsizetype at = from + m_anchor; from <= lastStart; at = from + m_anchor) {
            at = text.indexOf(anchor, at);
            if (at < 0 || at - m_anchor > lastStart)
                return -1;
            const qsizetype start = at - m_anchor;
            if (std::memcmp(text.data() + start, m_needle.data(), m_needle.size() * sizeof(QChar)) == 0)
                return start;
            from = start + 1;
        }
        return -1;
    }

private:
    static constexpr qsizetype ShortNeedle = 64;
    QStringView m_needle;
    qsizetype m_anchor = 0;
};

// The text after the first `marker`, up to its second occurrence or the end.
// Nothing when the marker is not there.
std::optional<QStringView> betweenFirstAndSecond(QStringView text, QStringView marker)
{
    const Finder finder(marker);
    const qsizetype first = finder.indexIn(text, 0);
    if (first < 0)
        return std::nullopt;
    const QStringView rest = text.sliced(first + marker.size());
    const qsizetype second = finder.indexIn(rest, 0);
    return second < 0 ? rest : rest.first(second);
}

// Copies `text` to `out` without any occurrence of `needle`, scanning from
// the left; `out` may be text's own buffer. Gives the length written.
qsizetype copyWithout(QStringView text, QStringView needle, QChar *out)
{
    const Finder finder(needle);
    qsizetype written = 0;
    qsizetype from = 0;
    for (qsizetype at; (at = finder.indexIn(text, from)) >= 0; from = at + needle.size()) {
        std::memmove(out + written, text.data() + from, (at - from) * sizeof(QChar));
        written += at - from;
    }
    std::memmove(out + written, text.data() + from, (text.size() - from) * sizeof(QChar));
    return written + text.size() - from;
}

// The list text: the page text without the heading and then without the list
// header. Shares the page text when there is nothing to remove.
QString stripListHeader(const QString &pageText, QStringView groupHeading)
{
    const bool headingFound = !groupHeading.isEmpty() && Finder(groupHeading).indexIn(pageText, 0) >= 0;
    // Without a heading removed, no list header can form where none was.
    if (!headingFound && Finder(texts::ListHeaderMarker).indexIn(pageText, 0) < 0)
        return pageText;
    QString listText(pageText.size(), Qt::Uninitialized);
    PreferHugePages(listText.data(), size_t(listText.size()) * sizeof(QChar));
    qsizetype size = pageText.size();
    if (headingFound)
        size = copyWithout(pageText, groupHeading, listText.data());
    else
        std::memcpy(listText.data(), pageText.constData(), size * sizeof(QChar));
    size = copyWithout(QStringView(listText).first(size), texts::ListHeaderMarker, listText.data());
    listText.resize(size);
    return listText;
}

// Calls `piece` for every piece of the list text between the mail suffixes.
template<typename Sink>
void forEachPiece(QStringView listText, Sink &&piece)
{
    if (listText.isEmpty())
        return;
    const Finder suffix(texts::MailSuffix);
    qsizetype start = 0;
    for (qsizetype at; (at = suffix.indexIn(listText, start)) >= 0; start = at + texts::MailSuffix.size())
        piece(listText.sliced(start, at - start));
    piece(listText.sliced(start));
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
    return stripListHeader(pageText, groupHeading);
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
    forEachPiece(listText, [&pieces](QStringView piece) { pieces.push_back(piece); });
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
    list.listText = stripListHeader(pageText, groupHeading.text());
    pageText = QString();
    // Counted first, so the records are allocated once, at their final size.
    size_t count = 0;
    forEachPiece(list.listText, [&count](QStringView) { ++count; });
    list.records.reserve(count);
    PreferHugePages(list.records.data(), count * sizeof(FriendRecord));
    forEachPiece(list.listText,
                 [&list](QStringView piece) { list.records.push_back(MakeFriendRecord(piece)); });
    return list;
}

} // namespace qqf
