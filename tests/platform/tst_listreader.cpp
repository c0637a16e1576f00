// The browser reads a list from the structure of small pages, each a shape a
// mail service may draw its address book in, in a real Qt WebEngine.

#include "platform/qt/listreader.h"
#include "platform/qt/webenginebrowser.h"
#include "platform/qt/webengineenvironment.h"
#include "platform/qt/webenginepage.h"
#include "tests/platform/panelpages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Loads small made-up pages into a browser widget and compares the PageList read from each with
// the rows, heading, open group and title expected. A new browser is made for each test function
// and each data row; load() puts a page into it and waits, readList() reads it, and evaluate()
// asks the page about its state before or after the reading. Frames, scrolling and a row limit
// have tests of their own, the last of which calls ReadPageList() directly to pass its limits. The
// constant bounds the waits for the page, in milliseconds.
constexpr int Timeout = 30000;

// The fixed title is what readsRows() expects in list.title, so a change here must be made there
// too.
QString page(const QString &body)
{
    return u"<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>页面标题</title></head>"
           "<body style=\"margin:0\">"_s
            + body + u"</body></html>"_s;
}

// Rows as "name|address|address".
QStringList rowTexts(const qqf::PageList &list)
{
    QStringList texts;
    for (const qqf::PageListRow &row : list.rows)
        texts.append((QStringList { row.name } + row.addresses).join(u'|'));
    return texts;
}

// A list of `count` friends that draws only the rows in its 300-pixel view and
// starts scrolled down. "reversed": rows placed absolutely, their elements
// in reverse order; "spacers": rows in order between two empty blocks that
// stand for the rows not drawn; "recycled": the same row elements all along,
// placed and filled anew as the list scrolls; "measured": rows in order
// between spacers, as many as the box is high.
QString partlyDrawnList(int count, const QString &kind = u"reversed"_s)
{
    return page(uR"(<h2>好友列表</h2>
<div id="box" style="height:300px;overflow-y:auto;position:relative">
<div id="space" style="position:relative"></div></div>
<script>
var N = %1, H = 30, kind = '%2';
var box = document.getElementById('box'), space = document.getElementById('space');
function row(i, style) {
    return '<div class="row" style="height:' + H + 'px;' + style + '"><input type="checkbox">'
        + '<span class="nick">好友 ' + i + '</span> <span class="mail">' + (10000 + i)
        + '@qq.com</span></div>';
}
var scrolls = 0;
function draw() {
    var first = Math.floor(box.scrollTop / H), last = Math.min(N, first + 11), html = '';
    if (kind === 'measured')
        last = Math.min(N, first + Math.ceil(box.clientHeight / H) + 1);
    if (kind === 'recycled') {
        // As many rows as the view holds, at the end as anywhere else.
        space.style.height = (N * H) + 'px';
        while (space.children.length < 10)
            space.insertAdjacentHTML('beforeend', row(0, 'position:absolute;left:0'));
        for (var k = 0; k < 10; ++k) {
            var r = space.children[k], i = first + k;
            r.style.top = (i * H) + 'px';
            r.querySelector('.nick').textContent = '好友 ' + i;
            r.querySelector('.mail').textContent = (10000 + i) + '@qq.com';
        }
        return;
    }
    if (kind === 'reversed') {
        space.style.height = (N * H) + 'px';
        for (var i = last - 1; i >= first; --i)
            html += row(i, 'position:absolute;left:0;top:' + (i * H) + 'px');
    } else {
        html = '<div style="height:' + (first * H) + 'px"></div>';
        for (var i = first; i < last; ++i)
            html += row(i, '');
        html += '<div style="height:' + ((N - last) * H) + 'px"></div>';
    }
    space.innerHTML = html;
}
box.addEventListener('scroll', function () { ++scrolls; requestAnimationFrame(draw); });
draw();
box.scrollTop = 600;
</script>)"_s.arg(count)
                        .arg(kind));
}

// The rows "友i|(1000+i)@qq.com" for i from `from` on; with `named`, the name
// alone (an address never shown).
QStringList friendRows(int from, int count, bool named = false)
{
    QStringList rows;
    for (int i = from; i < from + count; ++i)
        rows.append(named ? u"友%1"_s.arg(i) : u"友%1|%2@qq.com"_s.arg(i).arg(1000 + i));
    return rows;
}

// What the small pages below share: `f(i)`, the i-th friend's row.
const QString FriendRow = uR"(<script>
function f(i) {
    return '<li class="item"><span class="nick">友' + i + '</span> <span class="mail">'
        + (1000 + i) + '@qq.com</span></li>';
}
</script>)"_s;

// A group panel with `open` the open entry and another group's count beside
// it.
QString panel(const QString &open)
{
    return u"<div class=\"groups\"><h3>QQ好友</h3><ul><li class=\"on\"><a href=\"#\">%1</a></li>"
           "<li><a href=\"#\">同事(99)</a></li></ul></div>"_s.arg(open);
}

// Two friends under `above`, with `below` after them.
QString twoFriends(const QString &above, const QString &below = {})
{
    return above
            + u"<ul><li><span>友0</span><span>1000@qq.com</span></li>"
              "<li><span>友1</span><span>1001@qq.com</span></li></ul>"_s
            + below;
}

// A list in a 300-pixel scroller that shows `batch` rows and, when scrolled
// to its end, fetches the next `batch` after `delay` ms, until `delivered`;
// `line` is drawn after the rows while more are to come.
QString growingList(int batch, int delivered, int delay, const QString &above, const QString &line)
{
    return page(FriendRow + above
                + uR"(<div id="box" style="height:300px;overflow-y:auto"><ul id="list"></ul>%4</div>
<script>
var shown = 0, loading = false, box = document.getElementById('box');
function add(n) {
    var html = '';
    for (var k = 0; k < n && shown < %2; ++k)
        html += f(shown++);
    document.getElementById('list').insertAdjacentHTML('beforeend', html);
    var more = document.getElementById('more');
    if (shown >= %2 && more)
        more.remove();
}
add(%1);
box.addEventListener('scroll', function () {
    if (loading || shown >= %2 || box.scrollTop + box.clientHeight < box.scrollHeight - 5)
        return;
    loading = true;
    setTimeout(function () { add(%1); loading = false; }, %3);
});
</script>)"_s.arg(batch)
                          .arg(delivered)
                          .arg(delay)
                          .arg(line));
}

