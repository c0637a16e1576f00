// The copied text of a group's page of the framed pages of about 2018, read
// into the rows the window would read from the page.

#include "extract/framedlisttext.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Panel =
        u"搜索全部联系人\n新建组通讯录\n全部(0)\n其他联系人\n历史联系人(0)\nQQ好友\n"_s;

// Each row as "name|address".
QStringList rowTexts(const qqf::PageList &page)
{
    QStringList texts;
    for (const qqf::PageListRow &row : page.rows)
        texts << row.name + u'|' + row.addresses.join(u'|');
    return texts;
}

} // namespace

class TestFramedListText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void read_data();
    void read();
};

void TestFramedListText::read_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("groupPanel");
    QTest::addColumn<int>("stated");

    QTest::newRow("as Chromium copies it")
            << Panel
                    + u"我的好友(3)\n我的好友\n姓名↓邮箱\n张三12345678@qq.com\nTom87654321@qq.com\n(无姓名)11223344@qq.com"_s
            << u"我的好友"_s
            << QStringList { u"张三|12345678@qq.com"_s, u"Tom|87654321@qq.com"_s,
                             u"(无姓名)|11223344@qq.com"_s }
            << true << 3;
    QTest::newRow("sorted by address, CR LF, more addresses, a nickname")
            << u"同学(2)\r\n同学\r\n姓名邮箱↓\r\n李四(小四)222@QQ.com (2)\r\n王五333@qq.com\r\n"_s
            << u"同学"_s << QStringList { u"李四(小四)|222@QQ.com"_s, u"王五|333@qq.com"_s }
            << false << 2;
    // The text cannot tell; the window, reading the drawn rows, can.
    QTest::newRow("a name that ends in digits")
            << u"家人\n姓名↓邮箱\n小明200887654321@qq.com"_s << u"家人"_s
            << QStringList { u"小明|200887654321@qq.com"_s } << false << -1;
    QTest::newRow("an address that is no QQ number's, then the page's tail")
            << u"家人\n姓名↓邮箱\nAmy amy@example.com\n妈妈10086@qq.com\n共2人\n爸爸1@qq.com"_s
            << u"家人"_s
            << QStringList { u"Amy amy@example.com|amy@example.com"_s, u"妈妈|10086@qq.com"_s }
            << false << -1;
    QTest::newRow("digits that are no number: fullwidth")
            << u"家人\n姓名↓邮箱\n小明１２３@qq.com"_s << u"家人"_s
            << QStringList { u"小明１２３@qq.com|小明１２３@qq.com"_s } << false << -1;
    QTest::newRow("no heading above the columns")
            << Panel + u"我的好友(1)\n姓名↓邮箱\n张三12345678@qq.com"_s << QString()
            << QStringList { u"张三|12345678@qq.com"_s } << true << -1;
    QTest::newRow("the group panel alone")
            << Panel + u"我的好友(3)"_s << QString() << QStringList() << true << -1;
    QTest::newRow("the first pages' columns are not on a line of their own")
            << u"工具新建组通讯录QQ网友(1)组姓名↓邮箱↓\na1@qq.com"_s << QString() << QStringList()
            << false << -1;
    QTest::newRow("an inbox") << u"收件箱\n全部邮件\n"_s << QString() << QStringList() << false
                              << -1;
    // Only the open group's own entry counts: another group's, or a count
    // too large for a number, states nothing.
    QTest::newRow("the count of another group")
            << Panel + u"同事(7)\n我的好友\n姓名↓邮箱\n张三12345678@qq.com"_s << u"我的好友"_s
            << QStringList { u"张三|12345678@qq.com"_s } << true << -1;
    QTest::newRow("a count past every number")
            << Panel + u"我的好友(99999999999)\n我的好友\n姓名↓邮箱\n张三12345678@qq.com"_s
            << u"我的好友"_s << QStringList { u"张三|12345678@qq.com"_s } << true << -1;
}

void TestFramedListText::read()
{
    QFETCH(QString, text);
    QFETCH(QString, heading);
    QFETCH(QStringList, rows);
    QFETCH(bool, groupPanel);
    QFETCH(int, stated);

    const qqf::PageList page = qqf::ReadFramedListText(text, u"@qq.com");
    QCOMPARE(rowTexts(page), rows);
    QCOMPARE(page.heading, heading);
    QCOMPARE(page.groupPanel, groupPanel);
    QCOMPARE(page.statedCount, stated);
}

QTEST_GUILESS_MAIN(TestFramedListText)
#include "tst_framedlisttext.moc"
