#pragma once

#include "tests/mailstub/friendgroups.h"

#include <QList>
#include <QString>
#include <QStringView>

// The pages of the framed service as it stood around 2018. The login page, the
// login, the first page of mainFrame and the logout are the original ones
// (stubpages.h); the frame page and the address book are these.
//
// The text that select-all and copy in mainFrame give for a group's list page
// (lines end in LF; no line end after the last line):
//
//     搜索全部联系人
//     新建组通讯录
//     全部(0)
//     其他联系人
//     历史联系人(0)
//     QQ好友
//     <group 1>(<count 1>)
//     ...
//     <group n>(<count n>)
//     <open group>
//     姓名↓邮箱
//     <name 1><address 1>
//     ...
//
// The first line is the search box's placeholder. The toolbar's buttons ("工具"
// and its icons; "写信" and "添加到通讯录" while rows are ticked) are not
// selectable, so the copy skips them; the arrow after "邮箱" is hidden because
// the list is sorted by name. Each row's name and address are as shownRows()
// gives them for Framed2018, side by side; names keep runs of spaces.

namespace qqf::test::framed2018 {

inline constexpr QStringView AddressBookPath = u"/cgi-bin/laddr_list";

// The address book as the navigation's "通讯录" opens it: the group panel with
// "全部" open and an empty list.
QString addressBookAddress(const QString &sid);
// A QQ-friend group's list.
QString groupListAddress(const QString &sid, int groupId);

namespace pages {

// The top page: a top bar with the account's name, "<uin>@qq.com" in an
// element of its own (#useraddr) and the logout link (#logout); the
// navigation (#inbox, #contacts "通讯录" into mainFrame); the iframe
// mainFrame (named and id'd so), showing the first page.
QString framePage(const QString &sid, const QString &uin);
// The address book in mainFrame: toolbar, group panel (entries "全部" #groupAll,
// one link #group<id> per group), and the list of `open` (null: "全部" is open
// and the list is empty). The rows: li.row holding input.row-check,
// span.name, span.addr; the list's checkbox is #selectAll.
QString addressBookPage(const QString &sid, const QList<StubGroup> &groups, const StubGroup *open);

} // namespace pages

// The copied text of the list page of `open` with `groups` in the panel.
QString expectedCopiedText(const QList<StubGroup> &groups, const StubGroup &open);

} // namespace qqf::test::framed2018