// `total` friends in pages of 20 with a pager under them: "text" (上一页 1 2 3
// 下一页 共N人), "symbol" (‹ 1 2 3 ›), "numbers" (1 2 3), "button" (Next).
// A page comes 100 ms after its control is clicked.
QString pagedList(int total, const QString &kind)
{
    return page(FriendRow
                + uR"(<h2>我的好友 (%1)</h2><ul id="list"></ul><div class="pager" id="pager"></div>
<script>
var TOTAL = %1, SIZE = 20, KIND = '%2', current = 0;
function go(k, text, cls) {
    return '<a href="javascript:;" class="' + (cls || '') + '" data-go="' + k + '">' + text + '</a>';
}
function draw() {
    var html = '', pages = Math.ceil(TOTAL / SIZE), last = current === pages - 1;
    for (var i = current * SIZE; i < Math.min(TOTAL, (current + 1) * SIZE); ++i)
        html += f(i);
    document.getElementById('list').innerHTML = html;
    var numbers = '';
    for (var k = 0; k < pages; ++k)
        numbers += k === current ? '<span class="current">' + (k + 1) + '</span> ' : go(k, k + 1) + ' ';
    var pager = '';
    if (KIND === 'text')
        pager = go(current - 1, '上一页') + numbers
            + (last ? '<span class="disabled">下一页</span>' : go(current + 1, '下一页')) + ' 共' + TOTAL + '人';
    else if (KIND === 'symbol')
        pager = go(current - 1, '‹', 'page-prev') + numbers + go(current + 1, '›', last ? 'page-next disabled' : 'page-next');
    else if (KIND === 'numbers')
        pager = numbers;
    else
        pager = numbers + '<button data-go="' + (current + 1) + '"' + (last ? ' disabled' : '') + '>Next</button>';
    document.getElementById('pager').innerHTML = pager;
}
document.getElementById('pager').addEventListener('click', function (e) {
    var to = e.target.closest('[data-go]');
    if (!to || to.hasAttribute('disabled') || to.classList.contains('disabled'))
        return;
    var k = +to.getAttribute('data-go');
    if (k < 0 || k >= Math.ceil(TOTAL / SIZE))
        return;
    setTimeout(function () { current = k; draw(); }, 100);
});
draw();
</script>)"_s.arg(total)
                          .arg(kind));
}

// Rows that draw the nickname alone. "card": the new version's card while
// the pointer rests on a row; "tooltip": a tip drawn in the row on
// mouseover; "pane": the address in a pane a click on the row fills;
// "none": nothing ever shows it. The row `unnamed` draws an empty nickname.
QString namesOnlyList(int count, const QString &kind, const QString &above, int unnamed = -1)
{
    return page(above
                + uR"(<div class="list" id="list"></div><div id="pane"></div>
<script>
var N = %1, KIND = '%2', UNNAMED = %3, list = document.getElementById('list'), timer = 0;
function nick(i) { return i === UNNAMED ? '' : '友' + i; }
for (var i = 0; i < N; ++i)
    list.insertAdjacentHTML('beforeend', '<div class="item"><div class="xmail-cmp-account">'
        + '<span class="cmp-account-nick">' + nick(i) + '</span></div></div>');
Array.prototype.forEach.call(list.children, function (row, i) {
    var address = (1000 + i) + '@qq.com';
    if (KIND === 'card') {
        row.addEventListener('mouseenter', function () {
            timer = setTimeout(function () {
                var card = document.createElement('div');
                card.className = 'xmail-cmp-account-card';
                card.innerHTML = '<span class="cmp-account-nick">' + nick(i) + '</span>'
                    + '<span class="cmp-email-address">' + address + '</span>';
                document.body.appendChild(card);
            }, 60);
        });
        row.addEventListener('mouseleave', function () {
            clearTimeout(timer);
            var card = document.querySelector('.xmail-cmp-account-card');
            if (card)
                card.remove();
        });
    } else if (KIND === 'tooltip') {
        row.addEventListener('mouseover', function () {
            if (!row.querySelector('.tip'))
                row.insertAdjacentHTML('beforeend', '<div class="tip">' + address + '</div>');
        });
        row.addEventListener('mouseout', function () {
            var tip = row.querySelector('.tip');
            if (tip)
                tip.remove();
        });
    } else if (KIND === 'pane') {
        row.addEventListener('click', function () {
            setTimeout(function () {
                document.getElementById('pane').innerHTML = '<b>邮箱</b> <span>' + address + '</span>';
            }, 50);
        });
    }
});
</script>)"_s.arg(count)
                          .arg(kind)
                          .arg(unnamed));
}

// A list that draws only the rows in view, as partlyDrawnList, but `delay`
// ms after each scroll; with `back`, it scrolls itself back to the top a
// while after some of the scrolls; `more` rows come once, 600 ms after its
// end is reached.
QString lateList(int count, int delay, bool back = false, int more = 0)
{
    return page(uR"(<h2>好友列表</h2>
<div id="box" style="height:300px;overflow-y:auto;position:relative">
<div id="space" style="position:relative"></div></div>
<script>
var N = %1, H = 30, DELAY = %2, BACK = %3, MORE = %4, scrolls = 0, backs = 0;
var box = document.getElementById('box'), space = document.getElementById('space');
function draw() {
    var first = Math.floor(box.scrollTop / H), last = Math.min(N, first + 11), html = '';
    html = '<div style="height:' + (first * H) + 'px"></div>';
    for (var i = first; i < last; ++i)
        html += '<div class="row" style="height:' + H + 'px"><span class="nick">友' + i
            + '</span> <span class="mail">' + (1000 + i) + '@qq.com</span></div>';
    html += '<div style="height:' + ((N - last) * H) + 'px"></div>';
    space.innerHTML = html;
}
box.addEventListener('scroll', function () {
    setTimeout(function () { requestAnimationFrame(draw); }, DELAY);
    if (MORE && box.scrollTop + box.clientHeight >= box.scrollHeight - 2) {
        var more = MORE;
        MORE = 0;
        setTimeout(function () { N += more; requestAnimationFrame(draw); }, 600);
    }
    if (BACK && box.scrollTop > 0 && ++scrolls % 3 === 0 && backs < 4) {
        ++backs;
        setTimeout(function () { box.scrollTop = 0; }, DELAY + 120);
    }
});
draw();
</script>)"_s.arg(count)
                        .arg(delay)
                        .arg(back ? u"true"_s : u"false"_s)
                        .arg(more));
}

