#pragma once

#include "tests/mailstub/generation.h"

#include <QList>
#include <QString>

namespace qqf::test {

// One friend as the address book holds it: the name shown for the friend and
// a QQ number (ASCII digits). The friend's mail address is the number followed
// by "@qq.com" unless `address` says otherwise.
struct StubFriend
{
    QString nickname;
    QString qqNumber;
    // The friend's own QQ nickname when the address book shows another name;
    // the 2018 list shows it as "nickname(qqNickname)", the new version as a
    // remark beside the name. Empty: the same as `nickname`.
    QString qqNickname {};
    // A mail address that is not "<qqNumber>@qq.com", such as an English
    // alias ("tom.lee@qq.com"). Empty: the usual one.
    QString address {};
    // How many mail addresses the friend has; the 2018 list shows " (N)" after
    // the first when there are several.
    int addressCount = 1;
    // A telephone number, shown by the new version in a cell of its own.
    QString phone {};
    // Whether the new version's card with the address ever shows while the
    // pointer rests on the friend's row (ContactsLayout::GrowingHover).
    bool hoverCard = true;

    friend bool operator==(const StubFriend &, const StubFriend &) = default;
};

// The address a friend's row shows: `address`, else "<qqNumber>@qq.com".
QString mailAddress(const StubFriend &f);

// A group of QQ friends. The id is what the list page's address carries as
// "groupid"; ids start at 1001 so that every such address holds "groupid=100".
struct StubGroup
{
    int id = 0;
    QString name;
    QList<StubFriend> friends;
    // How many friends the pages say the group has, where that is not how
    // many the service delivers (a group whose list ends short); -1: as many
    // as `friends`.
    int statedCount = -1;
};

// The count the pages show for the group.
int statedCount(const StubGroup &group);

// The groups the stand-in serves unless a test sets its own, in address-book
// order. The same on every run, so tests can compute what they expect:
//  1001 "我的好友"   Chinese nicknames; "12345678" whose nickname is its own
//                    number; "小明2008" whose nickname ends in digits; an emoji
//                    nickname; a Latin one with a space.
//  1002 "同事/朋友"  two friends; the slash cannot stand in a file name.
//  1003 "五千好友"   5,000 generated friends (see bigGroupFriend()).
//  1004 "黑名单"     no friends at all.
// The later generations serve one more:
//  1005 "各样好友"   what the later pages draw in their own ways (see
//                    variedGroup()).
QList<StubGroup> defaultFriendGroups(Generation generation = Generation::Original);

// Group 1005: names with a run of spaces, ending in digits, empty, with emoji;
// a friend whose QQ nickname differs from the name shown, one with several
// addresses, one whose address is an English alias and not a QQ number;
// telephone numbers in some rows; one friend ("阿强99") whose hover card
// never shows.
StubGroup variedGroup();

// Friend number `index` (0-based) of the 5,000-friend group: nickname
// "网友<index+1>号", QQ number 200000000 + 37 * index.
StubFriend bigGroupFriend(int index);

// The groups the new version serves in a growing or paged layout (see
// ContactsLayout), in address-book order:
//  1001 "我的好友"   137 generated friends (GrowingHover, GrowingBeside) or
//                    53 (Paged); see listFriend()
//  1002 "同事/朋友"  the two of defaultFriendGroups()
//  1005 "各样好友"   variedGroup()
//  1006 "老同学"     the pages state 60 friends, the service delivers 40
QList<StubGroup> laterListGroups(ContactsLayout layout);

// Friend number `index` (0-based) of the generated groups above: nickname
// "好友<index+1>号" (every seventh "网友<index+1>"), QQ number
// 300000000 + 41 * index.
StubFriend listFriend(int index);
StubGroup listGroup(int id, const QString &name, int size);

inline constexpr int GrowingGroupSize = 137;
inline constexpr int PagedGroupSize = 53;
inline constexpr int ShortGroupId = 1006;
inline constexpr int ShortGroupStated = 60;
inline constexpr int ShortGroupDelivered = 40;

inline constexpr int BigGroupId = 1003;
inline constexpr int BigGroupSize = 5000;
inline constexpr int VariedGroupId = 1005;

// One friend's row as a generation draws it: the text of its name element and
// of its address element, exactly as the page holds them.
//  Original     nickname; "<number>@qq.com"
//  Framed2018   nickname, "(无姓名)" when empty, "nickname(qqNickname)" when
//               the QQ nickname differs; mailAddress(), then " (N)" when the
//               friend has N > 1 addresses
//  SinglePage   nickname (empty stays empty); mailAddress()
struct ShownRow
{
    QString name;
    QString address;

    friend bool operator==(const ShownRow &, const ShownRow &) = default;
};

QList<ShownRow> shownRows(const StubGroup &group, Generation generation);

} // namespace qqf::test
