#include "friendlistparser.h"

#include "extract/texts.h"

#include "platform/memoryhint.h"

#include <cstring>

namespace qqf {
namespace {

// The two-way string matching of Crochemore and Perrin: the needle is cut at
// a critical factorisation, its right part is compared from the left and its
// left part from the right, and a mismatch shifts by the part already matched
// or by the needle's period. At most 2n comparisons for a text of n, and no
// memory beyond a few numbers, however long the needle (a heading may run to
// the end of the page).
class TwoWaySearch
{
public:
    explicit TwoWaySearch(QStringView needle) : m_needle(needle)
    {
        const char16_t *n = needle.utf16();
        const qsizetype l = needle.size();
        if (l == 0)
            return;
        qsizetype period = 0;
        const qsizetype less = maximalSuffix(n, l, false, period);
        qsizetype otherPeriod = 0;
        const qsizetype greater = maximalSuffix(n, l, true, otherPeriod);
        if (greater > less) {
            m_split = greater;
            m_period = otherPeriod;
        } else {
            m_split = less;
            m_period = period;
        }
        // Is the needle periodic around the split? Then a full match shifts by
        // the period and remembers what it has matched.
        if (std::memcmp(n, n + m_period, size_t(m_split + 1) * sizeof(char16_t)) == 0) {
            m_periodic = true;
        } else {
            m_periodic = false;
            m_period = qMax(m_split + 1, l - m_split - 1) + 1;
        }
    }

    qsizetype indexIn(QStringView text, qsizetype from) const
    {
        const qsizetype l = m_needle.size();
        if (l == 0)
            return from <= text.size() ? from : -1;
        const char16_t *n = m_needle.utf16();
        const char16_t *h = text.utf16();
        const qsizetype last = text.size() - l;
        qsizetype memory = 0;
        for (qsizetype at = from; at <= last;) {
            qsizetype k = qMax(m_split + 1, memory);
            while (k < l && n[k] == h[at + k])
                ++k;
            if (k < l) {
                at += k - m_split;
                memory = 0;
                continue;
            }
            k = m_split + 1;
            while (k > memory && n[k - 1] == h[at + k - 1])
                --k;
            if (k <= memory)
                return at;
            at += m_period;
            memory = m_periodic ? l - m_period : 0;
        }
        return -1;
    }

private:
    // The start, less one, of the needle's maximal suffix under the order of
    // code units or its reverse, and that suffix's period.
    static qsizetype maximalSuffix(const char16_t *n, qsizetype l, bool reversed, qsizetype &period)
    {
        qsizetype suffix = -1;
        qsizetype j = 0;
        qsizetype k = 1;
        period = 1;
        while (j + k < l) {
            const char16_t a = n[suffix + k];
            const char16_t b = n[j + k];
            if (a == b) {
                if (k == period) {
                    j += period;
                    k = 1;
                } else {
                    ++k;
                }
            } else if (reversed ? a < b : a > b) {
                j += k;
                k = 1;
                period = j - suffix;
            } else {
                suffix = j++;
                k = period = 1;
            }
        }
        return suffix;
    }