// The page itself scrolls a list that draws only the rows in view, while a
// clock elsewhere changes every 16 ms and a box spins all the time.
QString busyPageList(int count)
{
    return page(uR"(<div id="clock" style="position:fixed;top:0;right:0"></div>
<div id="spin" style="position:fixed;top:20px;right:0;width:10px;height:10px;background:red"></div>
<h2>好友列表</h2><div id="space"></div>
<script>
var N = %1, H = 30, space = document.getElementById('space'), angle = 0;
function draw() {
    var first = Math.max(0, Math.floor((scrollY - 40) / H)), last = Math.min(N, first + 24);
    var html = '<div style="height:' + (first * H) + 'px"></div>';
    for (var i = first; i < last; ++i)
        html += '<div class="row" style="height:' + H + 'px"><span class="nick">友' + i
            + '</span> <span class="mail">' + (1000 + i) + '@qq.com</span></div>';
    html += '<div style="height:' + ((N - last) * H) + 'px"></div>';
    space.innerHTML = html;
}
addEventListener('scroll', function () { requestAnimationFrame(draw); });
draw();
setInterval(function () { document.getElementById('clock').textContent = Date.now(); }, 16);
(function spin() {
    document.getElementById('spin').style.transform = 'rotate(' + (angle += 3) + 'deg)';
    requestAnimationFrame(spin);
})();
</script>)"_s.arg(count));
}
} // namespace

class TestListReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void readsRows_data();
    void readsRows();
    void framesBeforeTheTopDocument();
    void frameWorkedInFirst();
    void fullyDrawnListIsNotScrolled();
    void partlyDrawnListIsScrolledThrough_data();
    void partlyDrawnListIsScrolledThrough();
    void readingStopsAtItsBound();
    void readsWholeGroup_data();
    void readsWholeGroup();
    void oneRowOfAnEarlierShape();
    void cancelReachesEveryWait_data();
    void cancelReachesEveryWait();
    void pageThatStopsAnsweringKeepsRows();
    void digitNamedRows_data();
    void digitNamedRows();
    void digitNamedRowsAsDrawnNow();

private:
    void load(const QString &html);
    QVariant evaluate(const QString &script);

    // Made by init() and released by cleanup(), so no page, frame or scroll position is carried
    // from one data row to the next.
    std::unique_ptr<qqf::WebEngineBrowser> m_browser;
};

void TestListReader::init()
{
    m_browser = std::make_unique<qqf::WebEngineBrowser>();
    // Visibility and scrolling depend on layout, so the widget gets a fixed size and is really on
    // the screen before a page is loaded.
    m_browser->resize(800, 600);
    m_browser->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_browser.get()));
}

void TestListReader::cleanup()
{
    // Qt Test calls this after a failed check as well, so the next row never starts with the
    // browser of a failed one.
    m_browser.reset();
}

void TestListReader::load(const QString &html)
{
    // The spy is connected before setHtml(), so that a load that finishes early is not missed. The
    // address only serves as the base of the given HTML; nothing is fetched from it.
    QSignalSpy loaded(m_browser->webPage(), &QWebEnginePage::loadFinished);
    m_browser->setHtml(html, QUrl(u"https://mail.example/list"_s));
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), Timeout);
    QVERIFY(loaded.first().first().toBool());
}

QVariant TestListReader::evaluate(const QString &script)
{
    // Makes a waiting call out of an asynchronous one: qWaitFor() runs the event loop until the
    // callback has stored a value. The callback shares ownership of the answer, because after a
    // timeout it may still run when this function has returned. The optional tells "no answer yet"
    // from an answer that is itself an invalid QVariant. The script runs in the page's own world
    // and so sees the same globals as the page's scripts.
    auto answer = std::make_shared<std::optional<QVariant>>();
    m_browser->page()->runJavaScript(script, [answer](const QVariant &value) { *answer = value; });
    if (!QTest::qWaitFor([&] { return answer->has_value(); }, Timeout))
        return {};
    return **answer;
}

void TestListReader::readsRows_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("openGroup");
    QTest::addColumn<bool>("groupPanel");

    QTest::newRow("table with a header row")
            << uR"(<h2>同学</h2><table><tr><th></th><th>姓名</th><th>邮箱</th></tr>
<tr><td><input type="checkbox"></td><td>张三</td><td>111@qq.com</td></tr>
<tr><td><input type="checkbox"></td><td>李 四</td><td>222@qq.com</td></tr></table>)"_s
            << QStringList { u"张三|111@qq.com"_s, u"李 四|222@qq.com"_s } << u"同学"_s << QString()
            << false;
    // The old address book: a group panel with the open group marked, the
    // heading, the column headers, then one item a friend; a friend with
    // several addresses shows their count after the first.
    QTest::newRow("items beside a group panel")
            << uR"(<div style="float:left"><h3><a href="#">新建组</a>通讯录</h3>
<div><a href="#">全部(0)</a></div><h3>其他联系人</h3><div><a href="#">历史联系人(0)</a></div>
<h3>QQ好友</h3><ul><li class="on"><a href="#"><span>我的好友</span>(<span>3</span>)</a></li>
<li><a href="#"><span>同事</span>(<span>12</span>)</a></li></ul></div>
<div><h2>我的好友</h2><div><span>姓名↓</span><span>邮箱<span style="visibility:hidden">↓</span></span></div>
<ul><li><input type="checkbox"><span>张三(老张)</span><span>12345678@qq.com <i>(2)</i></span></li>
<li><input type="checkbox"><span>Tom</span><span>87654321@qq.com</span></li>
<li><input type="checkbox"><span>(无姓名)</span><span>11223344@qq.com</span></li></ul></div>)"_s
            << QStringList { u"张三(老张)|12345678@qq.com (2)"_s, u"Tom|87654321@qq.com"_s,
                             u"(无姓名)|11223344@qq.com"_s }
            << u"我的好友"_s << u"我的好友(3)"_s << true;
    QTest::newRow("divs with name and address elements")
            << uR"(<div class="contacts"><div class="item"><div class="avatar"></div>
<div class="xmail-cmp-account"><span class="cmp-account-nick">小 明 😀</span>
<span class="cmp-account-email">&lt;33@qq.com&gt;</span></div></div>
<div class="item"><div class="avatar"></div><div class="xmail-cmp-account">
<span class="cmp-account-nick">Ann</span><span class="cmp-account-email">&lt;ann@example.com&gt;</span>
</div></div></div>)"_s
            << QStringList { u"小 明 😀|<33@qq.com>"_s, u"Ann|<ann@example.com>"_s } << QString()
            << QString() << false;
    QTest::newRow("address in a link, name as the row's own text")
            << uR"(<ul><li><input type="checkbox"> 王五 <b>(小五)</b> <a href="mailto:44@qq.com">44@qq.com</a></li>
<li><input type="checkbox">赵六<a href="mailto:55@qq.com">55@qq.com</a></li></ul>)"_s
            << QStringList { u"王五 (小五)|44@qq.com"_s, u"赵六|55@qq.com"_s } << QString()
            << QString() << false;
    QTest::newRow("extra cells are not the name") << uR"(<table><caption>全部联系人</caption><tbody>
