#pragma once

#include "extract/friendlistparser.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace qqf {

// One friend as the workbook and the contacts file hold it. Both parts point
// into the list's text, so the list must outlive them.
struct Friend
{
    // The last line of the record's nickname, without spaces and TABs at
    // either end: what the page shows as the friend's name. Text before it
    // (the page above the first friend, a note on a line of its own) is not
    // part of the name.
    QStringView nickname;
    QStringView number; // ASCII digits, never empty
};

// A group's friends under the group's name, for the files that hold several
// groups. The friends point into what they were read from.
struct FriendGroup
{
    QString name;
    std::vector<Friend> friends;
};

// The friends of a list in page order: every record with a number but the
// last one. The last record is the page text after the last mail suffix,
// which holds no friend's address (only the text file keeps it, as its last
// line); records without a number are page text, not friends.
std::vector<Friend> FriendsOf(const FriendList &list);

// How many friends FriendsOf gives, counted without making them.
qsizetype FriendCountOf(const FriendList &list);

// The friend's mail address: the number followed by the mail suffix.
QString FriendAddress(const Friend &friendEntry);

// The group name as the workbook's title and the cards' category hold it: its
// first 200 characters at most, as the file name, a surrogate pair never cut.
// A page's group name may run on for megabytes, and every card repeats it.
QStringView GroupLabel(QStringView groupName);

} // namespace qqf
