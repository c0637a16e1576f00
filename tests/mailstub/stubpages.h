#pragma once

#include "tests/mailstub/friendgroups.h"

#include <QList>
#include <QString>
#include <QStringView>

// The HTML pages of the stand-in mail service. UTF-8, no whitespace between
// inline elements, so that what a browser copies from them is known exactly.
//
// The text that select-all and copy in Qt WebEngine give for a group's list
// page (lines end in LF; there is no line end after the last line):
//
//     工具新建组通讯录
//     QQ网友(<count>)<group name>姓名↓邮箱↓
//     <nickname 1><QQ number 1>@qq.com
//     ...
//     <nickname n><QQ number n>@qq.com
//
// <count> is the number of friends in decimal; ↓ is U+2193. Nickname and number
// stand side by side with nothing between them. Nicknames come through as they
// are, spaces and markup characters included (they are set with white-space:
// pre); a group name is ordinary HTML text, so keep runs of spaces out of it. A
// group without friends ends after the header line. With the list's checkbox
// (id "selectAll") ticked, the first line is "写信添加到通讯录" instead and the
// rest stays the same. The checkbox itself adds nothing to the clipboard text
// (QWebEngineView::selectedText() does show it, as U+FFFC).

namespace qqf::test {

enum class ListCheckbox { Unticked, Ticked };

// The service's paths. The list of a group is ContactListPath with
// "?sid=<sid>&category=qq&groupid=<id>"; without them it is the address book.
inline constexpr QStringView LoginPagePath = u"/cgi-bin/loginpage";
inline constexpr QStringView LoginPath = u"/cgi-bin/login";
inline constexpr QStringView FramePath = u"/cgi-bin/frame_html";
inline constexpr QStringView NavigationPath = u"/cgi-bin/folderlist";
inline constexpr QStringView WelcomePath = u"/cgi-bin/today";
inline constexpr QStringView ContactListPath = u"/cgi-bin/contact_list";
inline constexpr QStringView LogoutPath = u"/cgi-bin/logout";
// A mail with links out of the service and into it, and an attachment.
inline constexpr QStringView ReadMailPath = u"/cgi-bin/readmail";
inline constexpr QStringView AttachmentPath = u"/cgi-bin/attachment";
// An advertisement, served on any host; and what the documents that pages
// write into empty windows ask for (the stand-in answers 404).
inline constexpr QStringView AdvertisementPath = u"/ad";
inline constexpr QStringView WrittenPath = u"/cgi-bin/written";

// The hosts the mail links to: one outside the mail service, one a subdomain
// of its qq.com domain. Both keep the stand-in's port: a test that maps every
// host to 127.0.0.1 (Chromium's --host-resolver-rules) sees any request that
// reaches them.
inline constexpr QStringView OutsideHost = u"www.example.com";
inline constexpr QStringView SubdomainHost = u"res.mail.qq.com";

// The account's own name, shown in the top bar of the later generations.
inline constexpr QStringView AccountNickname = u"鹅小企";

// Path and query of a group's list page.
QString groupListAddress(const QString &sid, int groupId);
// The same list drawn as an HTML table, one row per friend: the browser copies
// each row as nickname, TAB, address ("小明2008<TAB>87654321@qq.com").
QString groupTableAddress(const QString &sid, int groupId);
// Path and query of the logout address the mail page links to.
QString logoutAddress(const QString &sid);

namespace pages {

// Every page starts the same way: UTF-8, the title escaped; `head` goes into
// <head> after the title.
QString document(const QString &title, const QString &body, const QString &head = {});
// What a login page says for the reason its address gives ("errtype"): "uin"
// a login that was not a QQ number, "sid" a session that is gone.
QString loginErrorText(const QString &reason);
// `error` is shown above the form when not empty. Form: input#uin (QQ number),
// input#pwd (password), button#login; posts to /cgi-bin/login.
QString loginPage(const QString &error);
// Top-level mail page: a logout link and two iframes, leftFrame and mainFrame.
QString framePage(const QString &sid);
// Left navigation: "通讯录" opens the address book in mainFrame; holds "全部".
QString navigationPage(const QString &sid);
// What mainFrame shows first.
QString welcomePage(const QString &sid);
// The address book: one link per group, id "group<id>".
QString addressBookPage(const QString &sid, const QList<StubGroup> &groups);
// A group's friend list; its copied text is expectedCopiedText().
QString groupListPage(const StubGroup &group);
// A group's friend list drawn as a table: the toolbar and heading as on
// groupListPage(), then a <table> with a nickname cell and an address cell
// per friend.
QString groupTablePage(const StubGroup &group);
// A mail (ReadMailPath?sid=<sid>), its links built on `port`: to
// OutsideHost "/news" in a new window (#outsideLink) and in the same one
// (#outsideTopLink); a button whose script opens OutsideHost "/popup"
// (#outsideScript); to SubdomainHost in a new window (#subdomainLink, the
// address book) and in the same one (#subdomainTopLink, this mail again);
// the attachments "附件 1.txt" (#attachment), longAttachmentName()
// (#longAttachment) and OverrideAttachmentName (#overrideAttachment); and
// buttons whose scripts open
// an empty window and write into it (#emptyWindowWrite), then send it to the
// address book on SubdomainHost (#emptyWindowWriteThenGo), or put in a frame
// of OutsideHost's advertisement, which does the first (#advertisement).
QString mailPage(const QString &sid, quint16 port);
// The advertisement: it opens an empty window and writes into it.
QString advertisementPage();
// A short page for refusals and unknown addresses.
QString messagePage(const QString &title, const QString &text);

} // namespace pages

// Attachments whose names a file system or a reader would not take as they
// are: 91 Chinese characters and ".txt" (277 bytes in UTF-8), and a name with
// a right-to-left override that reads "invexe.txt".
QString longAttachmentName();
inline constexpr QStringView OverrideAttachmentName = u"inv\u202Etxt.exe";

// The bytes of an attachment, and its path and query.
QByteArray attachmentBytes(const QString &name);
QString attachmentAddress(const QString &sid, const QString &name);

// The copied text of groupListPage(group), built from the group's data in the
// format above.
QString expectedCopiedText(const StubGroup &group, ListCheckbox checkbox);

} // namespace qqf::test
