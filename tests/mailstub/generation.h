#pragma once

namespace qqf::test {

// Which of QQ Mail's page generations the stand-in serves.
//  Original     the framed pages the program was first written for: the copied
//               list text holds "工具新建组通讯录" and "QQ网友(count)group".
//  Framed2018   the same framed service as it stood around 2018: the
//               address book at /cgi-bin/laddr_list in mainFrame, a group panel
//               beside the list, "QQ好友" instead of "QQ网友".
//  SinglePage   the new version at wx.mail.qq.com: one script-drawn page with
//               hash routes, data fetched as JSON, a session cookie, and a
//               friend list that draws only the rows in view.
enum class Generation { Original, Framed2018, SinglePage };

// How the new version draws a group's list in its address book.
//  RowsInView     every friend fetched at once; only the rows in view drawn,
//                 nickname and address side by side (the default).
//  GrowingHover   the list fetches its next batch when its scroller's end is
//                 reached, after a delay, "加载更多" at its end until the last
//                 batch; each person drawn as the nickname alone, the address
//                 in a card shown while the pointer rests on the row.
//  GrowingBeside  the same list with nickname and address side by side.
//  Paged          a list in pages with a pager ("上一页 1 2 3 下一页 共53人")
//                 under it and the count in its heading ("我的好友 (53)").
enum class ContactsLayout { RowsInView, GrowingHover, GrowingBeside, Paged };

} // namespace qqf::test
