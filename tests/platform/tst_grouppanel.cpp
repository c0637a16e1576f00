// The browser reads the QQ-friend groups of a group panel from small pages,
// each a shape an address book may draw it in, and opens a group that a page
// draws by itself, in a real Qt WebEngine. (Groups opened by their address
// in a frame are run against the stand-in service in tst_allgroups.)

#include "platform/qt/webenginebrowser.h"
#include "platform/qt/webengineenvironment.h"
#include "platform/qt/webenginepage.h"
#include "tests/platform/panelpages.h"
#include "tests/support/eventwait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineScript>

#include <memory>

using namespace Qt::StringLiterals;
using qqf::GroupOpening;

namespace {

constexpr int Timeout = 30000;

QString page(const QString &body)
{
    return u"<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>通讯录</title></head>"
           "<body>"_s
            + body + u"</body></html>"_s;
}

// Entries as "name|count|address|frame|index", and "|skipped" for one that is
// not opened.
QStringList entryTexts(const QList<qqf::GroupPanelEntry> &entries)
{
    QStringList texts;
    for (const qqf::GroupPanelEntry &e : entries)
        texts.append(QStringList { e.name, QString::number(e.count), e.address, e.frame,
                                   QString::number(e.index) }
                             .join(u'|')
                     + (e.skipped ? u"|skipped"_s : QString()));
    return texts;
}

// A page that draws a group's list itself when its entry is clicked: the
// entry marked "active", then, a moment later, the rows. Group 3 never gets
// its rows; group 2 has none.
const QString DrawnByScript = uR"(
<div id="panel"><div>QQ好友</div>
<a class="item" href="#/g/1">同学(2)</a>
<a class="item" href="#/g/2">空组(0)</a>
<a class="item" href="javascript:;">慢组(4)</a>
</div>
<div id="me">me@example.com</div>
<div id="list"></div>
<script>
var items = document.querySelectorAll('.item');
items.forEach(function (item, i) {
    item.addEventListener('click', function (event) {
        event.preventDefault();
        items.forEach(function (other) { other.className = 'item'; });
        item.className = 'item active';
        var list = document.getElementById('list');
        list.innerHTML = '<p>正在加载…</p>';
        if (i === 2)
            return;
        setTimeout(function () {
            list.innerHTML = i === 1 ? '' : '<div class="row"><span>甲</span> <span>1@qq.com</span></div>'
                + '<div class="row"><span>乙</span> <span>2@qq.com</span></div>';
        }, 300);
    });
});
</script>)"_s;

// Entries written as "#" links whose click draws the list, on a page with a
// banner restyled every 16 ms, as a script animation does.
const QString AnimatedPage = uR"(
<div id="banner" style="width:10px">广告</div>
<div id="panel"><div>QQ好友</div>
<a class="item" href="#">同学(2)</a>
<a class="item" href="#">空组(0)</a>
</div>
<div id="list"></div>
<script>
var banner = document.getElementById('banner'), width = 10;
setInterval(function () { width = width % 200 + 1; banner.style.width = width + 'px'; }, 16);
var items = document.querySelectorAll('.item');
items.forEach(function (item, i) {
    item.addEventListener('click', function (event) {
        event.preventDefault();
        items.forEach(function (other) { other.className = 'item'; });
        item.className = 'item active';
        var list = document.getElementById('list');
        list.innerHTML = '<p>正在加载…</p>';
        setTimeout(function () {
            list.innerHTML = i === 1 ? '' : '<div class="row"><span>甲</span> <span>1@qq.com</span></div>'
                + '<div class="row"><span>乙</span> <span>2@qq.com</span></div>';
        }, 300);
    });
});
</script>)"_s;

} // namespace

class TestGroupPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void readsPanel_data();
    void readsPanel();
    void opensByClick_data();
    void opensByClick();
    void stopEndsTheWait();
    void opensWhileThePageAnimates();
    void readerSentOncePerDocument();

