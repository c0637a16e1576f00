#pragma once

#include "platform/pagelist.h"

#include <QStringView>

namespace qqf {

// The list in the text Chromium copies from a group's page of the framed mail
// pages of about 2018 (select all and copy in the list's frame): the group
// panel's lines, the list's heading, the column headers "姓名↓邮箱" on a line
// of their own, then one friend a line, the name and the address run
// together, no TAB:
//   …\nQQ好友\n我的好友(3)\n我的好友\n姓名↓邮箱\n张三12345678@qq.com\n…
// Read into what the window reads from such a page's drawn rows, so that both
// go on the same way. A row's address is every digit before `mailSuffix`
// (case aside), a " (N)" after it (more addresses) left aside; the name is
// what comes before. The text does not tell where a name that ends in digits
// ends, so its digits go to the number; the window, reading the drawn rows,
// knows. A line that holds an address but no QQ number's is a row with that
// address (its last word) and the whole line as its name. The rows end at the
// first line without "@". The panel's entry of the group under the heading,
// "我的好友(3)", gives the count the page states. No column headers: no rows
// (a group panel, "全部(N)", may still have been seen).
PageList ReadFramedListText(QStringView text, QStringView mailSuffix);

} // namespace qqf