<tr><td><input type="checkbox"></td><td>钱七</td><td><a href="#">66@qq.com</a></td><td>13800000000</td><td>朋友</td></tr>
<tr><td><input type="checkbox"></td><td>孙八</td><td><a href="#">77@qq.com</a></td><td></td><td>同事</td></tr>
</tbody></table>)"_s << QStringList { u"钱七|66@qq.com"_s, u"孙八|77@qq.com"_s }
                                                  << u"全部联系人"_s << QString() << false;
    QTest::newRow("name and address in one block, the phone beside it")
            << uR"(<div><div class="r"><div class="info"><span>周九</span><span>88@qq.com</span></div><div>13900000000</div></div>
<div class="r"><div class="info"><span>吴十</span><span>99@qq.com</span></div><div>13700000000</div></div></div>)"_s
            << QStringList { u"周九|88@qq.com"_s, u"吴十|99@qq.com"_s } << QString() << QString()
            << false;
    // The new version's kind of page: plain divs, the list's title a div
    // that its class calls one, the group panel's entries unmarked.
    QTest::newRow("a title by its class beside a group panel")
            << uR"(<div class="groups"><div class="group-title">QQ好友</div>
<a class="group-item" href="#">亲戚(2)</a><a class="group-item" href="#">同学(5)</a></div>
<div class="list"><div class="list-title">亲戚</div><div class="list-header"><span>好友</span><span>邮箱</span></div>
<div class="rows"><div class="item"><span class="nick">大舅</span><span class="email">61@qq.com</span></div>
<div class="item"><span class="nick">小姨</span><span class="email">62@qq.com</span></div></div></div>)"_s
            << QStringList { u"大舅|61@qq.com"_s, u"小姨|62@qq.com"_s } << u"亲戚"_s << QString()
            << true;
    // An address book of one group: its lone entry, marked open, is the
    // panel; a lone entry not marked open is some other count.
    const QString loneEntry = uR"(<div class="groups"><div class="group-title">QQ好友</div>
<a class="%1" href="#">我的好友(2)</a></div>
<div class="list"><div class="list-title">我的好友</div>
<div class="rows"><div class="item"><span class="nick">大舅</span><span class="email">61@qq.com</span></div>
<div class="item"><span class="nick">小姨</span><span class="email">62@qq.com</span></div></div></div>)"_s;
    const QStringList loneEntryRows { u"大舅|61@qq.com"_s, u"小姨|62@qq.com"_s };
    QTest::newRow("the only group's entry, marked open, beside a title by its class")
            << loneEntry.arg(u"group-item is-active"_s) << loneEntryRows << u"我的好友"_s
            << u"我的好友(2)"_s << true;
    QTest::newRow("one entry not marked open is no group panel")
            << loneEntry.arg(u"group-item"_s) << loneEntryRows << QString() << QString() << false;
    QTest::newRow("a title by its class without a group panel names nothing")
            << uR"(<div class="folder"><div class="folder-title">收件箱（共 2 封）</div>
<div class="mail"><span class="sender">张三</span><span>71@qq.com</span><span>周末聚会</span></div>
<div class="mail"><span class="sender">李四</span><span>72@qq.com</span><span>照片</span></div></div>)"_s
            << QStringList { u"张三|71@qq.com"_s, u"李四|72@qq.com"_s } << QString() << QString()
            << false;
    // The single-page version's mail list: each mail marked with its id, the
    // sender shown as a person is shown everywhere.
    QTest::newRow("a mail list's senders are no list")
            << uR"(<div class="mail-list"><div class="mail-list-page-item" data-mailid="m1">
<div class="xmail-cmp-account"><span class="cmp-account-nick">张三</span><span class="cmp-account-email">71@qq.com</span></div><span>周末聚会</span></div>
<div class="mail-list-page-item" data-mailid="m2">
<div class="xmail-cmp-account"><span class="cmp-account-nick">李四</span><span class="cmp-account-email">72@qq.com</span></div><span>照片</span></div></div>)"_s
            << QStringList() << QString() << QString() << false;
    QTest::newRow("a row with two addresses is one row")
            << uR"(<ul><li><span>郑一</span><span>101@qq.com</span><span>zheng@163.com</span></li>
<li><span>王二</span><span>102@qq.com</span></li></ul>)"_s
            << QStringList { u"郑一|101@qq.com|zheng@163.com"_s, u"王二|102@qq.com"_s } << QString()
            << QString() << false;
    QTest::newRow("a list of one")
            << u"<h2>家人</h2><ul><li><input type=\"checkbox\"><span>妈妈</span><span>5@qq.com</span></li></ul>"_s
            << QStringList { u"妈妈|5@qq.com"_s } << u"家人"_s << QString() << false;
    QTest::newRow("the account's own address in the top bar is no row")
            << uR"(<div id="top"><h1>QQ邮箱</h1><span>10001@qq.com</span> <a href="#">退出</a></div>
<div><ul><li><span>甲</span><span>1@qq.com</span></li><li><span>乙</span><span>2@qq.com</span></li></ul></div>)"_s
            << QStringList { u"甲|1@qq.com"_s, u"乙|2@qq.com"_s } << QString() << QString()
            << false;
    QTest::newRow("rows not drawn are not read")
            << uR"(<ul><li><span>丙</span><span>3@qq.com</span></li><li style="display:none"><span>丁</span><span>4@qq.com</span></li>
<li><span>戊</span><span style="visibility:hidden">5@qq.com</span></li><li><span>己</span><span>6@qq.com</span></li></ul>)"_s
            << QStringList { u"丙|3@qq.com"_s, u"己|6@qq.com"_s } << QString() << QString()
            << false;
    QTest::newRow("empty group, none open")
            << uR"(<div><h3>通讯录</h3><div><a href="#">全部(0)</a></div><h3>QQ好友</h3>
<div><a href="#">我的好友(3)</a></div></div><div><h2>全部</h2><ul></ul></div>)"_s
            << QStringList() << QString() << QString() << true;
    // The page's own scripts change what its scripts would use to read it.
    QTest::newRow("the page's scripts change nothing")
            << uR"(<script>
document.createTreeWalker = function () { throw new Error('no'); };
Array.prototype.map = function () { return []; };
window.__qqfListReading = { poll: function () { return { done: true, result: { rows: [] } }; } };
</script><ul><li><span>庚</span><span>7@qq.com</span></li><li><span>辛</span><span>8@qq.com</span></li></ul>)"_s
            << QStringList { u"庚|7@qq.com"_s, u"辛|8@qq.com"_s } << QString() << QString()
            << false;
    // The pages the group panel's reader reads as well (tst_grouppanel).
    for (const qqf::test::PanelPage &shared : qqf::test::panelPages())
        QTest::newRow(shared.name)
                << shared.body << shared.rows << shared.heading << shared.openGroup << true;
}

