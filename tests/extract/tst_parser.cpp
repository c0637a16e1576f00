/*
 * Checks each step that turns a copied page into friends, and then the steps joined in
 * ParseFriendList. The group heading and group name are cut from the page text independently of
 * each other. The heading, and the toolbar text joined to the column header, are then removed, and
 * what remains is split at the mail suffix, each piece becoming one record. An earlier heading can
 * be passed in and is used when the page yields none. The last tests go beyond 16-bit sizes and
 * compare the removal with QString::remove on generated texts.
 */
#include "extract/friendlistparser.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestParser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void makeFriendRecord_data();
    void makeFriendRecord();
    void splitAtMailSuffix_data();
    void splitAtMailSuffix();
    void cutGroupName_data();
    void cutGroupName();
    void cutGroupHeading_data();
    void cutGroupHeading();
    void parseFriendList_data();
    void parseFriendList();
    void keepsEarlierNamesWhenNoneCanBeCut();
    void beyondSixteenBitLimits();
    void longHeadingRemovedLikeQtRemove();
};

// The number is the run of ASCII digits at the end of a piece, and the rest is the nickname. Two
// rules change this: one TAB right before the digits is dropped, and digits alone on their line
// with two equal halves are split into nickname and number.
void TestParser::makeFriendRecord_data()
{
    QTest::addColumn<QString>("piece");
    QTest::addColumn<QString>("nickname");
    QTest::addColumn<QString>("number");

    QTest::newRow("nickname and number") << u"Tom12345"_s << u"Tom"_s << u"12345"_s;
    QTest::newRow("only trailing digits count") << u"a1b12345"_s << u"a1b"_s << u"12345"_s;
    // Unlike a TAB, a space before the number belongs to the nickname and is left there.
    QTest::newRow("space before number kept") << u"Tom 12345"_s << u"Tom "_s << u"12345"_s;
    // Ten digits whose halves are both 12345: a friend without a nickname is shown by number, so
    // it stands there twice.
    QTest::newRow("doubled number") << u"1234512345"_s << u"12345"_s << u"12345"_s;
    QTest::newRow("doubled one digit") << u"11"_s << u"1"_s << u"1"_s;
    QTest::newRow("doubled after a line end")
            << u"\r\n1234512345"_s << u"\r\n12345"_s << u"12345"_s;
    QTest::newRow("doubled after a lone LF") << u"a\n88"_s << u"a\n8"_s << u"8"_s;
    // Only a number alone on its line is the nickname written out twice.
    QTest::newRow("doubled after a nickname") << u"x4545"_s << u"x"_s << u"4545"_s;
    QTest::newRow("doubled after a space") << u"Amy 12341234"_s << u"Amy "_s << u"12341234"_s;
    QTest::newRow("doubled after a space, six digits") << u"x 520520"_s << u"x "_s << u"520520"_s;
    // A table's cells come with a TAB between them: it ends the nickname.
    QTest::newRow("TAB before number") << u"小明2008\t87654321"_s << u"小明2008"_s << u"87654321"_s;
    // The TAB already marks where the number starts, so 88888888 stays whole although its halves
    // match.
    QTest::newRow("TAB before doubled number") << u"老王\t88888888"_s << u"老王"_s << u"88888888"_s;
    // An empty nickname before the TAB is still a nickname cell, so 1212 is not split into 12 and
    // 12.
    QTest::newRow("TAB at start of piece") << u"\t1212"_s << u""_s << u"1212"_s;
    QTest::newRow("only the last TAB goes") << u"a\t\t12"_s << u"a\t"_s << u"12"_s;
    QTest::newRow("TAB inside nickname stays") << u"a\tb12"_s << u"a\tb"_s << u"12"_s;
    QTest::newRow("TAB without number stays") << u"Tom\t"_s << u"Tom\t"_s << u""_s;
    QTest::newRow("line of a table copy")
            << u"\r\n李四\t22223333"_s << u"\r\n李四"_s << u"22223333"_s;
    // Five digits can't be a number written twice, so all of them are the number and the nickname
    // is empty.
    QTest::newRow("odd length") << u"12312"_s << u""_s << u"12312"_s;
    QTest::newRow("halves differ") << u"12"_s << u""_s << u"12"_s;
    QTest::newRow("one digit") << u"x7"_s << u"x"_s << u"7"_s;
    QTest::newRow("no number") << u"Tom"_s << u"Tom"_s << u""_s;
    QTest::newRow("full-width digits") << u"Tom１２３"_s << u"Tom１２３"_s << u""_s;
    QTest::newRow("empty piece") << u""_s << u""_s << u""_s;
    QTest::newRow("line end before nickname") << u"\r\n张三123"_s << u"\r\n张三"_s << u"123"_s;
    QTest::newRow("emoji nickname") << u"😀87"_s << u"😀"_s << u"87"_s;
}

