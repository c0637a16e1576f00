#include "stubpages.h"

#include <QStringBuilder>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace qqf::test {

namespace {

QString esc(const QString &text)
{
    return text.toHtmlEscaped();
}

// Adds the first query item, so the path must not have a query yet and further items are appended
// with '&'.
QString withSid(QStringView path, const QString &sid)
{
    return path.toString() % u"?sid="_s % sid;
}

// The toolbar swaps its words when the checkbox is ticked, as the real list
// does when friends are selected.
const QString ListScript = uR"(<script>
window.addEventListener('DOMContentLoaded', function () {
    var box = document.getElementById('selectAll');
    box.addEventListener('change', function () {
        document.getElementById('tools').hidden = box.checked;
        document.getElementById('selTools').hidden = !box.checked;
    });
});
</script>)"_s;

// Opens an empty window and writes a document into it that names itself the
// mail service and asks the stand-in for WrittenPath (so a test sees that it
// was written); sends the window to `address` a second later, when given.
const QString EmptyWindowScript = uR"(<script>
function writeIntoEmptyWindow(address) {
    var w = window.open('');
    w.document.write('<title>QQ邮箱 - mail.qq.com</title><img src="/cgi-bin/written">');
    w.document.close();
    if (address)
        setTimeout(function () { w.location.href = address; }, 1000);
}
</script>)"_s;

// Nicknames keep their spaces in the copied text, as the program must cope with them.
const QString ListStyle = u"<style>a{margin-right:6px}#heading{font-weight:bold}"
                          ".nick{margin-right:1em;white-space:pre}</style>"_s;

} // namespace

// Returns a plain address with bare '&' signs. Code that puts it into an HTML attribute has to
// escape it first, as addressBookPage() does.
QString groupListAddress(const QString &sid, int groupId)
{
    return withSid(ContactListPath, sid) % u"&category=qq&groupid="_s % QString::number(groupId);
}

QString groupTableAddress(const QString &sid, int groupId)
{
    return groupListAddress(sid, groupId) % u"&view=table"_s;
}

QString logoutAddress(const QString &sid)
{
    return withSid(LogoutPath, sid) % u"&loc=frame_html,,,5"_s;
}