void TestListReader::readsRows()
{
    QFETCH(QString, body);
    QFETCH(QStringList, rows);
    QFETCH(QString, heading);
    QFETCH(QString, openGroup);
    QFETCH(bool, groupPanel);

    load(page(body));
    const qqf::PageList list = m_browser->readList({});
    QCOMPARE(rowTexts(list), rows);
    QCOMPARE(list.heading, heading);
    QCOMPARE(list.openGroup, openGroup);
    QCOMPARE(list.groupPanel, groupPanel);
    QCOMPARE(list.title, u"页面标题"_s);
    // Expected for the pages without rows as well: it tells that the reading was not cut short,
    // not that a list was found.
    QVERIFY(list.complete);
    // Nothing of the reading is left where the page's scripts could see it.
    QCOMPARE(evaluate(u"typeof window.__qqfListReading"_s).toString(),
             body.contains(u"__qqfListReading"_s) ? u"object"_s : u"undefined"_s);
}

// Three lists compete: one in the top document, one in a hidden frame and one in a visible frame.
// The visible frame wins at first. Once it is removed, the top document's rows are read, and the
// hidden frame's rows appear in neither reading.
void TestListReader::framesBeforeTheTopDocument()
{
    // The top document's list is read only when no frame draws one.
    const QString frameList =
            u"<title>框架</title><ul><li><span>框一</span><span>31@qq.com</span></li>"
            "<li><span>框二</span><span>32@qq.com</span></li></ul>"_s;
    load(page(u"<ul><li><span>顶一</span><span>41@qq.com</span></li>"
              "<li><span>顶二</span><span>42@qq.com</span></li></ul>"
              "<iframe id=\"hidden\" style=\"display:none\" srcdoc=\"<ul><li><span>藏</span>"
              "<span>51@qq.com</span></li><li><span>藏二</span><span>52@qq.com</span></li></ul>\">"
              "</iframe><iframe id=\"f\" srcdoc=\""_s
              + frameList.toHtmlEscaped() + u"\"></iframe>"_s));
    // Until the frame has its own document, contentDocument can be an empty one without this
    // title, and reading then would find no list in it.
    QTRY_COMPARE_WITH_TIMEOUT(
            evaluate(u"document.getElementById('f').contentDocument.title"_s).toString(), u"框架"_s,
            Timeout);
    qqf::PageList list = m_browser->readList({});
    QCOMPARE(rowTexts(list), (QStringList { u"框一|31@qq.com"_s, u"框二|32@qq.com"_s }));
    // The title comes from the document that gave the rows, not from the page around it, which is
    // called 页面标题.
    QCOMPARE(list.title, u"框架"_s);

    evaluate(u"document.getElementById('f').remove()"_s);
    list = m_browser->readList({});
    QCOMPARE(rowTexts(list), (QStringList { u"顶一|41@qq.com"_s, u"顶二|42@qq.com"_s }));
}

// All 200 items are in the document from the start, far more than fit in the window. Lying outside
// the view must therefore not be taken for "not drawn", and the reader has no reason to scroll.
void TestListReader::fullyDrawnListIsNotScrolled()
{
    // A long list drawn whole below a toolbar and a heading, in a page that
    // scrolls: nothing is scrolled to read it.
    QString rows;
    for (int i = 0; i < 200; ++i)
        rows += u"<li><input type=\"checkbox\"><span>友%1</span><span>%1@qq.com</span></li>"_s.arg(
                i + 1);
    load(page(u"<div><button>写信</button> 工具栏</div><h2>大组</h2><ul>"_s + rows
              + u"</ul><script>window.scrolls = 0;"
                "addEventListener('scroll', function () { ++window.scrolls; });</script>"_s));
    const qqf::PageList list = m_browser->readList({});
    QCOMPARE(list.rows.size(), 200);
    QCOMPARE(list.rows.last().addresses, QStringList { u"200@qq.com"_s });
    QCOMPARE(list.heading, u"大组"_s);
    // Scroll events are sent with a later frame, so a late one gets time to be counted. The
    // counter also catches a scroll there and back, which the final position alone would not show.
    QTest::qWait(100);
    QCOMPARE(evaluate(u"window.scrolls + ':' + document.scrollingElement.scrollTop"_s).toString(),
             u"0:0"_s);
}

void TestListReader::frameWorkedInFirst()
{
    // Two frames with a list each: the one the user worked in last is read,
    // though the other comes first in the page.
    const auto frame = [](const QString &id, const QString &name) -> QString {
        const QString list =
                u"<title>%1</title><ul><li><span>%2甲</span><span>1%1@qq.com</span></li>"
                "<li><span>%2乙</span><span>2%1@qq.com</span></li></ul>"_s.arg(id, name);
        // The parser undoes the escaping when it reads the attribute, so the frame gets the
        // document as it is written above.
        return u"<iframe id=\"%1\" style=\"width:300px;height:200px\" srcdoc=\""_s.arg(id)
                + list.toHtmlEscaped() + u"\"></iframe>"_s;
    };
    load(page(frame(u"7"_s, u"前"_s) + frame(u"8"_s, u"后"_s)));
    QTRY_COMPARE_WITH_TIMEOUT(
            evaluate(u"document.getElementById('8').contentDocument.title"_s).toString(), u"8"_s,
            Timeout);
    // With no frame worked in yet, the first one in the page is read. Without this check the
    // second reading would not show that the variable made the difference.
    QCOMPARE(m_browser->readList({}).title, u"7"_s);

    // What the worked-frame script keeps after a click in the second frame
    // (tst_workedframe clicks for it).
    bool kept = false;
    // ApplicationWorld has globals of its own, apart from those of the page's scripts, so the
    // variable must be set in that world and not through evaluate(). The closing "true" makes the
    // script's result a plain value instead of a window object. The reading starts only after the
    // callback has confirmed that the variable is set.
    m_browser->page()->runJavaScript(
            u"window.__qqfWorkedFrame = document.getElementById('8').contentWindow; true"_s,
            QWebEngineScript::ApplicationWorld, [&kept](const QVariant &) { kept = true; });
    QTRY_VERIFY_WITH_TIMEOUT(kept, Timeout);
    const qqf::PageList list = m_browser->readList({});
    QCOMPARE(list.title, u"8"_s);
    QCOMPARE(rowTexts(list), (QStringList { u"后甲|18@qq.com"_s, u"后乙|28@qq.com"_s }));
}

void TestListReader::partlyDrawnListIsScrolledThrough_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("count");
    // How often the list may be scrolled: a view at a time takes 30 steps
    // for 300 rows.
    QTest::addColumn<int>("maxScrolls");
    QTest::newRow("rows placed, elements reused in reverse order") << u"reversed"_s << 300 << 200;
    QTest::newRow("rows in order between spacers") << u"spacers"_s << 300 << 200;
    // The same number of rows at the end, in the same elements: only their
    // text tells that the list drew others.
    QTest::newRow("row elements recycled") << u"recycled"_s << 300 << 200;
    // Drawing what the box holds, the list is read many views a step.
    QTest::newRow("rows for the box's height") << u"measured"_s << 1000 << 20;
}

