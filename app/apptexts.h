#pragma once

#include <QStringView>

// The main window's own texts: captions, status texts, address markers, messages.
namespace qqf::texts::app {

// Captions.
inline constexpr QStringView Command4Caption = u"第一步：调出好友";
inline constexpr QStringView Command6Caption = u"第二步：提取好友";
inline constexpr QStringView LogoutToolTip = u"退出";

// Menus.
inline constexpr QStringView MenuFile = u"文件";
inline constexpr QStringView MenuOpen = u"打开提取的好友";
inline constexpr QStringView MenuQuit = u"退出";
inline constexpr QStringView MenuHelp = u"帮助";
inline constexpr QStringView MenuHelpContent = u"帮助内容";
inline constexpr QStringView MenuAboutQQ = u"QQ相关";
inline constexpr QStringView MenuWebsite = u"官方网站";
inline constexpr QStringView MenuAbout = u"关于";

// Status line.
inline constexpr QStringView StatusLogin = u"请登录！";
inline constexpr QStringView StatusLoggedIn = u"请调出好友！";
inline constexpr QStringView StatusBringUpFriends = u"调出好友";

// Address markers.
inline constexpr QStringView LoginPageMarker = u"loginpage";
inline constexpr QStringView MailFrameMarker = u"frame_html?sid=";
inline constexpr QStringView ContactMarker = u"contact";
inline constexpr QStringView FriendGroupMarker = u"qq&groupid=100";
inline constexpr QStringView SessionMarker = u"cgi-bin/frame_html?sid=";
inline constexpr QStringView SessionEndMarker = u"&r=";
inline constexpr QStringView LogoutPath = u"/cgi-bin/logout?sid=";
inline constexpr QStringView LogoutTail = u"&loc=frame_html,,,5";
inline constexpr QStringView LoggedInMarker = u"sid";
// The later single-page mail service: its mail page, and the session value
// in that page's query.
inline constexpr QStringView SinglePagePath = u"/home/index";
inline constexpr QStringView SinglePageSessionKey = u"sid";

// Step one.
inline constexpr QStringView StepOneGuide =
        u"请按照下面步骤调出你的QQ好友：\r"
        u"首先，点击左侧导航栏中的“通讯录”。点击后右侧会出现一个新的导航栏。\r"
        u"然后，在右侧出现的导航栏中找到“QQ好友”，点击其下方你要提取的好友所在分组，如“我的好友”。\r"
        u"完成以上操作后，点击软件工具栏“第二步：提取好友”。";
inline constexpr QStringView StepOneNotLoggedIn =
        u"本软件通过登录QQ邮箱提取你的好友。你还没有登录，请登录后再点击此按钮！"
        u"在本窗口点击“快速登录”，或填写QQ号码和密码登录。";

// Files beside the program.
inline constexpr QStringView SkinFileName = u"0 (6).she";
inline constexpr QStringView HelpFileName = u"readme.txt";

} // namespace qqf::texts::app
