#pragma once

#include <QList>
#include <QString>

namespace qqf::test {

// One friend as the address book shows it: a nickname and a QQ number (ASCII
// digits). The friend's mail address is the number followed by "@qq.com".
struct StubFriend
{
    QString nickname;
    QString qqNumber;

    friend bool operator==(const StubFriend &, const StubFriend &) = default;
};

// A group of QQ friends. The id is what the list page's address carries as
// "groupid"; ids start at 1001 so that every such address holds "groupid=100".
struct StubGroup
{
    int id = 0;
    QString name;
    QList<StubFriend> friends;
};

// The groups the stand-in serves unless a test sets its own, in address-book
// order. The same on every run, so tests can compute what they expect:
//  1001 "我的好友"   Chinese nicknames; "12345678" whose nickname is its own
//                    number; "小明2008" whose nickname ends in digits; an emoji
//                    nickname; a Latin one with a space.
//  1002 "同事/朋友"  two friends; the slash cannot stand in a file name.
//  1003 "五千好友"   5,000 generated friends (see bigGroupFriend()).
//  1004 "黑名单"     no friends at all.
QList<StubGroup> defaultFriendGroups();

// Friend number `index` (0-based) of the 5,000-friend group: nickname
// "网友<index+1>号", QQ number 200000000 + 37 * index.
StubFriend bigGroupFriend(int index);

inline constexpr int BigGroupId = 1003;
inline constexpr int BigGroupSize = 5000;

} // namespace qqf::test