void TestListReader::partlyDrawnListIsScrolledThrough()
{
    QFETCH(QString, kind);
    QFETCH(int, count);
    QFETCH(int, maxScrolls);
    load(partlyDrawnList(count, kind));
    QCOMPARE(evaluate(u"document.getElementById('box').scrollTop"_s).toInt(), 600);
    const QString style = u"document.getElementById('box').getAttribute('style')"_s;
    const QString styleBefore = evaluate(style).toString();
    QVERIFY(!styleBefore.isEmpty());
    const QString scrolls = u"scrolls"_s;
    const int scrollsBefore = evaluate(scrolls).toInt();
    QList<int> told;
    const qqf::PageList list = m_browser->readList([&](int percent) { told.append(percent); });
    QStringList expected;
    for (int i = 0; i < count; ++i)
        expected.append(u"好友 %1|%2@qq.com"_s.arg(i).arg(10000 + i));
    QCOMPARE(rowTexts(list), expected);
    QVERIFY(list.complete);
    QCOMPARE(list.heading, u"好友列表"_s);
    // The progress went forward meanwhile, and the list is back where it was.
    QVERIFY2(told.size() >= 3, qPrintable(QString::number(told.size())));
    QVERIFY(std::is_sorted(told.begin(), told.end()));
    QVERIFY(told.last() <= 100);
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(u"document.getElementById('box').scrollTop"_s).toInt(), 600,
                              Timeout);
    const int scrolled = evaluate(scrolls).toInt() - scrollsBefore;
    QVERIFY2(scrolled <= maxScrolls, qPrintable(QString::number(scrolled)));
    // The box as high as it was, drawing the rows it shows.
    QCOMPARE(evaluate(style).toString(), styleBefore);
    QCOMPARE(evaluate(u"document.getElementById('box').clientHeight"_s).toInt(), 300);
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(u"Array.from(document.querySelectorAll('#space .nick'))"
                                       ".map(function (e) { return e.textContent; })"
                                       ".sort().join(',')"_s)
                                      .toString()
                                      .split(u',')
                                      .contains(u"好友 20"_s),
                              true, Timeout);
    QVERIFY(evaluate(u"document.querySelectorAll('#space .nick').length"_s).toInt() <= 11);
}

void TestListReader::readingStopsAtItsBound()
{
    load(partlyDrawnList(300));
    qqf::ListReadingLimits limits;
    limits.maxRows = 40;
    const qqf::PageList list = qqf::ReadPageList(m_browser->page(), {}, {}, limits);
    QCOMPARE(list.rows.size(), 40);
    QCOMPARE(list.rows.last().addresses, QStringList { u"10039@qq.com"_s });
    QVERIFY(!list.complete);
}