    QStringView m_needle;
    qsizetype m_split = -1;
    qsizetype m_period = 1;
    bool m_periodic = false;
};

// An exact search. A short marker is found by a vectorised scan for one of
// its characters, the one least likely in ordinary text (the highest code
// unit), and only its hits are compared in full: at most 64 comparisons per
// character of the text, so linear in the text whatever it holds. A longer
// needle goes to the two-way search.
class Finder
{
public:
    explicit Finder(QStringView needle) : m_needle(needle), m_long(needle)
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
            return m_long.indexIn(text, from);
        const qsizetype lastStart = text.size() - m_needle.size();
        const QChar anchor = m_needle[m_anchor];
        for (qsizetype at = from + m_anchor; from <= lastStart; at = from + m_anchor) {
            at = text.indexOf(anchor, at);
            if (at < 0 || at - m_anchor > lastStart)
                return -1;
            const qsizetype start = at - m_anchor;
            if (std::memcmp(text.data() + start, m_needle.data(), m_needle.size() * sizeof(QChar))
                == 0)
                return start;
            from = start + 1;
        }
        return -1;
    }

private:
    static constexpr qsizetype ShortNeedle = 64;
    QStringView m_needle;
    TwoWaySearch m_long;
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
// header. The removals work in the page text's own buffer, which is copied
// only when someone else holds it too; a text with nothing to remove is
// handed back as it is.
QString stripListHeader(QString pageText, QStringView groupHeading)
{
    const bool headingFound = !groupHeading.isEmpty()
            && Finder(groupHeading).indexIn(pageText, 0) >= 0;
    // Without a heading removed, no list header can form where none was.
    if (!headingFound && Finder(texts::extract::ListHeaderMarker).indexIn(pageText, 0) < 0)
        return pageText;
    QChar *const buffer = pageText.data();
    qsizetype size = pageText.size();
    if (headingFound)
        size = copyWithout(QStringView(buffer, size), groupHeading, buffer);
    size = copyWithout(QStringView(buffer, size), texts::extract::ListHeaderMarker, buffer);
    pageText.truncate(size);
    return pageText;
}

// Calls `piece` for every piece of the list text between the mail suffixes.
template<typename Sink>
void forEachPiece(QStringView listText, Sink &&piece)
{
    if (listText.isEmpty())
        return;
    const Finder suffix(texts::extract::MailSuffix);
    qsizetype start = 0;
    const qsizetype suffixSize = texts::extract::MailSuffix.size();
    for (qsizetype at; (at = suffix.indexIn(listText, start)) >= 0; start = at + suffixSize)
        piece(listText.sliced(start, at - start));
    piece(listText.sliced(start));
}

QStringView beforeColumnHeader(QStringView text)
{
    const qsizetype header = Finder(texts::extract::ColumnHeaderMarker).indexIn(text, 0);
    return header < 0 ? text : text.first(header);
}

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// The length of the member count "(6)" at the start of `text`, or 0.
qsizetype memberCountLength(QStringView text)
{
    if (!text.startsWith(u'('))
        return 0;
    qsizetype end = 1;
    while (end < text.size() && isAsciiDigit(text[end]))
        ++end;
    return end > 1 && end < text.size() && text[end] == u')' ? end + 1 : 0;
}

} // namespace

QString FriendRecord::recordText() const
{
    return nickname % u'\t' % number;
}

namespace {

// Where the heading and the group name stand in the page text.
std::optional<QStringView> headingIn(QStringView pageText)
{
    const auto afterToolbar = betweenFirstAndSecond(pageText, texts::extract::ListToolbarMarker);
    if (!afterToolbar || afterToolbar->isEmpty())
        return std::nullopt;
    return beforeColumnHeader(*afterToolbar);
}

std::optional<QStringView> groupNameIn(QStringView pageText)
{
    const auto afterMarker = betweenFirstAndSecond(pageText, texts::extract::GroupNameMarker);
    if (!afterMarker || afterMarker->isEmpty())
        return std::nullopt;
    QStringView name = beforeColumnHeader(*afterMarker);
    if (const qsizetype count = memberCountLength(name)) {
        // After the member count the name stands whole, parentheses and all.
        name = name.sliced(count);
    } else {
        const qsizetype lastCut = name.lastIndexOf(texts::extract::GroupNameCut);
        if (lastCut >= 0)
            name = name.sliced(lastCut + texts::extract::GroupNameCut.size());
    }
    // An empty name would make a file named only by its extension.
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

} // namespace

std::optional<QString> CutGroupHeading(QStringView pageText)
{
    const auto heading = headingIn(pageText);
    return heading ? std::optional<QString>(heading->toString()) : std::nullopt;
}

QString StripListHeader(QString pageText, QStringView groupHeading)
{
    return stripListHeader(std::move(pageText), groupHeading);
}

std::optional<QString> CutGroupName(QStringView pageText)
{
    const auto name = groupNameIn(pageText);
    return name ? std::optional<QString>(name->toString()) : std::nullopt;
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
    const qsizetype numberStart = piece.size() - digits;
    const QStringView number = piece.last(digits);
    if (digits == 0 || numberStart == 0 || piece[numberStart - 1] == u'\r'
        || piece[numberStart - 1] == u'\n') {
        // Alone on its line, a number written twice is a friend whose nickname
        // is the number itself: the first half belongs to the nickname.
        const qsizetype half = digits / 2;
        if (digits > 0 && digits % 2 == 0 && number.first(half) == number.last(half))
            return { piece.first(numberStart + half), number.last(half) };
        return { piece.first(numberStart), number };
    }
    // A table's cells are copied with a TAB between them: the TAB before the
    // number is the cell boundary, not part of the nickname.
    if (piece[numberStart - 1] == u'\t')
        return { piece.first(numberStart - 1), number };
    return { piece.first(numberStart), number };
}

QStringView FriendRecords::piece(size_t index) const
{
    const qsizetype start = m_starts[index];
    const qsizetype end = index + 1 < m_starts.size()
            ? m_starts[index + 1] - texts::extract::MailSuffix.size()
            : m_text.size();
    return m_text.sliced(start, end - start);
}

FriendRecord FriendRecords::operator[](size_t index) const
{
    const QStringView text = piece(index);
    if (!m_numberLengths.isEmpty()) {
        const auto told = m_numberLengths.constFind(index);
        if (told != m_numberLengths.cend() && *told > 0 && *told <= text.size())
            return { text.first(text.size() - *told), text.last(*told) };
    }
    return MakeFriendRecord(text);
}

FriendList ParseFriendList(QString pageText, QStringView earlierHeading)
{
    FriendList list;
    // Heading and name are cut from the page text as it came, before the
    // header goes. They may run to the end of the page and overlap (the name
    // usually lies inside the heading): then one copy of the stretch they
    // cover stands for both while the page text is cut, so that no more than
    // two texts of the page's size are held at once.
    const std::optional<QStringView> headingInPage = headingIn(pageText);
    const std::optional<QStringView> nameInPage = groupNameIn(pageText);
    QString cover;
    QString headingText;
    QString nameText;
    QStringView heading;
    QStringView name;
    if (headingInPage && nameInPage
        && headingInPage->data() < nameInPage->data() + nameInPage->size()
        && nameInPage->data() < headingInPage->data() + headingInPage->size()) {
        const QChar *begin = std::min(headingInPage->data(), nameInPage->data());
        const QChar *end = std::max(headingInPage->data() + headingInPage->size(),
                                    nameInPage->data() + nameInPage->size());
        cover = QString(begin, end - begin);
        heading = QStringView(cover).sliced(headingInPage->data() - begin, headingInPage->size());
        name = QStringView(cover).sliced(nameInPage->data() - begin, nameInPage->size());
    } else {
        if (headingInPage) {
            headingText = headingInPage->toString();
            heading = headingText;
        }
        if (nameInPage) {
            nameText = nameInPage->toString();
            name = nameText;
        }
    }

    // A heading that can't be cut leaves the one from before, which is removed too.
    list.listText = stripListHeader(std::move(pageText), headingInPage ? heading : earlierHeading);
    // The heading's removal may have left most of the page's memory unused.
    if (list.listText.size() < list.listText.capacity() / 2)
        list.listText.squeeze();

    if (!cover.isNull()) {
        // One of the two is copied out of the cover, the other becomes the
        // cover itself, cut down in place where it is the cover's beginning.
        auto takeCover = [&cover](QStringView part) {
            QString taken = std::move(cover);
            if (part.size() != taken.size()) {
                taken.truncate(part.size());
                taken.squeeze();
            }
            return taken;
        };
        if (heading.data() == cover.constData() && heading.size() >= name.size()) {
            nameText = name.toString();
            headingText = takeCover(heading);
        } else if (name.data() == cover.constData()) {
            headingText = heading.toString();
            nameText = takeCover(name);
        } else {
            nameText = name.toString();
            headingText = takeCover(heading);
        }
    }
    if (headingInPage)
        list.groupHeading = std::move(headingText);
    if (nameInPage)
        list.groupName = std::move(nameText);

    const QStringView listText = list.listText;
    FriendRecords &records = list.records;
    records.m_text = listText;
    // Room for as many pieces as the text could hold, allocated once: only
    // the part the pieces fill is ever touched, so the rest costs address
    // space, not memory, and the list is scanned once.
    const size_t mostPieces = listText.isEmpty()
            ? 0
            : size_t(listText.size() / qMax<qsizetype>(1, texts::extract::MailSuffix.size())) + 1;
    records.m_starts.reserve(mostPieces);
    PreferHugePages(records.m_starts.data(), mostPieces * sizeof(qsizetype));
    forEachPiece(listText, [&](QStringView piece) {
        records.m_starts.push_back(piece.data() - listText.data());
    });
    return list;
}

} // namespace qqf
