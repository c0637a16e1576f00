#include "singlepagepages.h"

#include "tests/mailstub/stubpages.h"

#include <QFile>
#include <QJsonArray>
#include <QStringBuilder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace qqf::test::singlepage {

namespace {

QString esc(const QString &text)
{
    return text.toHtmlEscaped();
}

// Gives empty bytes when the resource cannot be opened, so a file left out of the resource
// collection shows up as an empty answer, not as an error.
QByteArray resource(const QString &name)
{
    QFile file(u":/mailstub/singlepage/"_s % name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Folder
{
    int id;
    QString name;
};

// The order here is the order of the JSON array, not that of the ids: 4 comes before 3. The ids
// are what mailList() is asked for, and id 1 is the one both home() and mailList() treat as the
// inbox.
const QList<Folder> &folders()
{
    static const QList<Folder> all { { 1, u"收件箱"_s },
                                     { 4, u"草稿箱"_s },
                                     { 3, u"已发送"_s },
                                     { 5, u"已删除"_s },
                                     { 6, u"垃圾箱"_s } };
    return all;
}

struct Mail
{
    QString id;
    QString nick;
    QString email;
    QString subject;
    QString abstract;
    QString time;
    bool unread;
};

// The inbox. Its senders show a name and a QQ address side by side, as a
// friend's row does.
const QList<Mail> &inbox()
{
    static const QList<Mail> mails {
        { u"ZC0001-welcome"_s, u"QQ邮箱团队"_s, u"10000@qq.com"_s, u"欢迎使用QQ邮箱"_s,
          u"这是您的新邮箱。"_s, u"09:30"_s, true },
        { u"ZC0002-party"_s, u"张三"_s, u"10001@qq.com"_s, u"周末聚会"_s, u"周六晚上六点见。"_s,
          u"昨天"_s, false },
        { u"ZC0003-photos"_s, u"Tom Lee"_s, u"55667788@qq.com"_s, u"Re: 照片"_s,
          u"照片收到了，谢谢！"_s, u"3月2日"_s, false },
    };
    return mails;
}

} // namespace

// Has no host, so a caller puts one in front. For the sid "abc" it gives
// /home/index?sid=abc#/list/1/1. The part after # stays in the browser and never reaches the
// server.
QString homeAddress(const QString &sid)
{
    return HomePath.toString() % u"?sid="_s % sid % u"#/list/1/1"_s;
}

QString contactsRoute()
{
    return u"#/contacts"_s;
}

QString groupRoute(int groupId)
{
    return u"#/contacts/qq/"_s % QString::number(groupId);
}

namespace pages {

QString loginPage(const QString &error)
{
    QString body = u"<div class=\"login-box\">\n<h1>QQ邮箱</h1>\n"
                   "<div class=\"login-qrcode\" id=\"qrcode\">微信扫码登录</div>\n"_s;
    // The message is escaped because document() inserts the body as it stands. With an empty
    // message the #error element is absent, not just blank.
    if (!error.isEmpty())
        body += u"<p id=\"error\">"_s % esc(error) % u"</p>\n"_s;
    body += u"<form id=\"loginform\" method=\"post\" action=\""_s % LoginPagePath
            % u"?vt=passwd\">\n"
              "<p><label for=\"uin\">QQ号码</label><input id=\"uin\" name=\"uin\" "
              "type=\"text\"></p>\n"
              "<p><label for=\"pwd\">密码</label><input id=\"pwd\" name=\"pwd\" "
              "type=\"password\"></p>\n"
              "<p><button id=\"login\" type=\"submit\">登录</button></p>\n"
              "</form>\n</div>"_s;
    return qqf::test::pages::document(u"QQ邮箱登录"_s, body);
}

QString homePage()
{
    // The body stays empty for the script to fill. "defer" makes the script wait until the
    // document is parsed, so the body exists when it runs. The link and script tags go in through
    // the head argument, which document() does not escape.
    return qqf::test::pages::document(u"QQ邮箱"_s, QString(),
                                      u"<link rel=\"stylesheet\" href=\""_s % StylePath
                                              % u"\"><script src=\""_s % ScriptPath
                                              % u"\" defer></script>"_s);
}

QByteArray script()
{
    return resource(u"xmail.js"_s);
}

QByteArray style()
{
    return resource(u"xmail.css"_s);
}

} // namespace pages

namespace data {

namespace {

QString layoutName(ContactsLayout layout)
{
    switch (layout) {
    case ContactsLayout::RowsInView:
        break;
    case ContactsLayout::GrowingHover:
        return u"hover"_s;
    case ContactsLayout::GrowingBeside:
        return u"beside"_s;
    case ContactsLayout::Paged:
        return u"paged"_s;
    }
    return u"rows"_s;
}

QJsonArray friendRows(const StubGroup &group, qsizetype from, qsizetype to)
{
    QJsonArray list;
    const QList<ShownRow> rows = shownRows(group, Generation::SinglePage);
    for (qsizetype i = std::max<qsizetype>(0, from); i < std::min(to, rows.size()); ++i) {
        const StubFriend &f = group.friends.at(i);
        const QString remark = f.qqNickname == f.nickname ? QString() : f.qqNickname;
        QJsonObject row { { u"nick"_s, rows.at(i).name },
                          { u"email"_s, rows.at(i).address },
                          { u"remark"_s, remark },
                          { u"phone"_s, f.phone } };
        if (!f.hoverCard)
            row.insert(u"nocard"_s, true);
        list.append(row);
    }
    return list;
}

} // namespace

QJsonObject home(const QString &uin, ContactsLayout layout, int cardDelayMs)
{
    QJsonArray list;
    for (const Folder &folder : folders()) {
        const int total = folder.id == 1 ? 1 : 0; // the inbox's unread mail
        list.append(QJsonObject {
                { u"id"_s, folder.id }, { u"name"_s, folder.name }, { u"total"_s, total } });
    }
    const QJsonObject account { { u"nick"_s, AccountNickname.toString() },
                                { u"email"_s, QString(uin % u"@qq.com"_s) },
                                { u"xm_uin"_s,
                                  QString(u'9' % uin.left(16).rightJustified(16, u'0')) } };
    const QJsonObject contacts { { u"layout"_s, layoutName(layout) },
                                 { u"cardDelay"_s, cardDelayMs } };
    return { { u"account"_s, account }, { u"folders"_s, list }, { u"contacts"_s, contacts } };
}

QJsonObject mailList(int folder)
{
    // Stays empty for an id that is not in folders(). Such a request still gets a well-formed
    // answer: folder 4 gives its name with total 0, folder 99 an empty name with total 0.
    QString name;
    for (const Folder &f : folders()) {
        if (f.id == folder)
            name = f.name;
    }
    QJsonArray list;
    if (folder == 1) {
        for (const Mail &mail : inbox()) {
            const QJsonObject from { { u"nick"_s, mail.nick }, { u"email"_s, mail.email } };
            list.append(QJsonObject { { u"mailid"_s, mail.id },
                                      { u"subject"_s, mail.subject },
                                      { u"abstract"_s, mail.abstract },
                                      { u"time"_s, mail.time },
                                      { u"unread"_s, mail.unread },
                                      { u"from"_s, from } });
        }
    }
    // The total is the length of the list sent, as all mails of the folder go out in one answer.
    return {
        { u"dir"_s, folder }, { u"name"_s, name }, { u"total"_s, list.size() }, { u"list"_s, list }
    };
}

QJsonObject groupList(const QList<StubGroup> &groups)
{
    QJsonArray list;
    for (const StubGroup &group : groups) {
        list.append(QJsonObject { { u"id"_s, group.id },
                                  { u"name"_s, group.name },
                                  { u"count"_s, statedCount(group) } });
    }
    return { { u"groups"_s, list } };
}

QJsonObject friendList(const StubGroup &group)
{
    const QJsonArray list = friendRows(group, 0, group.friends.size());
    return { { u"groupid"_s, group.id },
             { u"name"_s, group.name },
             { u"total"_s, list.size() },
             { u"list"_s, list } };
}

QJsonObject friendBatch(const StubGroup &group, int start, int size)
{
    const qsizetype end = qsizetype(start) + std::max(0, size);
    return { { u"groupid"_s, group.id },
             { u"name"_s, group.name },
             { u"total"_s, statedCount(group) },
             { u"start"_s, start },
             { u"list"_s, friendRows(group, start, end) },
             { u"more"_s, end < group.friends.size() } };
}

QJsonObject friendPage(const StubGroup &group, int page)
{
    const qsizetype from = qsizetype(std::max(1, page) - 1) * PageSize;
    return {
        { u"groupid"_s, group.id },         { u"name"_s, group.name },
        { u"total"_s, statedCount(group) }, { u"page"_s, std::max(1, page) },
        { u"pagesize"_s, PageSize },        { u"list"_s, friendRows(group, from, from + PageSize) }
    };
}

} // namespace data

} // namespace qqf::test::singlepage