void TestListReader::readsWholeGroup_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("stated");
    QTest::addColumn<bool>("complete");
    // A script run in the page afterwards, and what it gives.
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("afterValue");

    const QString two = u"两人"_s;
    const QStringList twoRows = friendRows(0, 2);
    // Where the page states the group's count.
    QTest::newRow("count in the open panel entry")
            << page(panel(u"我的好友(2)"_s) + twoFriends(u"<h2>我的好友</h2>"_s)) << twoRows << 2
            << true << QString() << QString();
    QTest::newRow("count in the heading") << page(twoFriends(u"<h2>我的好友 (2)</h2>"_s)) << twoRows
                                          << 2 << true << QString() << QString();
    QTest::newRow("wide parentheses in the heading")
            << page(twoFriends(u"<h2>同学（2）</h2>"_s)) << twoRows << 2 << true << QString()
            << QString();
    QTest::newRow("N人 in the heading") << page(twoFriends(u"<h2>亲戚 2人</h2>"_s)) << twoRows << 2
                                        << true << QString() << QString();
    QTest::newRow("count beside the heading")
            << page(twoFriends(u"<h2>同事</h2><span class=\"count\">共 2 人</span>"_s)) << twoRows
            << 2 << true << QString() << QString();
    QTest::newRow("a line after the list")
            << page(twoFriends(u"<h2>同事</h2>"_s, u"<div>共 2 位</div>"_s)) << twoRows << 2 << true
            << QString() << QString();
    QTest::newRow("no count") << page(twoFriends(u"<h2>同事</h2>"_s)) << twoRows << -1 << true
                              << QString() << QString();
    // Other groups' counts are theirs.
    QTest::newRow("only other groups count")
            << page(u"<div class=\"groups\"><h3>QQ好友</h3><a href=\"#\">同事(12)</a> "
                    "<a href=\"#\">同学(30)</a></div>"_s
                    + twoFriends(u"<h2>我的好友</h2>"_s))
            << twoRows << -1 << true << QString() << QString();

    // Lists that grow when their end is reached.
    QTest::newRow("batches of 20 after 300 ms, 加载更多 at the end")
            << growingList(20, 60, 300, panel(u"我的好友(60)"_s) + u"<h2>我的好友</h2>"_s,
                           u"<div id=\"more\">加载更多</div>"_s)
            << friendRows(0, 60) << 60 << true << QString() << QString();
    QTest::newRow("a batch 600 ms after the end, nothing said")
            << lateList(60, 0, false, 30) << friendRows(0, 90) << -1 << true << QString()
            << QString();
    // Slower than a redraw, no count: the page's own sign that it fetches
    // is waited on.
    QTest::newRow("aria-busy while fetching, 1.2 s a batch")
            << growingList(20, 50, 1200, u"<h2>我的好友</h2>"_s,
                           u"<div id=\"more\" aria-busy=\"true\"></div>"_s)
            << friendRows(0, 50) << -1 << true << QString() << QString();
    QTest::newRow("a spinner while fetching, 1.2 s a batch")
            << growingList(20, 50, 1200, u"<h2>我的好友</h2>"_s,
                           u"<div id=\"more\" class=\"list-spinner\" style=\"height:8px\"></div>"_s)
            << friendRows(0, 50) << -1 << true << QString() << QString();
    QTest::newRow("fewer delivered than stated")
            << growingList(20, 30, 200, panel(u"我的好友(50)"_s) + u"<h2>我的好友</h2>"_s,
                           QString())
            << friendRows(0, 30) << 50 << true << QString() << QString();
    // Pressed in the page, never followed as a link.
    QTest::newRow("a 查看更多 control") << page(
            FriendRow + uR"(<h2>同学</h2><ul id="list"></ul><a id="more" href="/more">查看更多</a>
<div>共 30 人</div><script>
var shown = 0;
function add() {
    for (var k = 0; k < 10; ++k)
        document.getElementById('list').insertAdjacentHTML('beforeend', f(shown++));
    if (shown >= 30)
        document.getElementById('more').remove();
}
add();
document.getElementById('more').addEventListener('click', function () { setTimeout(add, 200); });
</script>)"_s) << friendRows(0, 30) << 30
                                        << true << u"location.href"_s
                                        << u"https://mail.example/list"_s;

    // Lists in pages; the first page is shown again afterwards.
    for (const QString &kind : { u"text"_s, u"symbol"_s, u"numbers"_s, u"button"_s }) {
        QTest::addRow("pager, %s", qPrintable(kind))
                << pagedList(53, kind) << friendRows(0, 53) << 53 << true << u"current"_s << u"0"_s;
    }

    // Rows that show their address only on demand.
    QTest::newRow("address in a card on hover")
            << namesOnlyList(5, u"card"_s, panel(u"我的好友(5)"_s)) << friendRows(0, 5) << 5 << true
            << u"document.querySelectorAll('.xmail-cmp-account-card').length"_s << u"0"_s;
    QStringList thirdUnnamed = friendRows(0, 4);
    thirdUnnamed[2] = u"|1002@qq.com"_s;
    QTest::newRow("address in a card on hover, a row with an empty name")
            << namesOnlyList(4, u"card"_s, panel(u"我的好友(4)"_s), 2) << thirdUnnamed << 4 << true
            << QString() << QString();
    QTest::newRow("address in a tooltip on hover, no count")
            << namesOnlyList(3, u"tooltip"_s, QString()) << friendRows(0, 3) << -1 << true
            << u"document.querySelectorAll('.tip').length"_s << u"0"_s;
    QTest::newRow("address in a pane a click fills")
            << namesOnlyList(3, u"pane"_s, panel(u"我的好友(3)"_s)) << friendRows(0, 3) << 3 << true
            << QString() << QString();
    QTest::newRow("a card that never comes")
            << namesOnlyList(3, u"none"_s, panel(u"我的好友(3)"_s)) << friendRows(0, 3, true) << 3
            << true << QString() << QString();
    // A panel's entries and a menu show names too: none is pointed at or
    // clicked.
    QTest::newRow("named panel entries and a menu are no rows") << page(
            uR"(<nav><a href="#" class="user-name" onclick="window.clicked = 'menu'">小明</a>
<a href="#" class="user-name" onclick="window.clicked = 'menu'">小红</a></nav>
<div class="groups"><h3>QQ好友</h3><ul>
<li><a href="#" onclick="window.clicked = 'group'"><span class="name">我的好友</span>(3)</a></li>
<li><a href="#" onclick="window.clicked = 'group'"><span class="name">同事</span>(5)</a></li></ul></div>
<h2>全部</h2>)"_s) << QStringList() << -1 << true << u"String(window.clicked)"_s
                                                                << u"undefined"_s;
    QTest::newRow("names only, no card, no count: no list")
            << namesOnlyList(3, u"none"_s, QString()) << QStringList() << -1 << true << QString()
            << QString();

    // Pages that are slow or busy.
    for (const int delay : { 100, 400, 900 }) {
        QTest::addRow("redrawn %d ms after a scroll", delay)
                << lateList(30, delay) << friendRows(0, 30) << -1 << true << QString() << QString();
    }
    QTest::newRow("a list that scrolls itself back")
            << lateList(90, 0, true) << friendRows(0, 90) << -1 << true << QString() << QString();
    QTest::newRow("a page that animates all the time")
            << busyPageList(120) << friendRows(0, 120) << -1 << true << QString() << QString();

    // A group of one.
    QTest::newRow("one row drawn as a div item") << page(
            u"<h2>家人</h2><div class=\"list\"><div class=\"contact-item\"><span class=\"nick\">"
            "友0</span><span class=\"mail\">1000@qq.com</span></div></div>"_s)
                                                 << friendRows(0, 1) << -1 << true << QString()
                                                 << QString();
    QTest::newRow("one row of any shape, the page says one") << page(
            u"<h2>家人 (1)</h2><div><div><span>友0</span> <span>1000@qq.com</span></div></div>"_s)
                                                             << friendRows(0, 1) << 1 << true
                                                             << QString() << QString();
    Q_UNUSED(two)
}

void TestListReader::readsWholeGroup()
{
    QFETCH(QString, html);
    QFETCH(QStringList, rows);
    QFETCH(int, stated);
    QFETCH(bool, complete);
    QFETCH(QString, after);
    QFETCH(QString, afterValue);

    load(html);
    qqf::ListReadingLimits limits;
    limits.batchWait = std::chrono::milliseconds(1500);
    limits.revealWait = std::chrono::milliseconds(500);
    QList<int> told;
    QElapsedTimer clock;
    clock.start();
    const qqf::PageList list = qqf::ReadPageList(
            m_browser->page(), [&](int percent) { told.append(percent); }, {}, limits);
    const qint64 took = clock.elapsed();
    QCOMPARE(rowTexts(list), rows);
    QCOMPARE(list.statedCount, stated);
    QCOMPARE(list.complete, complete);
    QVERIFY(!list.cancelled);
    QVERIFY(std::is_sorted(told.begin(), told.end()));
    // The bar moves while rows are pointed at one by one.
    if (QByteArray(QTest::currentDataTag()).startsWith("address in a card"))
        QVERIFY2(told.size() >= 2, qPrintable(QString::number(told.size())));
    if (!after.isEmpty())
        QCOMPARE(evaluate(after).toString(), afterValue);
    qInfo("%lld ms", took);
}

void TestListReader::oneRowOfAnEarlierShape()
{
    // A group of one drawn as the group before it: a plain div row.
    const QString rowShape = u"<div class=\"r\"><span>友%1</span> <span>%2@qq.com</span></div>"_s;
    load(page(u"<div id=\"list\">"_s + rowShape.arg(0).arg(1000) + rowShape.arg(1).arg(1001)
              + u"</div>"_s));
    QCOMPARE(rowTexts(m_browser->readList({})), friendRows(0, 2));
    evaluate(u"document.getElementById('list').lastElementChild.remove()"_s);
    QCOMPARE(rowTexts(m_browser->readList({})), friendRows(0, 1));
}

void TestListReader::cancelReachesEveryWait_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("readBefore"); // at least this many rows are kept

    QTest::newRow("waiting for a batch") << growingList(
            20, 20, 100, panel(u"我的好友(50)"_s) + u"<h2>我的好友</h2>"_s, u"<div>加载中</div>"_s)
                                         << 20;
    QTest::newRow("waiting for the next page")
            << page(twoFriends(u"<h2>我的好友 (40)</h2>"_s,
                               u"<div class=\"pager\"><a href=\"javascript:;\">下一页</a></div>"_s))
            << 2;
    QTest::newRow("waiting for a card")
            << namesOnlyList(3, u"none"_s, panel(u"我的好友(3)"_s)) << 0;
    QTest::newRow("waiting for a redraw") << lateList(300, 900) << 0;
}

