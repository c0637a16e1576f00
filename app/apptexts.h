#pragma once

#include "extract/texts.h"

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
inline constexpr QStringView MenuAllGroups = u"提取全部分组";
inline constexpr QStringView MenuQuit = u"退出";
inline constexpr QStringView MenuSaveFormat = u"保存格式";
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
// The later single-page mail service: its mail page, the session value in
// that page's query, and its login page.
inline constexpr QStringView SinglePagePath = u"/home/index";
inline constexpr QStringView SinglePageLoginPath = u"/login/login";
inline constexpr QStringView SinglePageSessionKey = u"sid";

// The progress dialog of "提取全部分组": %1 the group's name, %2 its place,
// %3 the number of groups; then %1 the one file's name.
inline constexpr QStringView AllGroupsReading = u"正在读取分组“%1”（第 %2 个，共 %3 个）…";
inline constexpr QStringView AllGroupsWriting = u"正在保存“%1”…";
inline constexpr QStringView AllGroupsCancel = u"取消";

// Step one.
// The guide's words are step two's too, on a page without a list.
inline constexpr QStringView StepOneGuide = texts::extract::OpenGroupGuide;
inline constexpr QStringView StepOneNotLoggedIn =
        u"本软件通过登录QQ邮箱提取你的好友。你还没有登录，请登录后再点击此按钮！"
        u"在本窗口点击“快速登录”，或填写QQ号码和密码登录。";

// Files beside the program.
inline constexpr QStringView SkinFileName = u"0 (6).she";
inline constexpr QStringView HelpFileName = u"readme.txt";

// qqfriends --help, after the line of title and version; each line fits a
// terminal of 80 columns, a Chinese character taking two. %1 is the help
// file's path, on a line of its own.
inline constexpr QStringView CommandLineDescription =
        u"在窗口中显示QQ邮箱。登录后在通讯录中打开一个QQ好友分组，“第二步：提取好友”\n"
        u"把其中每个好友的昵称和邮箱地址（QQ号码加 @qq.com）写入以分组名称命名的文件。\n"
        u"文件的种类在菜单“文件”-“保存格式”中选择：“文本表格 (.xls)”（默认，\n"
        u"用制表符分隔的文本）、“Excel 工作簿 (.xlsx)”或“vCard 联系人 (.vcf)”。\n"
        u"文件保存在程序旁边的“QQ好友”文件夹中；程序是安装的（如用 Debian 软件包安装）\n"
        u"或那里不能写入时，保存在“文档”文件夹中的“QQ好友”里。\n"
        u"菜单“帮助”-“帮助内容”打开帮助文字，本程序的帮助文字在：\n"
        u"%1\n"
        u"\n"
        u"其他参数交给 Qt 和 Qt WebEngine，例如 -platform xcb 或 --disable-gpu。\n"
        u"另见：qqfriends-extract(1)、man qqfriends。";
inline constexpr QStringView HelpOptionHelp = u"显示本帮助并退出。";
inline constexpr QStringView VersionOptionHelp = u"显示版本并退出。";
// The second line of --version: %1 Qt, %2 Qt WebEngine, %3 its Chromium,
// %4 the Chromium whose security fixes it has.
inline constexpr QStringView EngineVersions =
        u"Qt %1，Qt WebEngine %2（Chromium %3，安全修复截至 Chromium %4）";
// The second line of --version in the Windows build without a web view.
inline constexpr QStringView NoWebViewVersions = u"Qt %1，没有网页视图（无 Qt WebEngine）";
// The words of Qt's command-line parser in the help.
inline constexpr QStringView ParserUsage = u"用法：%1";
inline constexpr QStringView ParserOptionsPlaceholder = u"[选项]";
inline constexpr QStringView ParserOptions = u"选项：";

// When the desktop could not open what a menu item asks for (%1: the folder,
// the file or the address). Elsewhere than on Windows the desktop opens them
// through xdg-open, from the package xdg-utils.
inline constexpr QStringView CannotOpenFolder =
        u"无法打开文件夹 %1：系统没有能打开文件夹的程序。"
        u"请安装 xdg-utils（提供 xdg-open）和一个文件管理器。";
inline constexpr QStringView CannotOpenHelp =
        u"无法打开帮助文字 %1：系统没有能打开文本文件的程序。"
        u"请安装 xdg-utils（提供 xdg-open）和一个文本编辑器。";
inline constexpr QStringView HelpFileMissing = u"无法打开帮助文字：找不到文件 %1。";
inline constexpr QStringView CannotOpenWebPage =
        u"无法打开网页 %1：系统没有能打开网页的浏览器。"
        u"请安装 xdg-utils（提供 xdg-open）和一个网页浏览器。";

// At start when no installed font covers Chinese; in English as well, which
// shows without one.
inline constexpr QStringView NoChineseFont =
        u"没有找到能显示中文的字体，窗口和网页中的中文会显示为方框。"
        u"请安装中文字体，例如 fonts-noto-cjk 或 fonts-wqy-microhei，然后重新打开本程序。\n\n"
        u"No font with Chinese characters is installed, so Chinese text shows as boxes. "
        u"Install one (for example the package fonts-noto-cjk or fonts-wqy-microhei) "
        u"and start the program again.";

} // namespace qqf::texts::app