private:
    void load(const QString &html);
    QVariant evaluate(const QString &script, quint32 world = QWebEngineScript::MainWorld);

    std::unique_ptr<qqf::WebEngineBrowser> m_browser;
};

void TestGroupPanel::init()
{
    m_browser = std::make_unique<qqf::WebEngineBrowser>();
    m_browser->resize(800, 600);
    m_browser->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_browser.get()));
}

void TestGroupPanel::cleanup()
{
    m_browser.reset();
}

void TestGroupPanel::load(const QString &html)
{
    QSignalSpy loaded(m_browser->webPage(), &QWebEnginePage::loadFinished);
    m_browser->setHtml(html, QUrl(u"https://mail.example/book"_s));
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), Timeout);
    QVERIFY(loaded.first().first().toBool());
}

QVariant TestGroupPanel::evaluate(const QString &script, quint32 world)
{
    auto answer = std::make_shared<std::optional<QVariant>>();
    m_browser->page()->runJavaScript(script, world,
                                     [answer](const QVariant &value) { *answer = value; });
    if (!qqf::test::waitFor([&] { return answer->has_value(); }, Timeout))
        return {};
    return **answer;
}

void TestGroupPanel::readsPanel_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("first generation: links under a heading")
            << u"<h1>通讯录</h1><h2>QQ好友</h2><ul>"
               "<li><a href=\"/list?g=1001\">我的好友(6)</a></li>"
               "<li><a href=\"/list?g=1002\">同事/朋友(2)</a></li></ul>"_s
            << QStringList { u"我的好友|6|https://mail.example/list?g=1001||0"_s,
                             u"同事/朋友|2|https://mail.example/list?g=1002||1"_s };
    // Entries of other headings come before; the list with its heading after.
    QTest::newRow("2018 layout: name and count in elements of their own")
            << u"<div><div class=\"grp-head\"><a href=\"javascript:;\">新建组</a>通讯录</div>"
               "<a class=\"grp-item grp-cur\" href=\"/all\"><span>全部</span>(<span>0</span>)</a>"
               "<div class=\"grp-head\">其他联系人</div>"
               "<a href=\"javascript:;\"><span>历史联系人</span>(<span>0</span>)</a>"
               "<div class=\"grp-head\">QQ好友</div>"
               "<a href=\"/g?id=1\"><span>我的 好友</span>(<span>3</span>)</a>"
               "<a href=\"/g?id=2\"><span>黑名单</span>(<span>0</span>)</a></div>"
               "<div><h2>全部</h2><ul><li>张三 1@qq.com</li></ul></div>"_s
            << QStringList { u"我的 好友|3|https://mail.example/g?id=1||0"_s,
                             u"黑名单|0|https://mail.example/g?id=2||1"_s };
    QTest::newRow("QQ网友, wide parentheses, spaces")
            << u"<p>QQ网友</p><div><a href=\"/a\">家人 （ 12 ）</a></div>"_s
            << QStringList { u"家人|12|https://mail.example/a||0"_s };
    // A script's link and a place in the page itself open nothing of their
    // own: they are clicked.
    QTest::newRow("links that load no page")
            << u"<div>QQ好友</div><a href=\"javascript:;\">甲(1)</a><a href=\"#/g/2\">乙(2)</a>"
               "<span>丙(3)</span>"_s
            << QStringList { u"甲|1|||0"_s, u"乙|2|||1"_s, u"丙|3|||2"_s };
    // "#" alone and the page's own address with a fragment load nothing either.
    QTest::newRow("links to the page itself")
            << u"<div>QQ好友</div><a href=\"#\">甲(1)</a>"
               "<a href=\"https://mail.example/book#g2\">乙(2)</a>"
               "<a href=\"/book?g=3#top\">丙(3)</a>"_s
            << QStringList { u"甲|1|||0"_s, u"乙|2|||1"_s,
                             u"丙|3|https://mail.example/book?g=3#top||2"_s };
    // An entry that may be a list's row is skipped; the entries after it
    // are the panel's still.
    QTest::newRow("an address or a long name is skipped, not the end")
            << u"<div>QQ好友</div><a href=\"/1\">一(1)</a><a href=\"/2\"><span>a@b.cn</span>(2)</a>"
               "<a href=\"/3\"><span>"_s
                    + QString(81, u'长')
                    + u"</span>(<span>3</span>)</a><a href=\"/4\">四(4)</a>"
                      "<h2>一</h2><ul><li>张三 1@qq.com</li></ul>"_s
            << QStringList { u"一|1|https://mail.example/1||0"_s,
                             u"a@b.cn|2|https://mail.example/2||1|skipped"_s,
                             QString(81, u'长') + u"|3|https://mail.example/3||2|skipped"_s,
                             u"四|4|https://mail.example/4||3"_s };
    QTest::newRow("a link into a frame by its name")
            << u"<div>QQ好友</div><a href=\"/g?id=7\" target=\"list\">同学(7)</a>"
               "<iframe name=\"other\" srcdoc=\"x\"></iframe><iframe name=\"list\" srcdoc=\"y\"></iframe>"_s
            << QStringList { u"同学|7|https://mail.example/g?id=7|1|0"_s };
    QTest::newRow("the panel's entries end where other text begins")
            << u"<div>QQ好友</div><a href=\"/1\">一(1)</a><a href=\"/2\">二(2)</a>"
               "<div>其他</div><a href=\"/3\">三(3)</a>"_s
            << QStringList { u"一|1|https://mail.example/1||0"_s,
                             u"二|2|https://mail.example/2||1"_s };
    QTest::newRow("no heading: no panel")
            << u"<a href=\"/1\">一(1)</a><a href=\"/2\">二(2)</a>"_s << QStringList();
    QTest::newRow("hidden panel")
            << u"<div style=\"display:none\"><div>QQ好友</div><a href=\"/1\">一(1)</a></div>"_s
            << QStringList();
    QTest::newRow("a heading with words around it is not the panel's")
            << u"<p>我的QQ好友</p><a href=\"/1\">一(1)</a>"_s << QStringList();
    // The pages the list reader reads as well (tst_listreader).
    for (const qqf::test::PanelPage &shared : qqf::test::panelPages())
        QTest::newRow(shared.name) << shared.body << shared.entries;
}

