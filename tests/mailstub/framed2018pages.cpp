/*
 * Builds the HTML of a stub mail site as strings: a frame page whose iframe starts on the welcome
 * page, and an address book page with a toolbar, a group panel and the open group's friends.
 * Helpers return fragments, and the two functions in pages join them into a body that goes to the
 * shared document() with its style. The links carry the sid from page to page.
 * expectedCopiedText() spells out the text of the address book page by hand, so a change to the
 * visible wording or order has to be made in both places.
 */
#include "framed2018pages.h"

#include "tests/mailstub/stubpages.h"

#include <QStringBuilder>

using namespace Qt::StringLiterals;

namespace qqf::test::framed2018 {

namespace {

// Serves both text and attribute values. It turns <, >, & and the double quote into entities but
// leaves the apostrophe, so attributes filled with it must stand in double quotes.
QString esc(const QString &text)
{
    return text.toHtmlEscaped();
}

QString contactAddress(const QString &sid)
{
    return AddressBookPath.toString() % u"?sid="_s % sid % u"&operate=view&t=contact"_s;
}

// The bar's 44px and the navigation's 150px come back in #mainFrame's offsets and calc() sizes;
// change them together or the frame overlaps its neighbours. An iframe does not stretch between
// offsets as a div does, so it needs the explicit width and height.
const QString FrameStyle = uR"(<style>
html,body{margin:0;height:100%;font:12px/1.5 Verdana,"Microsoft YaHei",sans-serif}
a{color:#1d5494;text-decoration:none}
#topbar{height:44px;line-height:44px;padding:0 16px;background:#3d6aa6;color:#fff}
#topbar a{color:#fff}
#topbar .logo{font-size:18px;font-weight:bold;margin-right:24px}
#navbar{position:absolute;top:44px;left:0;bottom:0;width:150px;background:#e6eef7}
#navbar ul{margin:0;padding:8px 0;list-style:none}
#navbar li a{display:block;padding:3px 20px}
#compose{display:block;margin:10px 20px 0;padding:3px 0;border:1px solid #8aa7cf;text-align:center;background:#fff}
#mainFrame{position:absolute;top:44px;left:150px;width:calc(100% - 150px);height:calc(100% - 44px);border:0}
</style>)"_s;

// A reset like the service's own: no margins, no list bullets, small type.
const QString BookStyle = uR"(<style>
html,body,h2,ul,li{margin:0;padding:0}
body{font:12px/1.5 Verdana,"Microsoft YaHei",sans-serif;color:#000;background:#fff}
ul{list-style:none}
a{color:#1d5494;text-decoration:none}
.toolbar{height:34px;line-height:34px;padding:0 10px;background:#eaf0f7;border-bottom:1px solid #c4d2e3}
.search{display:inline-block;margin-right:12px;vertical-align:middle}
.search input{width:180px;height:18px;padding:1px 5px;border:1px solid #9aabbf;font-size:12px}
.btn{display:inline-block;height:22px;line-height:22px;margin-right:6px;padding:0 9px;border:1px solid #a9b9cc;border-radius:2px;background:#f6f9fc;color:#000;vertical-align:middle;cursor:default;-webkit-user-select:none;user-select:none}
.btn-icon{width:14px;padding:0 4px;background:#f6f9fc linear-gradient(#7c95b5,#7c95b5) no-repeat center/10px 10px}
.btn .arrow{display:inline-block;width:0;height:0;margin-left:5px;border:4px solid transparent;border-top-color:#333;border-bottom:0;vertical-align:middle}
.main{position:relative}
.grp-panel{position:absolute;top:0;left:0;width:170px;padding:8px 0;border-right:1px solid #d5dde7}
.grp-head{position:relative;padding:6px 10px 2px;color:#666;font-weight:bold}
.grp-new{position:absolute;right:10px;font-weight:normal}
.grp-item{display:block;padding:2px 20px;color:#000}
.grp-item:hover{background:#eef3f9}
.grp-cur,.grp-cur:hover{background:#c9dcf2;font-weight:bold}
.list-panel{margin-left:171px;padding:8px 14px}
h2{font-size:14px;line-height:28px}
.list-head{height:24px;line-height:24px;border-bottom:1px solid #d5dde7;color:#555}
.list-head .col,.row span{display:inline-block;overflow:hidden;vertical-align:top}
.col-check{width:26px}
.col-name,.row .name{width:240px;white-space:pre;text-overflow:ellipsis}
.col-addr,.row .addr{width:260px}
.col-phone{width:120px}
.sort{font-style:normal;color:#1d5494}
.sort-off{visibility:hidden}
.row{height:26px;line-height:26px;border-bottom:1px solid #eef1f5}
.row:hover{background:#f4f7fb}
.row-check{width:13px;margin:0 13px 0 0;vertical-align:middle}
</style>)"_s;

// Ticking rows swaps the toolbar's buttons for the ones that act on them, as
// the service does.
const QString BookScript = uR"(<script>
window.addEventListener('DOMContentLoaded', function () {
    var list = document.getElementById('friendList');
    var all = document.getElementById('selectAll');
    function update() {
        var any = !!list.querySelector('input.row-check:checked');
        document.getElementById('tools').style.display = any ? 'none' : '';
        document.getElementById('selTools').style.display = any ? '' : 'none';
    }
    all.addEventListener('change', function () {
        list.querySelectorAll('input.row-check').forEach(function (box) { box.checked = all.checked; });
        update();
    });
    list.addEventListener('change', update);
});
</script>)"_s;

// The spans tools and selTools are the two sets of buttons that BookScript swaps by id; the second
// starts hidden because no row is ticked yet. The .btn style forbids selecting the labels, which
// keeps 工具 out of expectedCopiedText().
QString toolbar()
{
    return u"<div class=\"toolbar\" id=\"toolbar\">"
           "<span class=\"search\"><input type=\"text\" id=\"searchInput\" "
           "placeholder=\"搜索全部联系人\"></span>"
           "<span id=\"tools\">"
           "<a class=\"btn btn-icon\" title=\"新建联系人\" href=\"javascript:;\"></a>"
           "<a class=\"btn btn-icon\" title=\"导入联系人\" href=\"javascript:;\"></a>"
           "<a class=\"btn\" id=\"toolsMenu\" href=\"javascript:;\">工具<i class=\"arrow\"></i></a>"
           "</span>"
           "<span id=\"selTools\" style=\"display:none\">"
           "<a class=\"btn\" id=\"writeMail\" href=\"javascript:;\">写信</a>"
           "<a class=\"btn\" id=\"addToBook\" href=\"javascript:;\">添加到通讯录</a>"
           "</span></div>\n"_s;
}

// Takes href and name unescaped and escapes them here; id goes in as it is. The parentheses stand
// outside the spans with no space around them, so an entry reads "name(3)".
QString groupEntry(const QString &id, const QString &href, const QString &name, qsizetype count,
                   bool open)
{
    return u"<a class=\"grp-item"_s % (open ? u" grp-cur"_s : QString()) % u"\" id=\""_s % id
            % u"\" href=\""_s % esc(href) % u"\"><span>"_s % esc(name) % u"</span>(<span>"_s
            % QString::number(count) % u"</span>)</a>\n"_s;
}

// A null open stands for the view of all contacts and highlights the 全部 entry instead of a group.
// The two fixed entries show 0 whatever the groups hold, and expectedCopiedText() repeats those
// zeros.
QString groupPanel(const QString &sid, const QList<StubGroup> &groups, const StubGroup *open)
{
    QString panel = u"<div class=\"grp-panel\" id=\"groupPanel\">\n"
                    "<div class=\"grp-head\"><a class=\"grp-new\" href=\"javascript:;\">新建组</a>"
                    "通讯录</div>\n"_s
            % groupEntry(u"groupAll"_s, addressBookAddress(sid), u"全部"_s, 0, open == nullptr)
            % u"<div class=\"grp-head\">其他联系人</div>\n"_s
            % groupEntry(u"groupHistory"_s, u"javascript:;"_s, u"历史联系人"_s, 0, false)
            % u"<div class=\"grp-head\">QQ好友</div>\n"_s;
    for (const StubGroup &group : groups) {
        // The open group is recognised by its id, not its address in memory, so open may point to
        // a copy of the list's element.
        panel += groupEntry(u"group"_s % QString::number(group.id), groupListAddress(sid, group.id),
                            group.name, group.friends.size(), open && open->id == group.id);
    }
    return panel % u"</div>\n"_s;
}

// With a null open the panel is titled 全部, has the two extra column heads and holds an empty list.
QString listPanel(const StubGroup *open)
{
    QString panel;
    // A rough size to save reallocations, not a limit: ten friends reserve 400 + 1300 = 1700
    // characters, and the string still grows if the names are longer.
    panel.reserve(400 + (open ? 130 * open->friends.size() : 0));
    // The qq view shows two columns; the others add telephone and group.
    panel += u"<div class=\"list-panel\">\n<h2 id=\"listTitle\">"_s
            % esc(open ? open->name : u"全部"_s)
            % u"</h2>\n<div class=\"list-head\"><span class=\"col col-check\">"
              "<input type=\"checkbox\" id=\"selectAll\" class=\"row-check\"></span>"
              "<span class=\"col col-name\">姓名<i class=\"sort\">↓</i></span>"
              "<span class=\"col col-addr\">邮箱<i class=\"sort sort-off\">↓</i></span>"_s
            % (open ? QString()
                    : u"<span class=\"col col-phone\">电话</span><span class=\"col\">分组</span>"_s)
            % u"</div>\n<ul id=\"friendList\">\n"_s;
    if (open) {
        // expectedCopiedText() gets its rows from the same call, so the page and the expected text
        // agree on which rows show and how they are written.
        const QList<ShownRow> rows = shownRows(*open, Generation::Framed2018);
        for (const ShownRow &row : rows) {
            panel += u"<li class=\"row\"><input type=\"checkbox\" class=\"row-check\">"
                     "<span class=\"name\">"_s
                    % esc(row.name) % u"</span><span class=\"addr\">"_s % esc(row.address)
                    % u"</span></li>\n"_s;
        }
    }
    return panel % u"</ul>\n</div>\n"_s;
}

} // namespace

// Returns a plain address with bare & signs. Whoever puts it into an href must pass it through
// esc(), as groupEntry() and framePage() do.
QString addressBookAddress(const QString &sid)
{
    return contactAddress(sid) % u"&view=normal&loc=frame_html,,,23"_s;
}

// The id given here is the one groupPanel() also uses for the entry's element id, so group 5 is
// the element group5 with a link ending in groupid=5.
QString groupListAddress(const QString &sid, int groupId)
{
    return contactAddress(sid) % u"&view=qq&groupid="_s % QString::number(groupId);
}

namespace pages {

// The links open in the iframe because their target equals its name attribute, mainFrame; renaming
// one alone would send them to a new window. Logging out targets _top and so replaces the whole
// page. The address book appears only once the contacts link is followed.
QString framePage(const QString &sid, const QString &uin)
{
    // The type is written out on purpose: % yields a builder that may refer to temporaries, which
    // with auto would be gone after this statement.
    const QString body = u"<div id=\"topbar\"><span class=\"logo\">QQ邮箱</span>"
                         "<b id=\"useralias\">"_s
            % esc(AccountNickname.toString()) % u"</b>&lt;<span id=\"useraddr\">"_s % esc(uin)
            % u"@qq.com</span>&gt; | <a id=\"logout\" href=\""_s % esc(logoutAddress(sid))
            % u"\" target=\"_top\">退出</a></div>\n"
              "<div id=\"navbar\"><a id=\"compose\" href=\""_s
            % esc(WelcomePath.toString() % u"?sid="_s % sid)
            % u"\" target=\"mainFrame\">写信</a>\n<ul>\n"
              "<li><a id=\"inbox\" href=\""_s
            % esc(WelcomePath.toString() % u"?sid="_s % sid)
            % u"\" target=\"mainFrame\">收件箱</a></li>\n"
              "<li><a id=\"contacts\" href=\""_s
            % esc(addressBookAddress(sid))
            % u"\" target=\"mainFrame\">通讯录</a></li>\n</ul></div>\n"
              "<iframe id=\"mainFrame\" name=\"mainFrame\" src=\""_s
            % esc(WelcomePath.toString() % u"?sid="_s % sid) % u"\"></iframe>"_s;
    // The long qualification is needed, since pages:: alone would find the namespace this function
    // is in.
    return qqf::test::pages::document(u"QQ邮箱"_s, body, FrameStyle);
}

// A null open gives the page as first reached from the frame's contacts link; otherwise it shows
// that group's friends.
QString addressBookPage(const QString &sid, const QList<StubGroup> &groups, const StubGroup *open)
{
    const QString body = toolbar() % u"<div class=\"main\">\n"_s % groupPanel(sid, groups, open)
            % listPanel(open) % u"</div>"_s;
    // BookScript waits for DOMContentLoaded before it looks up its elements, so it works even when
    // it stands ahead of the body.
    return qqf::test::pages::document(u"通讯录"_s, body, BookStyle % BookScript);
}

} // namespace pages

// Follows the page from top to bottom: search box, group panel, title, column heads, rows. It
// takes a reference because there is no expected text for the view without an open group.
QString expectedCopiedText(const QList<StubGroup> &groups, const StubGroup &open)
{
    // The search box counts with its placeholder, while the button labels are left out. 新建组 and
    // 通讯录 share a line because the link is followed directly by the text.
    QString text = u"搜索全部联系人\n新建组通讯录\n全部(0)\n其他联系人\n历史联系人(0)\nQQ好友"_s;
    for (const StubGroup &group : groups)
        text += u'\n' % group.name % u'(' % QString::number(group.friends.size()) % u')';
    // One arrow only: the one after 邮箱 is in the page too, but its sort-off style hides it.
    text += u'\n' % open.name % u"\n姓名\u2193邮箱"_s;
    for (const ShownRow &row : shownRows(open, Generation::Framed2018))
        text += u'\n' % row.name % row.address;
    return text;
}

} // namespace qqf::test::framed2018