void TestParser::makeFriendRecord()
{
    QFETCH(QString, piece);
    QFETCH(QString, nickname);
    QFETCH(QString, number);
    const qqf::FriendRecord record = qqf::MakeFriendRecord(piece);
    QCOMPARE(record.nickname.toString(), nickname);
    QCOMPARE(record.number.toString(), number);
    // The TAB is written even when one or both parts are empty.
    QCOMPARE(record.recordText(), nickname + u'\t' + number);
}

// A text with n suffixes gives n + 1 pieces, some of them possibly empty. The exception is an
// empty text, which gives none, so a page without friends makes no records.
void TestParser::splitAtMailSuffix_data()
{
    QTest::addColumn<QString>("listText");
    QTest::addColumn<QStringList>("pieces");

    QTest::newRow("empty text, no pieces") << u""_s << QStringList {};
    QTest::newRow("no suffix, one piece") << u"Tom1"_s << QStringList { u"Tom1"_s };
    QTest::newRow("two friends and a tail")
            << u"a1@qq.comb2@qq.comtail"_s << QStringList { u"a1"_s, u"b2"_s, u"tail"_s };
    QTest::newRow("leading, doubled and trailing suffix")
            << u"@qq.coma1@qq.com@qq.com"_s << QStringList { u""_s, u"a1"_s, u""_s, u""_s };
    QTest::newRow("other letter case does not cut")
            << u"a1@QQ.COMb2@qq.com"_s << QStringList { u"a1@QQ.COMb2"_s, u""_s };
}

void TestParser::splitAtMailSuffix()
{
    QFETCH(QString, listText);
    QFETCH(QStringList, pieces);
    QStringList got;
    for (QStringView piece : qqf::SplitAtMailSuffix(listText))
        got.append(piece.toString());
    QCOMPARE(got, pieces);
}