void TestGroupPanel::readsPanel()
{
    QFETCH(QString, body);
    QFETCH(QStringList, entries);
    load(page(body));
    QCOMPARE(entryTexts(m_browser->readGroupPanel()), entries);
}

// A group the page draws itself: loaded once its entry is open and rows that
// were not there before are drawn, or, with no friends, once the page is
// still; one whose rows never come is not.
void TestGroupPanel::opensByClick_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("opening");
    QTest::addColumn<int>("rows");

    QTest::newRow("rows come") << 0 << int(GroupOpening::Loaded) << 2;
    QTest::newRow("no friends") << 1 << int(GroupOpening::Loaded) << 0;
    QTest::newRow("rows never come") << 2 << int(GroupOpening::TimedOut) << 0;
}

void TestGroupPanel::opensByClick()
{
    QFETCH(int, index);
    QFETCH(int, opening);
    QFETCH(int, rows);

    load(page(DrawnByScript));
    const QList<qqf::GroupPanelEntry> entries = m_browser->readGroupPanel();
    QCOMPARE(entries.size(), 3);
    QElapsedTimer waited;
    waited.start();
    QCOMPARE(int(m_browser->openGroup(entries[index], std::chrono::milliseconds(2500), {})),
             opening);
    if (opening == int(GroupOpening::Loaded))
        QVERIFY2(waited.elapsed() >= 300, qPrintable(QString::number(waited.elapsed())));
    else
        QVERIFY(waited.elapsed() >= 2500);
    QCOMPARE(evaluate(u"document.querySelectorAll('.row').length"_s).toInt(), rows);
    QCOMPARE(evaluate(u"document.querySelectorAll('.active').length"_s).toInt(), 1);
    // Read again, the panel is as it was.
    QCOMPARE(entryTexts(m_browser->readGroupPanel()), entryTexts(entries));
}

