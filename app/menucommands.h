#pragma once

#include <QString>

namespace qqf {

class Desktop;
class MessageBox;

// The menu commands that reach outside the program. Each runs to its end;
// when the desktop could not open what a command asked for, a message in
// `messages` says so and why.
namespace menu {

// "打开提取的好友": the friend-list folder in the file manager.
void OpenFriendsFolder(Desktop &desktop, MessageBox &messages, const QString &friendsFolder);
// "退出": ends the process at once.
void Quit(Desktop &desktop);
// "帮助内容": the help text, beside the program or in its installed data folder.
void OpenHelp(Desktop &desktop, MessageBox &messages, const QString &applicationFolder);
// The help text "帮助内容" opens: "readme.txt" beside the program when it is
// there, else the one in the installed data folder (<prefix>/share/qqfriends
// for a program in <prefix>/bin) when that is there, else the one beside the
// program, so that a message names the missing file.
QString HelpFilePath(const QString &applicationFolder);
// "QQ相关": the QQ page of the maker's second site.
void OpenQqPage(Desktop &desktop, MessageBox &messages);
// "官方网站": the maker's home page.
void OpenWebsite(Desktop &desktop, MessageBox &messages);

} // namespace menu
} // namespace qqf
