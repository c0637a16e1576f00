#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace qqf {

class TextBox;

// One friend as the parser cuts it. Both parts point into FriendList::listText.
struct FriendRecord
{
    QStringView nickname; // any text, possibly empty
    QStringView number; // ASCII digits only, possibly empty

    // Nickname, TAB, number.
    QString recordText() const;
};

// The records of one friend group, in page order. Move-only: the records point
// into listText.
struct FriendList
{
    QString listText;
    std::vector<FriendRecord> records;
    // Whether this page text gave a group name; when it did not, the group name
    // box still holds an earlier extraction's name.
    bool groupNameCut = false;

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

// The group's name: what follows the last ")" between "QQ网友" and the column
// headers. Nothing when the page text holds no name at all.
std::optional<QString> CutGroupName(QStringView pageText);

// The pieces of the list text between the mail suffixes; none for an empty text.
std::vector<QStringView> SplitAtMailSuffix(QStringView listText);

// Trailing ASCII digits are the number; a number written twice is split into
// nickname and number.
FriendRecord MakeFriendRecord(QStringView piece);

// Runs the steps above in order. Sets the heading and the name boxes where they
// can be cut and leaves them as they were where they cannot.
FriendList ParseFriendList(QString pageText, TextBox &groupHeading, TextBox &groupName);

} // namespace qqf
