// Rows read from a page become friends and a group name, without a display.

#include "extract/listrowfriends.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// "name|address|address" a row.
QList<qqf::PageListRow> rowsOf(const QStringList &texts)
{
    QList<qqf::PageListRow> rows;
    for (const QString &text : texts) {
        QStringList parts = text.split(u'|');
        const QString name = parts.takeFirst();
        rows.append({ name, parts });
    }
    return rows;
}

} // namespace

class TestListRowFriends : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void friendsOfRows_data();
    void friendsOfRows();
    void groupName_data();
    void groupName();
};

void TestListRowFriends::friendsOfRows_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("friends"); // "nickname TAB number"
    QTest::addColumn<QStringList>("leftOut");
    QTest::addColumn<QStringList>("notShown");

    QTest::newRow("names as drawn, in order")
            << QStringList { u"张三|12345678@qq.com"_s, u"Tom Lee|87654321@qq.com"_s,
                             u"😀 阿 福 123|555@qq.com"_s }
            << QStringList { u"张三\t12345678"_s, u"Tom Lee\t87654321"_s, u"😀 阿 福 123\t555"_s }
            << QStringList() << QStringList();
    QTest::newRow("no name shown, or none at all")
            << QStringList { u"(无姓名)|11223344@qq.com"_s, u"|99@qq.com"_s,
                             u"  (无姓名) |98@qq.com"_s }
            << QStringList { u"\t11223344"_s, u"\t99"_s, u"\t98"_s } << QStringList()
            << QStringList();
    QTest::newRow("what is drawn around an address")
            << QStringList { u"甲|12345678@qq.com (2)"_s, u"乙|<33@qq.com>"_s, u"丙|44@QQ.com"_s,
                             u"丁| 55@qq.com （3）"_s }
            << QStringList { u"甲\t12345678"_s, u"乙\t33"_s, u"丙\t44"_s, u"丁\t55"_s }
            << QStringList() << QStringList();
    QTest::newRow("line breaks and TABs in a name")
            << QStringList { u"张三\n备注\t同学|1@qq.com"_s }
            << QStringList { u"张三 备注 同学\t1"_s } << QStringList() << QStringList();
    QTest::newRow("addresses that are no QQ number's are left out, named")
            << QStringList { u"Ann|ann@qq.com"_s,   u"李四|4@qq.com"_s,
                             u"|bob@163.com"_s,     u"王五|5@vip.qq.com"_s,
                             u"赵六|6@qq.com.cn"_s, u"钱七|@qq.com"_s,
                             u"孙八|8０@qq.com"_s,  u"无地址"_s }
            << QStringList { u"李四\t4"_s }
            << QStringList { u"Ann"_s, u"bob@163.com"_s, u"王五"_s, u"赵六"_s, u"钱七"_s, u"孙八"_s }
            << QStringList { u"无地址"_s };
    QTest::newRow("a row with two addresses: the QQ number's")
            << QStringList { u"郑一|zheng@163.com|101@qq.com|102@qq.com"_s }
            << QStringList { u"郑一\t101"_s } << QStringList() << QStringList();
    QTest::newRow("no rows") << QStringList() << QStringList() << QStringList() << QStringList();
    // Rows whose address never showed, not even on hover, are named apart.
    QTest::newRow("addresses never shown")
            << QStringList { u"甲"_s, u"乙|2@qq.com"_s, u"(无姓名)"_s, u"丙|c@163.com"_s }
            << QStringList { u"乙\t2"_s } << QStringList { u"丙"_s }
            << QStringList { u"甲"_s, QString() };
}

void TestListRowFriends::friendsOfRows()
{
    QFETCH(QStringList, rows);
    QFETCH(QStringList, friends);
    QFETCH(QStringList, leftOut);
    QFETCH(QStringList, notShown);

    const qqf::RowFriends found = qqf::FriendsOfRows(rowsOf(rows), u"@qq.com");
    QStringList got;
    for (const qqf::Friend &f : qqf::FriendViews(found.friends))
        got.append(f.nickname.toString() + u'\t' + f.number.toString());
    QCOMPARE(got, friends);
    QCOMPARE(found.withoutQqAddress, leftOut);
    QCOMPARE(found.addressNotShown, notShown);
}

void TestListRowFriends::groupName_data()
{
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("openGroup");
    QTest::addColumn<QString>("name"); // null: none

    QTest::newRow("heading first") << u"我的好友"_s << u"同事(3)"_s << u"我的好友"_s;
    // The count a heading shows is no part of the name.
    QTest::newRow("heading with its count") << u" 家人 (2) "_s << QString() << u"家人"_s;
    QTest::newRow("heading with a count, no space")
            << u"我的好友(53)"_s << QString() << u"我的好友"_s;
    QTest::newRow("heading with N人") << u"我的好友 53人"_s << QString() << u"我的好友"_s;
    QTest::newRow("heading with 共N位") << u"同学 共 53 位"_s << QString() << u"同学"_s;
    QTest::newRow("heading with wide parentheses") << u"同事（12）"_s << u"x(1)"_s << u"同事"_s;
    QTest::newRow("a heading that is only a count") << u"(53)"_s << u"亲戚(53)"_s << u"亲戚"_s;
    QTest::newRow("digits of the name stay") << u"2019级3班"_s << QString() << u"2019级3班"_s;
    QTest::newRow("open group without its count") << u""_s << u"我的好友(3)"_s << u"我的好友"_s;
    QTest::newRow("wide parentheses, spaces") << u"  "_s << u"同 事 （ 12 ）"_s << u"同 事"_s;
    QTest::newRow("parentheses of the name stay") << QString() << u"三(2)班(45)"_s << u"三(2)班"_s;
    QTest::newRow("an entry that is only a count") << QString() << u"(7)"_s << QString();
    QTest::newRow("nothing shown") << QString() << QString() << QString();
}

void TestListRowFriends::groupName()
{
    QFETCH(QString, heading);
    QFETCH(QString, openGroup);
    QFETCH(QString, name);

    qqf::PageList page;
    page.heading = heading;
    page.openGroup = openGroup;
    // A title is set in every row, so that using it as a fallback would fail the rows that expect
    // no name.
    page.title = u"标题"_s;
    const std::optional<QString> got = qqf::GroupNameOfPage(page);
    // A null name in the table stands for "no value", so those rows need a null QString and not an
    // empty one.
    QCOMPARE(got.has_value(), !name.isNull());
    if (got)
        QCOMPARE(*got, name);
}

QTEST_APPLESS_MAIN(TestListRowFriends)
#include "tst_listrowfriends.moc"
