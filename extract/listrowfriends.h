#pragma once

#include "extract/friendcontacts.h"
#include "platform/pagelist.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

namespace qqf {

// A friend read from a row of a list the page draws.
struct RowFriend
{
    QString nickname; // the row's name, on one line; empty for "(无姓名)"
    QString number;   // ASCII digits, never empty
};

// What the rows of a list give: the friends, in the order drawn, and the rows
// left out because none of their addresses is a QQ number's.
struct RowFriends
{
    std::vector<RowFriend> friends;
    // The rows left out, each as its name, or its first address when it has
    // no name.
    QStringList withoutQqAddress;
    // The rows that never showed an address (not even on hover), by name.
    QStringList addressNotShown;
};

// A row is a friend when one of its addresses (the first such) is digits
// followed by `mailSuffix` (case aside), with any "<>" around it and a
// trailing " (N)" ignored. The name is kept as drawn, its line breaks and TABs
// as spaces, trimmed; "(无姓名)" is no name.
RowFriends FriendsOfRows(const QList<PageListRow> &rows, QStringView mailSuffix);

// The friends as the writers take them; they point into `friends`.
std::vector<Friend> FriendViews(const std::vector<RowFriend> &friends);

// The group's name from what the page shows: the list's heading, else the
// open group's entry, without the count either shows ("我的好友 (53)",
// "我的好友 53人" give "我的好友"). Nothing when neither gives one.
std::optional<QString> GroupNameOfPage(const PageList &page);

// `name` without a count the page draws after it: " (53)", "（53）", " 53人",
// " 53 位", " 共53人".
QString WithoutCount(QString name);

} // namespace qqf
