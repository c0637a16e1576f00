#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <iterator>
#include <optional>
#include <vector>

namespace qqf {

struct FriendList;

// One friend as the parser cuts it. Both parts point into FriendList::listText.
struct FriendRecord
{
    QStringView nickname; // any text, possibly empty
    QStringView number;   // ASCII digits only, possibly empty

    // Nickname, TAB, number.
    QString recordText() const;
};

// The records of a list text, in page order. Only where each piece starts is
// kept (a pointer-sized number per friend); a record is cut from its piece
// when it is asked for, which takes as long as the piece's trailing digits.
class FriendRecords
{
public:
    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = FriendRecord;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = FriendRecord;

        const_iterator() = default;
        FriendRecord operator*() const { return (*m_records)[m_index]; }
        const_iterator &operator++()
        {
            ++m_index;
            return *this;
        }
        const_iterator operator++(int)
        {
            const const_iterator before = *this;
            ++m_index;
            return before;
        }
        bool operator==(const const_iterator &other) const { return m_index == other.m_index; }

    private:
        friend class FriendRecords;
        const_iterator(const FriendRecords *records, size_t index)
            : m_records(records), m_index(index)
        {
        }
        const FriendRecords *m_records = nullptr;
        size_t m_index = 0;
    };

    size_t size() const { return m_starts.size(); }
    bool empty() const { return m_starts.empty(); }
    FriendRecord operator[](size_t index) const;
    FriendRecord front() const { return (*this)[0]; }
    FriendRecord back() const { return (*this)[size() - 1]; }
    // The piece a record is cut from: its nickname, a TAB that ended it if
    // there was one, and its number.
    QStringView piece(size_t index) const;
    const_iterator begin() const { return { this, 0 }; }
    const_iterator end() const { return { this, size() }; }

    // The number of record `index` is the last `digits` digits of its piece
    // and the rest its nickname, where the page's drawn row tells so (a
    // nickname that ends in digits, "小明2008").
    void setNumberLength(size_t index, qsizetype digits) { m_numberLengths[index] = digits; }

private:
    friend FriendList ParseFriendList(QString pageText, QStringView earlierHeading);

    QStringView m_text;
    std::vector<qsizetype> m_starts;
    QHash<size_t, qsizetype> m_numberLengths;
};

// What one page text gives: the records of one friend group, in page order,
// and the heading and group name cut from it. Move-only: the records point
// into listText.
struct FriendList
{
    QString listText;
    FriendRecords records;
    // Nothing where this page text gave none; an earlier extraction's then
    // still holds.
    std::optional<QString> groupHeading;
    std::optional<QString> groupName;

    FriendList() = default;
    FriendList(FriendList &&) = default;
    FriendList &operator=(FriendList &&) = default;
    FriendList(const FriendList &) = delete;
    FriendList &operator=(const FriendList &) = delete;
};

// The page text between the list toolbar and the column headers, or nothing
// when none can be cut.
std::optional<QString> CutGroupHeading(QStringView pageText);

// The page text without every occurrence of the group heading and then of the
// list header.
QString StripListHeader(QString pageText, QStringView groupHeading);

// The group's name, cut from the text between "QQ网友" and the column headers:
// what follows the member count when that text begins with one, "(6)", so
// that a name may hold parentheses of its own; otherwise what follows the last
// ")". Nothing when the page text holds no name or the name is empty.
std::optional<QString> CutGroupName(QStringView pageText);

// The pieces of the list text between the mail suffixes; none for an empty text.
std::vector<QStringView> SplitAtMailSuffix(QStringView listText);

// Trailing ASCII digits are the number. A TAB right before them is the cell
// boundary of a list drawn as a table: it ends the nickname and is dropped. A
// number written twice that stands alone on its line is a friend whose
// nickname is the number itself: its first half is the nickname.
FriendRecord MakeFriendRecord(QStringView piece);

// Runs the steps above in order. Where no heading can be cut, `earlierHeading`
// (the last one cut, empty before the first) is removed instead.
FriendList ParseFriendList(QString pageText, QStringView earlierHeading);

} // namespace qqf
