#pragma once

#include <QString>

namespace qqf {

class Desktop;

// The menu commands that reach outside the program. Each runs to its end and
// reports nothing.
namespace menu {

// "打开提取的好友": the friend-list folder in the file manager.
void OpenFriendsFolder(Desktop &desktop, const QString &friendsFolder);
// "退出": ends the process at once.
void Quit(Desktop &desktop);
// "帮助内容": the help text that ships beside the program.
void OpenHelp(Desktop &desktop, const QString &applicationFolder);
// "QQ相关": the QQ page of the maker's second site.
void OpenQqPage(Desktop &desktop);
// "官方网站": the maker's home page.
void OpenWebsite(Desktop &desktop);

} // namespace menu
} // namespace qqf