// The name is looked for between the marker QQ网友 and the next column header, marker or end of
// text. If that stretch starts with ASCII digits in parentheses, only this count is cut. Otherwise
// everything up to the last closing parenthesis goes. An empty result counts as no name.
void TestParser::cutGroupName_data()
{
    QTest::addColumn<QString>("pageText");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<QString>("name");

    QTest::newRow("after the last parenthesis")
            << u"xQQ网友A(1)B(2)C姓名↓邮箱↓y"_s << true << u"C"_s;
    // An empty name is no name: no file named only ".xls".
    QTest::newRow("ends with parenthesis, empty name")
            << u"QQ网友A(1)姓名↓邮箱↓"_s << false << u""_s;
    QTest::newRow("member count and nothing else") << u"QQ网友(6)姓名↓邮箱↓"_s << false << u""_s;
    // After a member count the name keeps its own parentheses.
    QTest::newRow("member count, name with parentheses")
            << u"QQ网友(6)同学(初中)姓名↓邮箱↓"_s << true << u"同学(初中)"_s;
    QTest::newRow("member count, parentheses inside the name")
            << u"QQ网友(12)家人(亲戚)朋友姓名↓邮箱↓"_s << true << u"家人(亲戚)朋友"_s;
    QTest::newRow("member count, name with closing parenthesis only")
            << u"QQ网友(3)a)b姓名↓邮箱↓"_s << true << u"a)b"_s;
    // "(x)" is no count, so the other rule applies: everything through the parenthesis after 初中 is
    // cut and 班 remains.
    QTest::newRow("not a member count: letters")
            << u"QQ网友(x)同学(初中)班姓名↓邮箱↓"_s << true << u"班"_s;
    QTest::newRow("not a member count: empty parentheses")
            << u"QQ网友()同学"_s << true << u"同学"_s;
    QTest::newRow("not a member count: full-width parentheses")
            << u"QQ网友（6）同学(初中)班"_s << true << u"班"_s;
    // Without an ASCII closing parenthesis there is nothing to cut, and the whole stretch is the
    // name.
    QTest::newRow("full-width parentheses are ordinary")
            << u"QQ网友A（1）B姓名↓邮箱↓"_s << true << u"A（1）B"_s;
    QTest::newRow("no column header, up to the end") << u"QQ网友(5)同学"_s << true << u"同学"_s;
    QTest::newRow("only up to the second marker")
            << u"QQ网友(1)家人QQ网友(2)同事姓名↓邮箱↓"_s << true << u"家人"_s;
    QTest::newRow("no marker") << u"工具新建组通讯录姓名↓邮箱↓"_s << false << u""_s;
    QTest::newRow("nothing after the marker") << u"abcQQ网友"_s << false << u""_s;
    QTest::newRow("second marker follows at once") << u"QQ网友QQ网友(1)x"_s << false << u""_s;
    QTest::newRow("marker case matters") << u"qq网友(1)x"_s << false << u""_s;
}

void TestParser::cutGroupName()
{
    QFETCH(QString, pageText);
    QFETCH(bool, cut);
    QFETCH(QString, name);
    const std::optional<QString> got = qqf::CutGroupName(pageText);
    QCOMPARE(got.has_value(), cut);
    if (cut)
        QCOMPARE(*got, name);
}

// The heading runs from the toolbar text to the column header, a second toolbar or the end, and
// keeps its marker and count.
void TestParser::cutGroupHeading_data()
{
    QTest::addColumn<QString>("pageText");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<QString>("heading");

    QTest::newRow("between toolbar and header")
            << u"工具新建组通讯录QQ网友(2)好友姓名↓邮箱↓a1@qq.com"_s << true << u"QQ网友(2)好友"_s;
    // A column header right after the toolbar gives a heading that exists but is empty. When no
    // text follows, or a second toolbar does, there is no heading at all.
    QTest::newRow("header at once gives empty heading")
            << u"工具新建组通讯录姓名↓邮箱↓a1@qq.com"_s << true << u""_s;
    QTest::newRow("no header, up to the end") << u"工具新建组通讯录abc"_s << true << u"abc"_s;
    QTest::newRow("up to a second toolbar")
            << u"工具新建组通讯录ab工具新建组通讯录cd姓名↓邮箱↓"_s << true << u"ab"_s;
    QTest::newRow("nothing after the toolbar") << u"x工具新建组通讯录"_s << false << u""_s;
    QTest::newRow("second toolbar at once")
            << u"工具新建组通讯录工具新建组通讯录x"_s << false << u""_s;
    QTest::newRow("no toolbar") << u"abc"_s << false << u""_s;
}

void TestParser::cutGroupHeading()
{
    QFETCH(QString, pageText);
    QFETCH(bool, cut);
    QFETCH(QString, heading);
    const std::optional<QString> got = qqf::CutGroupHeading(pageText);
    QCOMPARE(got.has_value(), cut);
    if (cut)
        QCOMPARE(*got, heading);
}