void TestListReader::cancelReachesEveryWait()
{
    QFETCH(QString, html);
    QFETCH(int, readBefore);

    load(html);
    QElapsedTimer clock;
    clock.start();
    qint64 calledOff = -1;
    const qqf::PageList list = qqf::ReadPageList(m_browser->page(), {}, [&] {
        if (calledOff < 0 && clock.elapsed() > 600)
            calledOff = clock.elapsed();
        return calledOff >= 0;
    });
    const qint64 took = clock.elapsed() - calledOff;
    QVERIFY(calledOff >= 0);
    QVERIFY(list.cancelled);
    QVERIFY(!list.complete);
    QVERIFY2(list.rows.size() >= readBefore, qPrintable(QString::number(list.rows.size())));
    QVERIFY2(took < 500, qPrintable(QString::number(took)));
    // The reading in the page has ended too: nothing of it goes on.
    auto done = std::make_shared<std::optional<QVariant>>();
    m_browser->page()->runJavaScript(u"window.__qqfListReading.done"_s,
                                     QWebEngineScript::ApplicationWorld,
                                     [done](const QVariant &value) { *done = value; });
    QTRY_VERIFY_WITH_TIMEOUT(done->has_value(), Timeout);
    QCOMPARE(**done, QVariant(true));
}

void TestListReader::pageThatStopsAnsweringKeepsRows()
{
    // The page's script holds its thread for 3 s once the list is scrolled:
    // the rows read before are kept, marked incomplete.
    load(growingList(20, 20, 100, panel(u"我的好友(50)"_s) + u"<h2>我的好友</h2>"_s,
                     uR"(<div>加载中</div><script>
box.addEventListener('scroll', function () {
    if (window.held)
        return;
    window.held = true;
    var from = Date.now();
    while (Date.now() - from < 3000)
        ;
});
</script>)"_s));
    qqf::ListReadingLimits limits;
    limits.answerWait = std::chrono::milliseconds(1000);
    QElapsedTimer clock;
    clock.start();
    const qqf::PageList list = qqf::ReadPageList(m_browser->page(), {}, {}, limits);
    QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(rowTexts(list), friendRows(0, 20));
    QCOMPARE(list.statedCount, 50);
    QVERIFY(!list.complete);
    QVERIFY(!list.cancelled);
    // Once the page answers again, the reading given up on has ended.
    auto done = std::make_shared<std::optional<QVariant>>();
    m_browser->page()->runJavaScript(u"window.__qqfListReading.done"_s,
                                     QWebEngineScript::ApplicationWorld,
                                     [done](const QVariant &value) { *done = value; });
    QTRY_VERIFY_WITH_TIMEOUT(done->has_value(), Timeout);
    QCOMPARE(**done, QVariant(true));
}

void TestListReader::digitNamedRows_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("names that end in a digit")
            << u"<ul><li><span>小明2008</span><span>87654321@qq.com</span></li>"
               "<li><span>网友1号</span><span>11111@qq.com</span></li>"
               "<li><span>张三</span><span>22222@qq.com</span></li>"
               "<li><span>李四 7 </span><span>33333@qq.com</span></li>"
               "<li><span>王五7</span><span>wang@example.com</span></li></ul>"_s
            << QStringList { u"小明2008|87654321@qq.com"_s, u"李四 7|33333@qq.com"_s,
                             u"王五7|wang@example.com"_s };
    // A cell after the name ends in digits: the name is still the row's.
    QTest::newRow("digits in another cell")
            << u"<table><tr><td class=\"nick\">赵六</td><td>44444@qq.com</td><td>13800</td></tr>"
               "<tr><td class=\"nick\">钱七</td><td>55555@qq.com</td><td>13900</td></tr></table>"_s
            << QStringList {};
    QTest::newRow("name of several texts")
            << u"<ul><li><span class=\"nick\">小红<b>99</b></span><span>66666@qq.com</span></li>"
               "<li><span class=\"nick\"><b>12</b>月</span><span>77777@qq.com</span></li></ul>"_s
            << QStringList { u"小红99|66666@qq.com"_s };
    // An address's first row only, as the whole reading takes it.
    QTest::newRow("an address twice")
            << u"<ul><li><span>好友</span><span>88888@qq.com</span></li>"
               "<li><span>好友2</span><span>88888@qq.com</span></li>"
               "<li><span>好友3</span><span>99999@qq.com</span></li></ul>"_s
            << QStringList { u"好友3|99999@qq.com"_s };
}

void TestListReader::digitNamedRows()
{
    QFETCH(QString, body);
    QFETCH(QStringList, rows);

    load(page(u"<h2>我的好友</h2>"_s + body));
    const qqf::PageList list = m_browser->readDigitNamedRows();
    QCOMPARE(rowTexts(list), rows);
    QCOMPARE(list.heading, u"我的好友"_s);
    QVERIFY(list.complete);
    // They are the whole reading's rows whose name ends in a digit.
    QStringList whole;
    for (const qqf::PageListRow &row : m_browser->readList({}).rows) {
        if (!row.addresses.isEmpty() && !row.name.isEmpty() && row.name.back().isDigit()
            && row.name.back() < u'\x80')
            whole.append((QStringList { row.name } + row.addresses).join(u'|'));
    }
    QCOMPARE(rowTexts(list), whole);
}

void TestListReader::digitNamedRowsAsDrawnNow()
{
    // A list that draws only the rows in view gives those, in the order on
    // screen, and is not scrolled.
    load(partlyDrawnList(200));
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(u"document.getElementById('box').scrollTop"_s).toInt() > 0,
                             Timeout);
    const int scrolled = evaluate(u"document.getElementById('box').scrollTop"_s).toInt();
    QElapsedTimer clock;
    clock.start();
    const qqf::PageList list = m_browser->readDigitNamedRows();
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!list.rows.isEmpty());
    QVERIFY(list.rows.size() < 50);
    const int first = list.rows.first().name.section(u' ', 1).toInt();
    QVERIFY(first > 0);
    QStringList drawn;
    for (int i = first; i < first + list.rows.size(); ++i)
        drawn.append(u"好友 %1|%2@qq.com"_s.arg(i).arg(10000 + i));
    QCOMPARE(rowTexts(list), drawn);
    QCOMPARE(evaluate(u"document.getElementById('box').scrollTop"_s).toInt(), scrolled);
}

int main(int argc, char *argv[])
{
    qqf::PrepareWebEngineEnvironment();
    QApplication app(argc, argv);
    TestListReader test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_listreader.moc"