namespace pages {

// Only the title is escaped. Body and head go in as markup, so callers must escape any names or
// messages they put there.
QString document(const QString &title, const QString &body, const QString &head)
{
    return u"<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>"_s
            % esc(title) % u"</title>"_s % head % u"</head>\n<body>\n"_s % body
            % u"\n</body></html>\n"_s;
}

// Maps the "errtype" word of a redirect to the text shown. An unknown or empty reason gives an
// empty string, which the login pages take as no error.
QString loginErrorText(const QString &reason)
{
    if (reason == u"uin")
        return u"请输入正确的QQ号码。"_s;
    if (reason == u"sid")
        return u"您的登录已失效，请重新登录。"_s;
    return {};
}

QString loginPage(const QString &error)
{
    QString body = u"<h1>QQ邮箱</h1>\n"_s;
    if (!error.isEmpty())
        body += u"<p id=\"error\">"_s % esc(error) % u"</p>\n"_s;
    body += u"<form id=\"loginform\" method=\"post\" action=\""_s % LoginPath
            % u"?vt=passwd\">\n"
              "<p><label for=\"uin\">QQ号码</label><input id=\"uin\" name=\"uin\" "
              "type=\"text\"></p>\n"
              "<p><label for=\"pwd\">密码</label><input id=\"pwd\" name=\"pwd\" "
              "type=\"password\"></p>\n"
              "<p><button id=\"login\" type=\"submit\">登录</button></p>\n"
              "</form>"_s;
    return document(u"登录QQ邮箱"_s, body);
}

// The frame names are a contract with navigationPage(), whose links target "mainFrame"; with
// another name they would open a new window. The logout link targets "_top" so that it replaces
// the whole page, frames included.
QString framePage(const QString &sid)
{
    // The logout address is escaped because it holds '&'; the frame addresses have a single query
    // item and need none as long as the sid is plain letters and digits.
    const QString body = u"<div id=\"topbar\">QQ邮箱 <a id=\"logout\" href=\""_s
            % esc(logoutAddress(sid))
            % u"\" target=\"_top\">退出</a></div>\n"
              "<iframe id=\"leftFrame\" name=\"leftFrame\" src=\""_s
            % withSid(NavigationPath, sid)
            % u"\" style=\"width:180px;height:600px\"></iframe>"
              "<iframe id=\"mainFrame\" name=\"mainFrame\" src=\""_s
            % withSid(WelcomePath, sid) % u"\" style=\"width:760px;height:600px\"></iframe>"_s;
    return document(u"QQ邮箱"_s, body);
}

QString navigationPage(const QString &sid)
{
    const QString body = u"<ul>\n<li><a id=\"inbox\" href=\""_s % withSid(WelcomePath, sid)
            % u"\" target=\"mainFrame\">收件箱</a></li>\n"
              "<li><a id=\"allmail\" href=\""_s
            % withSid(WelcomePath, sid)
            % u"\" target=\"mainFrame\">全部邮件</a></li>\n"
              "<li><a id=\"contacts\" href=\""_s
            % withSid(ContactListPath, sid) % u"\" target=\"mainFrame\">通讯录</a></li>\n</ul>"_s;
    return document(u"导航"_s, body);
}

QString welcomePage(const QString &sid)
{
    Q_UNUSED(sid)
    return document(u"首页"_s, u"<p>欢迎使用QQ邮箱。</p>"_s);
}

QString addressBookPage(const QString &sid, const QList<StubGroup> &groups)
{
    QString body = u"<h1>通讯录</h1>\n<h2>QQ好友</h2>\n<ul>\n"_s;
    for (const StubGroup &group : groups) {
        // The id joins "group" and the number, so group 7 is found as #group7. Its text is the
        // name and the count with no space between, such as name(3).
        body += u"<li><a id=\"group"_s % QString::number(group.id) % u"\" href=\""_s
                % esc(groupListAddress(sid, group.id)) % u"\">"_s % esc(group.name) % u"("_s
                % QString::number(group.friends.size()) % u")</a></li>\n"_s;
    }
    body += u"</ul>"_s;
    return document(u"通讯录"_s, body);
}

QString groupListPage(const StubGroup &group)
{
    QString body;
    // Only a rough guess to save reallocations; longer names just make the string grow.
    body.reserve(200 + 120 * group.friends.size());
    // The spans follow each other without white space, since any space between them would turn up
    // in the copied text. Both word sets are in the page, and ListScript hides one or the other as
    // the checkbox changes; the hidden one is not copied.
    body += u"<div id=\"toolbar\"><input type=\"checkbox\" id=\"selectAll\">"
            "<span id=\"tools\"><a href=\"#\">工具</a><a href=\"#\">新建组</a>"
            "<a href=\"#\">通讯录</a></span>"
            "<span id=\"selTools\" hidden><a href=\"#\">写信</a><a href=\"#\">添加到通讯录</a>"
            "</span></div>\n"
            "<div id=\"heading\"><span>QQ网友</span><span>("_s
            % QString::number(group.friends.size()) % u")</span><span id=\"groupName\">"_s
            % esc(group.name)
            % u"</span><span class=\"col\">姓名↓</span><span class=\"col\">邮箱↓</span></div>\n"_s;
    for (const StubFriend &f : group.friends) {
        body += u"<div class=\"friend\"><span class=\"nick\">"_s % esc(f.nickname)
                % u"</span><span class=\"addr\">"_s % f.qqNumber % u"@qq.com</span></div>\n"_s;
    }
    return document(group.name, body, ListStyle % ListScript);
}

// Shows the same friends as groupListPage() in table cells, which browsers separate when the text
// is copied. It has no checkbox, and so goes without ListScript, which looks for #selectAll.
QString groupTablePage(const StubGroup &group)
{
    QString body;
    body.reserve(200 + 120 * group.friends.size());
    body += u"<div id=\"toolbar\"><span id=\"tools\"><a href=\"#\">工具</a><a href=\"#\">新建组</a>"
            "<a href=\"#\">通讯录</a></span></div>\n"
            "<div id=\"heading\"><span>QQ网友</span><span>("_s
            % QString::number(group.friends.size()) % u")</span><span id=\"groupName\">"_s
            % esc(group.name)
            % u"</span><span class=\"col\">姓名↓</span><span class=\"col\">邮箱↓</span></div>\n"
              "<table id=\"friends\">"_s;
    for (const StubFriend &f : group.friends) {
        body += u"<tr><td class=\"nick\">"_s % esc(f.nickname) % u"</td><td class=\"addr\">"_s
                % f.qqNumber % u"@qq.com</td></tr>"_s;
    }
    body += u"</table>"_s;
    return document(group.name, body, ListStyle);
}

// The port is needed because the links to the other hosts are absolute and must lead back to this
// same server.
QString mailPage(const QString &sid, quint16 port)
{
    const QString outside = u"http://"_s % OutsideHost % u':' % QString::number(port);
    const QString subdomain = u"http://"_s % SubdomainHost % u':' % QString::number(port);
    // All four values must be given in one arg() call, which fills the places in a single pass.
    // With chained calls, the percent signs of an encoded address would be taken for places: the
    // "%20" in the attachment's name would read as place 20.
    const QString link = u"<p><a id=\"%1\" href=\"%2\" target=\"%3\">%4</a></p>\n"_s;
    // The link targets decide what is tried: "_blank" asks for a new window, "_top" leaves the
    // frames, and "_self" stays in the frame for the attachments. The two empty-window buttons
    // call the same function; only the second passes an address, so only its window moves on after
    // being written. The advertisement button adds a frame from the outside host, whose page opens
    // a window without a click inside it.
    const QString body = u"<h1>一封邮件</h1>\n"_s
            % link.arg(u"outsideLink"_s, esc(outside % u"/news?from=mail"_s), u"_blank"_s,
                       u"新闻（新窗口）"_s)
            % link.arg(u"outsideTopLink"_s, esc(outside % u"/news?from=top"_s), u"_top"_s,
                       u"新闻（本窗口）"_s)
            % u"<p><button id=\"outsideScript\" onclick=\"window.open('"_s % outside
            % u"/popup')\">打开窗口</button></p>\n"_s
            % link.arg(u"subdomainLink"_s, esc(subdomain % withSid(ContactListPath, sid)),
                       u"_blank"_s, u"通讯录（新窗口）"_s)
            % link.arg(u"subdomainTopLink"_s, esc(subdomain % withSid(ReadMailPath, sid)),
                       u"_top"_s, u"这封邮件（本窗口）"_s)
            % link.arg(u"attachment"_s, esc(attachmentAddress(sid, u"附件 1.txt"_s)), u"_self"_s,
                       u"附件 1.txt"_s)
            % link.arg(u"longAttachment"_s, esc(attachmentAddress(sid, longAttachmentName())),
                       u"_self"_s, u"名字很长的附件"_s)
            % link.arg(u"overrideAttachment"_s,
                       esc(attachmentAddress(sid, OverrideAttachmentName.toString())), u"_self"_s,
                       u"名字倒过来的附件"_s)
            % u"<p><button id=\"emptyWindowWrite\" onclick=\"writeIntoEmptyWindow()\">"
              "写空白窗口</button></p>\n"
              "<p><button id=\"emptyWindowWriteThenGo\" onclick=\"writeIntoEmptyWindow('"_s
            % esc(subdomain % withSid(ContactListPath, sid))
            % u"')\">写空白窗口再打开通讯录</button></p>\n"
              "<p><button id=\"advertisement\" onclick=\"var f = document.createElement("
              "'iframe'); f.src = '"_s
            % outside % AdvertisementPath
            % u"'; document.body.appendChild(f);\">广告</button></p>\n"_s;
    return document(u"邮件"_s, body, EmptyWindowScript);
}

QString advertisementPage()
{
    // The script in the body runs while the page is being parsed, so the function it calls must
    // already be defined in the head.
    return document(u"广告"_s, u"<p>广告</p><script>writeIntoEmptyWindow();</script>"_s,
                    EmptyWindowScript);
}

QString messagePage(const QString &title, const QString &text)
{
    // The text is escaped here and the title by document(), so callers pass both as plain text.
    return document(title, u"<p id=\"message\">"_s % esc(text) % u"</p>"_s);
}

} // namespace pages