void TestParser::parseFriendList_data()
{
    QTest::addColumn<QString>("pageText");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("name");

    // Removing toolbar, heading and header joins what stood around them, so 导航 becomes part of the
    // first nickname. The text after the last suffix makes a record without a number.
    QTest::newRow("typical list")
            << u"导航工具新建组通讯录QQ网友(2)我的好友姓名↓邮箱↓张三111@qq.com李四222@qq.com页尾"_s
            << QStringList { u"导航张三\t111"_s, u"李四\t222"_s, u"页尾\t"_s }
            << u"QQ网友(2)我的好友"_s << u"我的好友"_s;
    // The heading 好友 is removed wherever it occurs, so the nickname 好友甲 shrinks to 甲. Without the
    // marker QQ网友 there is no group name.
    QTest::newRow("heading text inside a nickname goes too")
            << u"工具新建组通讯录好友姓名↓邮箱↓好友甲1@qq.com"_s
            << QStringList { u"甲\t1"_s, u"\t"_s } << u"好友"_s << u""_s;
    // Nothing remains after the removal, and an empty text splits into no pieces.
    QTest::newRow("only toolbar, heading and header: no records")
            << u"工具新建组通讯录QQ网友(0)空组姓名↓邮箱↓"_s << QStringList {} << u"QQ网友(0)空组"_s
            << u"空组"_s;
    // Heading and name share their text in places; each box gets its own.
    QTest::newRow("name runs past a second toolbar")
            << u"工具新建组通讯录QQ网友(1)ab工具新建组通讯录c姓名↓邮箱↓x1@qq.com"_s
            << QStringList { u"工具新建组通讯录工具新建组通讯录c姓名↓邮箱↓x\t1"_s, u"\t"_s }
            << u"QQ网友(1)ab"_s << u"ab工具新建组通讯录c"_s;
    // The order of removal shows here: taking out the heading "cd" first brings toolbar and column
    // header together, and only then can they go as one string. That leaves "QQ网友(1)aby2" before
    // the suffix.
    QTest::newRow("heading inside the name")
            << u"QQ网友(1)ab工具新建组通讯录cd姓名↓邮箱↓y2@qq.com"_s
            << QStringList { u"QQ网友(1)aby\t2"_s, u"\t"_s } << u"cd"_s
            << u"ab工具新建组通讯录cd"_s;
    // With no suffix the whole text is one piece, so no empty record follows it.
    QTest::newRow("no suffix: one record")
            << u"工具新建组通讯录QQ网友(1)组姓名↓邮箱↓张三"_s << QStringList { u"张三\t"_s }
            << u"QQ网友(1)组"_s << u"组"_s;
}

void TestParser::parseFriendList()
{
    QFETCH(QString, pageText);
    QFETCH(QStringList, records);
    QFETCH(QString, heading);
    QFETCH(QString, name);

    const qqf::FriendList list = qqf::ParseFriendList(pageText, {});
    QStringList got;
    for (const auto &record : list.records)
        got.append(record.recordText());
    QCOMPARE(got, records);
    // Here an absent value and an empty one look alike. The tests of CutGroupHeading and
    // CutGroupName tell them apart.
    QCOMPARE(list.groupHeading.value_or(QString()), heading);
    QCOMPARE(list.groupName.value_or(QString()), name);
}

void TestParser::keepsEarlierNamesWhenNoneCanBeCut()
{
    // Nothing follows the toolbar, so no heading is cut: the one from an
    // earlier extraction is still removed, and no name is given.
    const qqf::FriendList list =
            qqf::ParseFriendList(u"旧标题a1@qq.com工具新建组通讯录"_s, u"旧标题");
    QCOMPARE(list.groupHeading, std::nullopt);
    QCOMPARE(list.groupName, std::nullopt);
    QCOMPARE(list.records.size(), size_t(2));
    QCOMPARE(list.records[0].recordText(), u"a\t1"_s);
    // The toolbar text is removed only with the column header directly after it. Alone it stays,
    // as the nickname of the last record.
    QCOMPARE(list.records[1].recordText(), u"工具新建组通讯录\t"_s);

    // A first extraction starts with an empty heading, which removes nothing.
    const qqf::FriendList first = qqf::ParseFriendList(u"Text6a1@qq.com工具新建组通讯录"_s, {});
    QCOMPARE(first.records[0].recordText(), u"Text6a\t1"_s);
}

