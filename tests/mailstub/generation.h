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

} // namespace qqf::test