// The contents depend on the name alone, so a test can build them again and compare them with a
// saved file. Each number is the offset at which it stands: for the name "a" the first line takes
// 13 bytes, and "13 " and "16 " follow. The loop stops at the first size of 300000 or more, which
// is at most 300006 because the last number adds no more than 7 bytes.
QByteArray attachmentBytes(const QString &name)
{
    QByteArray bytes = "attachment " + name.toUtf8() + "\n";
    while (bytes.size() < 300000)
        bytes += QByteArray::number(bytes.size()) + ' ';
    return bytes;
}

// Thirteen times 7 characters and ".txt" make 95 characters, but 277 bytes in UTF-8. That is over
// the 255 bytes many Linux file systems allow for a name, though the count of characters is well
// below it.
QString longAttachmentName()
{
    QString name;
    for (int i = 0; i < 13; ++i)
        name += u"很长的附件名称"_s;
    return name + u".txt"_s;
}

QString attachmentAddress(const QString &sid, const QString &name)
{
    // The encoding works on UTF-8 and also covers '&', '=' and spaces, so the name cannot break
    // the query apart. Its result is pure ASCII, which makes fromLatin1() lossless.
    return withSid(AttachmentPath, sid) % u"&name="_s
            % QString::fromLatin1(QUrl::toPercentEncoding(name));
}

// Follows groupListPage() from top to bottom: the toolbar words for the checkbox state, the
// heading run together, then one line per friend with nickname and address joined. The names are
// not escaped, since a browser copies the text and not the markup. Lines are separated, not ended,
// by a line break, so an empty group gives just the first two lines.
QString expectedCopiedText(const StubGroup &group, ListCheckbox checkbox)
{
    QString text = checkbox == ListCheckbox::Ticked ? u"写信添加到通讯录"_s : u"工具新建组通讯录"_s;
    text += u"\nQQ网友("_s % QString::number(group.friends.size()) % u")"_s % group.name
            % u"姓名\u2193邮箱\u2193"_s;
    for (const StubFriend &f : group.friends)
        text += u"\n"_s % f.nickname % f.qqNumber % u"@qq.com"_s;
    return text;
}

} // namespace qqf::test