void TestParser::beyondSixteenBitLimits()
{
    // More than 32,767 friends, and a nickname longer than 32,767 characters.
    const int friends = 40000;
    QString page = u"工具新建组通讯录QQ网友(40000)大组姓名↓邮箱↓"_s;
    const QString longNick(40000, u'长');
    page += longNick + u"97@qq.com"_s;
    // Starts at 1 because the long nickname is the first friend. The x separates the counter from
    // the number, as all digits at the end would otherwise count as the number.
    for (int i = 1; i < friends; ++i)
        page += u"f"_s + QString::number(i) + u"x" + QString::number(100000 + i) + u"@qq.com"_s;
    const qqf::FriendList list = qqf::ParseFriendList(page, {});
    // One more than the friends: the empty piece after the last suffix is a record as well.
    QCOMPARE(list.records.size(), size_t(friends + 1));
    QCOMPARE(list.records.front().nickname.toString(), longNick);
    QCOMPARE(list.records.front().number.toString(), u"97"_s);
    // Index 39,999 is the friend with i = 39,999, whose number is 100,000 + 39,999 = 139,999.
    QCOMPARE(list.records[friends - 1].recordText(), u"f39999x\t139999"_s);
    QCOMPARE(list.records.back().recordText(), u"\t"_s);
}

void TestParser::longHeadingRemovedLikeQtRemove()
{
    // Headings longer than 64 characters take the two-way search. Texts of
    // two letters with periodic headings are where such a search goes wrong,
    // if anywhere: every removal must match QString::remove.
    QRandomGenerator random(20261215);
    // Draws from the first letters of the alphabet only. With one letter the text is all a, which
    // gives the most overlapping partial matches.
    auto randomText = [&random](qsizetype size, int letters) {
        QString text;
        for (qsizetype i = 0; i < size; ++i)
            text += QChar(u'a' + random.bounded(letters));
        return text;
    };
    for (int round = 0; round < 400; ++round) {
        // Alphabet size repeats every 3 rounds and heading shape every 4, so 400 rounds go through
        // all 12 combinations at least 33 times.
        const int letters = 1 + round % 3;
        QString heading;
        switch (round % 4) {
        case 0:
            // 65 to 104 letters, just above the length where the search method changes.
            heading = randomText(65 + random.bounded(40), letters);
            break;
        case 1:
            // A unit of 1 to 5 letters repeated 70 times gives a strictly periodic heading of 70
            // to 350 letters.
            heading = randomText(1 + random.bounded(5), letters).repeated(70);
            break;
        case 2:
            // 74 letters whose period, if there is one, may break near the end, so a mismatch can
            // show up late.
            heading = randomText(70, letters) + u'b' + randomText(3, letters);
            break;
        default:
            // 161 letters with equal runs on both sides of a single b: the end of one match can
            // look like the start of the next.
            heading = QString(80, u'a') + u'b' + QString(80, u'a');
            break;
        }
        QString page = randomText(random.bounded(300), letters);
        // Inserts up to three copies, each either whole or without its last letter. The short ones
        // are near misses that must stay unless the text around them completes the heading. A
        // later copy may land inside an earlier one.
        for (int i = random.bounded(4); i > 0; --i)
            page.insert(random.bounded(page.size() + 1),
                        heading.first(heading.size() - random.bounded(2)));
        QString expected = page;
        // Same order as in the parser: heading first, then toolbar and column header as one
        // string. These pages hold only the letters a to c, so the second removal finds nothing
        // here.
        expected.remove(heading).remove(u"工具新建组通讯录姓名↓邮箱↓"_s);
        QCOMPARE(qqf::StripListHeader(page, heading), expected);
    }
}

QTEST_APPLESS_MAIN(TestParser)
#include "tst_parser.moc"