void TestGroupPanel::stopEndsTheWait()
{
    load(page(DrawnByScript));
    const QList<qqf::GroupPanelEntry> entries = m_browser->readGroupPanel();
    QCOMPARE(entries.size(), 3);
    QElapsedTimer waited;
    waited.start();
    int asked = 0;
    QCOMPARE(m_browser->openGroup(entries[2], std::chrono::seconds(20),
                                  [&asked] { return ++asked > 3; }),
             GroupOpening::Stopped);
    QVERIFY(waited.elapsed() < 5000);
    // An entry the page no longer shows is gone.
    qqf::GroupPanelEntry renamed = entries[0];
    renamed.name = u"改名了"_s;
    QCOMPARE(m_browser->openGroup(renamed, std::chrono::seconds(5), {}), GroupOpening::Gone);
}

// The wait looks at the list, not at every change of the page: each group
// loads, a "#" link opens by its click, and the skipped entry is never opened.
void TestGroupPanel::opensWhileThePageAnimates()
{
    load(page(AnimatedPage));
    const QList<qqf::GroupPanelEntry> entries = m_browser->readGroupPanel();
    QCOMPARE(entryTexts(entries), (QStringList { u"同学|2|||0"_s, u"空组|0|||1"_s }));
    for (const int rows : { 2, 0 }) {
        const qqf::GroupPanelEntry &entry = entries[rows == 2 ? 0 : 1];
        QElapsedTimer waited;
        waited.start();
        QCOMPARE(m_browser->openGroup(entry, std::chrono::seconds(5), {}), GroupOpening::Loaded);
        QVERIFY2(waited.elapsed() >= 300, qPrintable(QString::number(waited.elapsed())));
        QCOMPARE(evaluate(u"document.querySelectorAll('.row').length"_s).toInt(), rows);
    }
    qqf::GroupPanelEntry skipped = entries[0];
    skipped.skipped = true;
    load(page(u"<div>QQ好友</div><a href=\"#\">a@b.cn(1)</a>"_s));
    skipped.name = u"a@b.cn"_s;
    QCOMPARE(m_browser->openGroup(skipped, std::chrono::seconds(2), {}), GroupOpening::Gone);
}

// The reader goes to a document once; the polls while a group opens find it
// there. A document loaded since gets it anew.
void TestGroupPanel::readerSentOncePerDocument()
{
    const auto world = QWebEngineScript::ApplicationWorld;
    load(page(DrawnByScript));
    const QList<qqf::GroupPanelEntry> entries = m_browser->readGroupPanel();
    QCOMPARE(entries.size(), 3);
    QVERIFY(evaluate(u"window.__qqfGroupPanel.kept = true"_s, world).toBool());
    QElapsedTimer waited;
    waited.start();
    QCOMPARE(m_browser->openGroup(entries[0], std::chrono::milliseconds(2500), {}),
             GroupOpening::Loaded);
    // The rows come after 300 ms: the opening was polled a few times.
    QVERIFY(waited.elapsed() >= 300);
    QCOMPARE(evaluate(u"window.__qqfGroupPanel.kept === true"_s, world).toBool(), true);

    load(page(u"<div>QQ好友</div><a href=\"/g?id=5\">家人(5)</a>"_s));
    QCOMPARE(entryTexts(m_browser->readGroupPanel()),
             QStringList { u"家人|5|https://mail.example/g?id=5||0"_s });
    QCOMPARE(evaluate(u"'kept' in window.__qqfGroupPanel"_s, world).toBool(), false);
}

int main(int argc, char *argv[])
{
    qqf::PrepareWebEngineEnvironment();
    QApplication app(argc, argv);
    TestGroupPanel test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_grouppanel.moc"
