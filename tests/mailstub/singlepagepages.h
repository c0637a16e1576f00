#pragma once

#include "tests/mailstub/friendgroups.h"
#include "tests/mailstub/generation.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringView>

// The new version of the service: a front page on mail.qq.com that sends the
// browser to wx.mail.qq.com, a login page there, and one page (/home/index)
// that a script (served at ScriptPath) draws from JSON it fetches by form
// POST, with "sid" and "r" fields, from the same host.
//
// The page's shape, as the script draws it:
//   .xmail-page-root
//     .frame-topbar      the account: .xmail-cmp-account#topAccount holding
//                        .cmp-account-nick and .cmp-account-email (<uin>@qq.com)
//     .frame-sidebar     a.frame-sidebar-compose "写信" (#/compose/new);
//                        .frame-sidebar-menu[data-sidebar-dir-id] per folder
//                        with .sidebar-menu-text and .sidebar-menu-total (the
//                        inbox, id 1, shows "1"); then
//                        .frame-sidebar-menu#sidebarContacts "通讯录" (#/contacts)
//     .frame-main        the view of the hash route:
//   #/list/<folder>/<page>  mail rows .mail-list-page-item[data-mailid], each
//                        sender an .xmail-cmp-account (nick, email)
//   #/compose/new        a form: #composeTo, #composeSubject, #composeContent
//   #/contacts           .contacts-group-panel: .contacts-group-title "QQ好友",
//                        a.contacts-group-item#contactsGroup<id> per group,
//                        its text "name(count)"; no group open, no list
//   #/contacts/qq/<id>   the same with that group's entry marked .is-active;
//                        .contacts-list-title with the group's name; then
//                        .contacts-list-scroll, a container RowHeight * RowsInView
//                        high that scrolls; inside it .contacts-list-spacer as
//                        high as all rows, holding only the rows in view and a
//                        few more, div.contacts-list-item[data-index] placed
//                        absolutely, re-used as the container scrolls. A row:
//                        label.contacts-item-check > input[type=checkbox],
//                        .xmail-cmp-account (.cmp-account-nick, white-space: pre,
//                        and .cmp-account-email as shownRows() gives them for
//                        SinglePage), .contacts-item-remark (the QQ nickname
//                        when it differs), .contacts-item-phone.
// The growing and paged layouts (ContactsLayout) draw the list their own way:
//   .frame-topbar.frame-header holds .xmail-cmp-profile-btn > .profile-user-info
//                        with .user-nick and .user-email (<uin>@qq.com) instead
//                        of #topAccount
//   .contacts-list-title the group's name; in pages "name (count)"
//   growing: .ui-float-scroll-body, a scroller RowsInView rows high, carrying
//                        .ui-float-scroll-body-scrolling while it scrolls,
//                        holding .contacts-list-content with every row fetched
//                        so far, div.contact-item[data-contact-index] holding
//                        .xmail-cmp-account: .cmp-account-nick and (beside)
//                        .cmp-account-email; then .contacts-list-more
//                        "加载更多" until the last batch came; reaching the
//                        scroller's end (or a click on that line) fetches the
//                        next batch. With the hover layout, the pointer
//                        resting on a row (mouseenter/mouseover) shows
//                        .xmail-cmp-account-card (.cmp-account-nick,
//                        .cmp-email-address) at the end of the body after
//                        the card's delay (never for a friend without
//                        `hoverCard`); leaving the row removes it.
//   in pages: .contacts-page-list with the rows of one page (nickname and
//                        address), then .contacts-pager: a.pager-prev "上一页",
//                        a.pager-num per page (.is-current), a.pager-next
//                        "下一页" (.is-disabled on the last page), span.pager-total
//                        "共N人"; a click fetches that page.
// Any other route goes to #/list/1/1. An answer whose "ret" says the session is
// gone sends the page to the login page.

namespace qqf::test::singlepage {

inline constexpr QStringView AppHost = u"wx.mail.qq.com";
inline constexpr QStringView FrontHost = u"mail.qq.com";
// The session's cookie: set by the login for Domain=mail.qq.com, HttpOnly.
inline constexpr QStringView SessionCookie = u"xm_skey";

inline constexpr QStringView LoginPagePath = u"/login/login";
inline constexpr QStringView HomePath = u"/home/index";
inline constexpr QStringView ScriptPath = u"/res/xmail.js";
inline constexpr QStringView StylePath = u"/res/xmail.css";
// The JSON addresses; each answers {"head":{"ret":R,"msg":M},"body":{...}}.
//   /home/home           {account:{nick,email,xm_uin},folders:[{id,name,total}]}
//   /list/maillist       dir, page: {dir,total,list:[{mailid,subject,abstract,
//                        time,unread,from:{nick,email}}]}
//   /contact/grouplist   {groups:[{id,name,count}]}
//   /contact/friendlist  groupid: {groupid,name,total,list:[{nick,email,
//                        remark,phone}]}
inline constexpr QStringView HomeDataPath = u"/home/home";
inline constexpr QStringView MailListPath = u"/list/maillist";
inline constexpr QStringView GroupListPath = u"/contact/grouplist";
inline constexpr QStringView FriendListPath = u"/contact/friendlist";

// "ret" of the JSON answers: no valid session (cookie and sid), no such group.
inline constexpr int RetNoSession = -3;
inline constexpr int RetNoGroup = 2;

// The list's geometry: rows in pixels, the container's height in rows.
inline constexpr int RowHeight = 40;
inline constexpr int RowsInView = 12;
// Rows on a page of the paged layout.
inline constexpr int PageSize = 20;

// Path, query and hash of the inbox after a login.
QString homeAddress(const QString &sid);
// The hash routes of the address book.
QString contactsRoute();
QString groupRoute(int groupId);

namespace pages {

// `error` is shown above the form when not empty. The form (#loginform):
// input#uin, input#pwd, button#login; posts to LoginPagePath.
QString loginPage(const QString &error);
// The page the script draws into; it holds no data of its own.
QString homePage();
QByteArray script();
QByteArray style();

} // namespace pages

namespace data {

// `layout` and `cardDelayMs` tell the script how to draw the lists.
QJsonObject home(const QString &uin, ContactsLayout layout = ContactsLayout::RowsInView,
                 int cardDelayMs = 0);
// The inbox (1) holds three mails; the other folders none.
QJsonObject mailList(int folder);
QJsonObject groupList(const QList<StubGroup> &groups);
QJsonObject friendList(const StubGroup &group);
// `size` friends from the `start`th (0-based) on, of those delivered:
// {groupid,name,total (stated),start,list,more}.
QJsonObject friendBatch(const StubGroup &group, int start, int size);
// Page `page` (1-based) of PageSize: {groupid,name,total (stated),page,
// pagesize,list}.
QJsonObject friendPage(const StubGroup &group, int page);

} // namespace data

} // namespace qqf::test::singlepage
