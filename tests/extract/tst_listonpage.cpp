// The reading of a page on its own: what a copied text and the rows a page
// draws give, before anything is shown or written.

#include "extract/listonpage.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using qqf::ExtractionOutcome;

namespace {

const QString ListPage =
        u"工具新建组通讯录QQ网友(2)我的好友姓名↓邮箱↓张三111@qq.com李四222@qq.com"_s;

// The text the framed pages of about 2018 give when copied: no list toolbar.
const QString FramedText =
        u"搜索全部联系人\n新建组通讯录\n全部(0)\n其他联系人\n历史联系人(0)\nQQ好友\n我的好友(3)\n"
        "我的好友\n姓名↓邮箱\n张三12345678@qq.com\nTom87654321@qq.com\nbob@example.com"_s;

const QString FocusHint =
        u"请在调出的好友列表最上方分组名称右面空白处点击一下，然后再次点击“提取好友”按钮！"_s;
const QString GroupHint =
        u"请先点击“QQ好友”下面的分组名称调出好友列表，然后再次点击“第二步：提取好友”按钮！"_s;

// How the page draws its rows: not at all (no DrawnRows: the text alone), or
// rows of "name|address", with a heading, called off.
struct Drawn
{
    bool given = true;
    QStringList rows;
    QString heading;
    bool groupPanel = false;
    bool cancelled = false;
};

Drawn textAlone()
{
    Drawn drawn;
    drawn.given = false;
    return drawn;
}

Drawn rowsDrawn(const QStringList &rows, const QString &heading = {})
{
    Drawn drawn;
    drawn.rows = rows;
    drawn.heading = heading;
    return drawn;
}

} // namespace

Q_DECLARE_METATYPE(Drawn)

class TestListOnPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reading_data();
    void reading();
};

void TestListOnPage::reading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Drawn>("drawn");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("friends");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("stated");
    QTest::addColumn<QString>("message");
    // The rows asked for, in order: "numbers", "list".
    QTest::addColumn<QStringList>("asked");

    Drawn cancelled = rowsDrawn({ u"张三|111@qq.com"_s }, u"同学"_s);
    cancelled.cancelled = true;
    Drawn panel;
    panel.groupPanel = true;
    const QStringList numbers { u"numbers"_s };
    const QStringList list { u"list"_s };

    // The copied list: the drawn rows are asked for only to tell numbers
    // from nicknames, and only when the text has friends.
    QTest::newRow("list text") << ListPage << Drawn {} << int(ExtractionOutcome::Saved)
                               << u"我的好友"_s << 2 << 2 << -1 << QString() << numbers;
    QTest::newRow("list text without a name")
            << u"工具新建组通讯录姓名↓邮箱↓王五333@qq.com"_s << Drawn {}
            << int(ExtractionOutcome::NoGroupName) << QString() << 1 << 1 << -1
            << u"没有找到好友分组的名称，好友列表没有保存。"
               u"请点击右侧“QQ好友”下面的分组名称重新调出好友列表，然后再次点击“第二步：提取好友”按钮！"_s
            << numbers;
    QTest::newRow("list text without friends")
            << u"工具新建组通讯录QQ网友(0)空组姓名↓邮箱↓"_s << Drawn {}
            << int(ExtractionOutcome::EmptyGroup) << u"空组"_s << 0 << 0 << -1
            << u"分组“空组”没有好友，未保存。"_s << QStringList();

    // No list in the text: the drawn rows are the list.
    QTest::newRow("drawn rows") << u"QQ邮箱"_s
                                << rowsDrawn({ u"张三|111@qq.com"_s, u"李四|li@example.com"_s },
                                             u"同学(2)"_s)
                                << int(ExtractionOutcome::Saved) << u"同学"_s << 1 << 2 << -1
                                << QString() << list;
    // The window asks for a name; nothing to say before.
    QTest::newRow("drawn rows without a name") << u"QQ邮箱"_s << rowsDrawn({ u"张三|111@qq.com"_s })
                                               << int(ExtractionOutcome::NoGroupName) << QString()
                                               << 1 << 1 << -1 << QString() << list;
    QTest::newRow("drawn rows without a QQ address")
            << u"QQ邮箱"_s
            << rowsDrawn({ u"李四|li@example.com"_s, u"王五|wang@example.com"_s }, u"同学"_s)
            << int(ExtractionOutcome::NoQqAddress) << QString() << 0 << 2 << -1
            << u"2 位好友没有QQ号码的邮箱，未提取：李四、王五\r好友列表没有保存。"_s << list;
    QTest::newRow("reading called off")
            << u"QQ邮箱"_s << cancelled << int(ExtractionOutcome::Cancelled) << QString() << -1
            << -1 << -1 << QString() << list;

    // Without drawn rows (a text from a file), the framed pages' text is
    // read as its rows; with them, the page's own rows count, and the text
    // only gives the hint.
    QTest::newRow("framed text alone")
            << FramedText << textAlone() << int(ExtractionOutcome::Saved) << u"我的好友"_s << 2 << 3
            << 3 << QString() << QStringList();
    QTest::newRow("framed text, no rows drawn")
            << FramedText << Drawn {} << int(ExtractionOutcome::FocusHint) << QString() << -1 << -1
            << -1 << FocusHint << list;
    QTest::newRow("framed text, group panel without a list")
            << u"新建组通讯录\n全部(0)\nQQ好友\n我的好友(3)\n"_s << textAlone()
            << int(ExtractionOutcome::GroupHint) << QString() << -1 << -1 << -1 << GroupHint
            << QStringList();
    QTest::newRow("group panel drawn, no list")
            << u"QQ邮箱"_s << panel << int(ExtractionOutcome::GroupHint) << QString() << -1 << -1
            << -1 << GroupHint << list;
}

void TestListOnPage::reading()
{
    QFETCH(QString, text);
    QFETCH(Drawn, drawn);
    QFETCH(int, outcome);
    QFETCH(QString, name);
    QFETCH(int, friends);
    QFETCH(int, rows);
    QFETCH(int, stated);
    QFETCH(QString, message);
    QFETCH(QStringList, asked);

    QStringList calls;
    qqf::DrawnRows drawnRows;
    if (drawn.given) {
        drawnRows = [&](qqf::RowsWanted wanted) {
            calls << (wanted == qqf::RowsWanted::Numbers ? u"numbers"_s : u"list"_s);
            qqf::PageList page;
            for (const QString &row : drawn.rows) {
                QStringList parts = row.split(u'|');
                const QString rowName = parts.takeFirst();
                page.rows.append({ rowName, parts });
            }
            page.heading = drawn.heading;
            page.groupPanel = drawn.groupPanel;
            page.cancelled = drawn.cancelled;
            return page;
        };
    }

    const qqf::ListOnPage found = qqf::ReadListOnPage(text, {}, drawnRows);
    QCOMPARE(int(found.outcome), outcome);
    QCOMPARE(found.name, name);
    QCOMPARE(found.message, message);
    QCOMPARE(calls, asked);
    QCOMPARE(found.toSave(), outcome == int(ExtractionOutcome::Saved));
    QCOMPARE(found.wantsName(), qstrcmp(QTest::currentDataTag(), "drawn rows without a name") == 0);
    QCOMPARE(found.group.has_value(), friends >= 0);
    if (!found.group)
        return;
    QCOMPARE(found.group->friendCount(), qsizetype(friends));
    QCOMPARE(found.group->rowCount(), qsizetype(rows));
    QCOMPARE(found.group->statedCount(), stated);
}

QTEST_GUILESS_MAIN(TestListOnPage)

#include "tst_listonpage.moc"
