// The fuzz targets' read-back of workbooks and cards (fuzz/workbookcheck.h,
// fuzz/vcardcheck.h) on files spoilt the ways a writer could spoil them: a
// check that passes every file would let the fuzzers pass every writer.

#include "extract/friendcontacts.h"
#include "extract/friendlistparser.h"
#include "extract/writeprogress.h"
#include "extract/xlsxfile.h"
#include "fuzz/pagefriends.h"
#include "fuzz/vcardcheck.h"
#include "fuzz/workbookcheck.h"
#include "tests/support/fakeeventpump.h"
#include "tests/support/workbookparts.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// What both read-backs expect, in this order. It must agree with the text parsed in workbook() and
// with the cards in cards_data(); the comma in the second name brings vCard escaping into play.
const std::vector<fuzzing::PageFriend> TwoFriends { { u"Tom"_s, u"111"_s },
                                                    { u"李,四"_s, u"222"_s } };

} // namespace

class TestFuzzChecks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pageFriends();
    void workbook_data();
    void workbook();
    void sheetNames_data();
    void sheetNames();
    void workbookTexts_data();
    void workbookTexts();
    void cards_data();
    void cards();
};

// The friends worked out from the records, as the cards and the workbook
// must show them: not the page text after the last address, nor a record
// without a number; a name's last line, trimmed of spaces and TABs.
void TestFuzzChecks::pageFriends()
{
    const qqf::FriendList list = qqf::ParseFriendList(
            u"工具新建组通讯录QQ网友(3)组姓名↓邮箱↓\r\n备注\r\n \t张三 111@qq.com\r\n"
            u"李四222@qq.com\r\nend"_s,
            {});
    // The first record's name part spans "备注" and the line with 张三, of which only the last line
    // counts. The second has no gap between name and number, so 李四222 must be split where the
    // digits begin.
    const std::vector<fuzzing::PageFriend> friends = fuzzing::pageFriends(list);
    QCOMPARE(friends.size(), size_t(2));
    QCOMPARE(friends[0].name, u"张三"_s);
    QCOMPARE(friends[0].number, u"111"_s);
    QCOMPARE(friends[1].name, u"李四"_s);
    QCOMPARE(friends[1].number, u"222"_s);
}

void TestFuzzChecks::workbook_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QByteArray>("part");
    // The bytes to look for in the part and, in the next column, what replaces them. An empty
    // value here leaves the workbook as written.
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("problem"); // the start of it; empty: none

    const QByteArray sheet = "xl/worksheets/sheet1.xml";
    const QByteArray book = "xl/workbook.xml";
    QTest::newRow("whole") << u"组"_s << sheet << QByteArray() << QByteArray() << QString();
    // EF BF BE is sound UTF-8 for U+FFFE, but XML 1.0 does not allow that character, so the whole
    // part must fail to parse.
    QTest::newRow("U+FFFE in a cell")
            << u"组"_s << sheet << QByteArray("<t>Tom</t>") << QByteArray("<t>T\xEF\xBF\xBEm</t>")
            << u"xl/worksheets/sheet1.xml is no well-formed XML"_s;
    QTest::newRow("another name") << u"组"_s << sheet << QByteArray("<t>Tom</t>")
                                  << QByteArray("<t>Tim</t>")
                                  << u"the name cell reads \"Tim\" for \"Tom\""_s;
    // A shortened name is reported apart from a wrong one: "To" begins "Tom", and a cut is only
    // acceptable when the full name does not fit.
    QTest::newRow("a name cut where it fits")
            << u"组"_s << sheet << QByteArray("<t>Tom</t>") << QByteArray("<t>To</t>")
            << u"the name cell is cut at 2 units where 3 fit"_s;
    // _x006F_ is the workbook escape for code unit 0x6F, the letter o, so the cell still reads
    // "Tom".
    QTest::newRow("an escape Excel reads as another character")
            << u"组"_s << sheet << QByteArray("<t>Tom</t>") << QByteArray("<t>T_x006F_m</t>")
            << QString();
    // Replaces the end of the cell's opening tag along with its content, so the same digits turn
    // into a numeric cell.
    QTest::newRow("a number stored as a number")
            << u"组"_s << sheet << QByteArray("t=\"inlineStr\"><is><t>111</t></is>")
            << QByteArray("><v>111</v>") << u"cell B2 is no text"_s;
    // Row 1 is the heading, Tom is in row 2 and the second friend in row 3; the change makes row 2
    // appear twice.
    QTest::newRow("rows out of order")
            << u"组"_s << sheet << QByteArray("<row r=\"3\"") << QByteArray("<row r=\"2\"")
            << u"row 2 where row 3 belongs"_s;
    // Excel keeps the name History for itself and refuses it for a sheet.
    QTest::newRow("the sheet named History")
            << u"组"_s << book << QByteArray("name=\"组\"") << QByteArray("name=\"History\"")
            << u"the sheet name History"_s;
    // "组_" would be a legal sheet name, but "组" needs no change, so the sheet has to carry it as
    // it is.
    QTest::newRow("a sheet named otherwise than an ordinary group")
            << u"组"_s << book << QByteArray("name=\"组\"") << QByteArray("name=\"组_\"")
            << u"the sheet is named"_s;
    // A sheet name that starts with a digit must stand in apostrophes in a reference, hence the
    // group 2023 here.
    QTest::newRow("a sheet name Excel needs quoted left bare in the filter's range")
            << u"2023"_s << book << QByteArray("'2023'!") << QByteArray("2023!")
            << u"the filter's range"_s;
}

void TestFuzzChecks::workbook()
{
    QFETCH(QString, group);
    QFETCH(QByteArray, part);
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString written = dir.filePath(u"written.xlsx"_s);
    const qqf::FriendList list = qqf::ParseFriendList(
            u"工具新建组通讯录QQ网友(2)组姓名↓邮箱↓Tom111@qq.com\r\n李,四222@qq.com\r\n"_s, {});
    qqf::test::FakeEventPump events;
    qqf::WriteProgress progress(events);
    QVERIFY(qqf::WriteXlsxFile(qqf::FriendsOf(list), group, written, progress).saved);

    QMap<QByteArray, QByteArray> parts = qqf::test::zipMembers(written);
    QVERIFY(parts.contains(part));
    if (!from.isEmpty()) {
        QVERIFY(parts[part].contains(from));
        parts[part].replace(from, to);
    }
    const QString spoilt = dir.filePath(u"spoilt.xlsx"_s);
    QVERIFY(qqf::test::writeZip(spoilt, parts, false));
    const QString found = fuzzing::workbookProblem(spoilt, TwoFriends, group);
    if (problem.isEmpty())
        QCOMPARE(found, QString());
    else
        QVERIFY2(found.startsWith(problem), qPrintable(found));
}

void TestFuzzChecks::sheetNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("allowed");

    QTest::newRow("ordinary") << u"我的好友"_s << true;
    // The limit is 31 UTF-16 units; this row and the next stand on either side of it.
    QTest::newRow("31 units") << QString(31, u'a') << true;
    QTest::newRow("32 units") << QString(32, u'a') << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("apostrophe inside") << u"a'b"_s << true;
    QTest::newRow("apostrophe first") << u"'ab"_s << false;
    QTest::newRow("apostrophe last") << u"ab'"_s << false;
    QTest::newRow("History in any case") << u"hiSTory"_s << false;
    // One row for each of the seven forbidden characters. They are all ASCII, so the cast to char
    // for the row's name loses nothing.
    for (QChar c : QStringView(u"[]:*?/\\"))
        QTest::addRow("%c inside", char(c.unicode())) << u"a"_s + c + u"b"_s << false;
}

// Excel's rules for a sheet's name, as Excel states them when a sheet is
// renamed.
void TestFuzzChecks::sheetNames()
{
    QFETCH(QString, name);
    QFETCH(bool, allowed);
    QCOMPARE(fuzzing::sheetNameProblem(name).isEmpty(), allowed);
}

void TestFuzzChecks::workbookTexts_data()
{
    QTest::addColumn<QString>("written"); // a name cell's text as handed to the workbook
    QTest::addColumn<QString>("text");    // the friend's name
    QTest::addColumn<QString>("problem"); // the start of it; empty: none

    QTest::newRow("as it is") << u"张三"_s << u"张三"_s << QString();
    QTest::newRow("a control character escaped") << u"a_x0001_b"_s << u"a\u0001b"_s << QString();
    QTest::newRow("a control character as it is")
            << u"a\u0001b"_s << u"a\u0001b"_s << u"the name cell is written with a control"_s;
    QTest::newRow("a lone surrogate") << u"a"_s + QChar(0xD800) << u"a"_s + QChar(0xD800)
                                      << u"the name cell is written with what XML"_s;
    QTest::newRow("another name") << u"李四"_s << u"张三"_s << u"the name cell reads"_s;
    QTest::newRow("32,767 characters, pairs among them")
            << QString(32766, u'a') + u"😀"_s << QString(32766, u'a') + u"😀"_s << QString();
    QTest::newRow("32,768 characters")
            << QString(32768, u'a') << QString(32768, u'a') << u"the name cell is written as"_s;
}

// The text target's checks of what a writer hands to a workbook: the rules of
// the read-back, without a workbook.
void TestFuzzChecks::workbookTexts()
{
    QFETCH(QString, written);
    QFETCH(QString, text);
    QFETCH(QString, problem);
    const QString found = fuzzing::cellTextProblem(u"name", written, text);
    QVERIFY2(problem.isEmpty() ? found.isEmpty() : found.startsWith(problem), qPrintable(found));

    QVERIFY(fuzzing::groupSheetProblem(u"组"_s, u"'组'"_s, u"组"_s).isEmpty());
    QVERIFY(fuzzing::groupSheetProblem(u"it's"_s, u"'it''s'"_s, u"it's"_s).isEmpty());
    QVERIFY(!fuzzing::groupSheetProblem(u"it's"_s, u"'it's'"_s, u"it's"_s).isEmpty());
    QVERIFY(!fuzzing::groupSheetProblem(u"A1"_s, u"A1"_s, u"A1"_s).isEmpty());
    QVERIFY(!fuzzing::groupSheetProblem(u"组 (2)"_s, u"'组 (2)'"_s, u"组"_s).isEmpty());
}

void TestFuzzChecks::cards_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("problem"); // the start of it; empty: none

    const QByteArray tom = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Tom\r\nN:Tom;;;;\r\n"
                           "EMAIL;TYPE=INTERNET:111@qq.com\r\nCATEGORIES:g\r\nEND:VCARD\r\n";
    const QByteArray li = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:\xE6\x9D\x8E\\,\xE5\x9B\x9B\r\n"
                          "N:\xE6\x9D\x8E\\,\xE5\x9B\x9B;;;;\r\nEMAIL;TYPE=INTERNET:222@qq.com\r\n"
                          "CATEGORIES:g\r\nEND:VCARD\r\n";
    // replace() changes each match in both cards, so a pattern must occur once. That is why some
    // run on to "BEGIN", which only follows the first card's end.
    auto spoilt = [&](const char *from, const QByteArray &to) {
        return QByteArray(tom + li).replace(from, to);
    };
    QTest::newRow("whole") << tom + li << QString();
    // Unfolding drops the CR LF and the one space after it, so the name comes out unchanged.
    QTest::newRow("folded between whole characters")
            << spoilt("FN:\xE6\x9D\x8E", "FN:\xE6\x9D\x8E\r\n ") << QString();
    // Unfolding would join the three bytes of 李 again, but each line must be whole UTF-8 by
    // itself.
    QTest::newRow("folded inside a character") << spoilt("FN:\xE6\x9D\x8E", "FN:\xE6\x9D\r\n \x8E")
                                               << u"a line that is no whole UTF-8 (line 10)"_s;
    // "CATEGORIES:" is 11 octets and 65 more make 76, one over the limit of 75; the line break is
    // not counted.
    QTest::newRow("a line of 76 octets")
            << spoilt("CATEGORIES:g\r\nEND:VCARD\r\nBEGIN",
                      "CATEGORIES:" + QByteArray(65, 'g') + "\r\nEND:VCARD\r\nBEGIN")
            << u"a line of 76 octets (line 6)"_s;
    QTest::newRow("LF alone ends a line") << spoilt("VERSION:3.0\r\nFN:Tom", "VERSION:3.0\nFN:Tom")
                                          << u"a CR or LF that ends no line (line 2)"_s;
    QTest::newRow("comma left bare") << spoilt("FN:\xE6\x9D\x8E\\,", "FN:\xE6\x9D\x8E,")
                                     << u"FN is not escaped as vCard text"_s;
    QTest::newRow("an escape vCard does not know")
            << spoilt("FN:Tom", "FN:T\\om") << u"FN is not escaped as vCard text"_s;
    QTest::newRow("another name") << spoilt("FN:Tom", "FN:Tim") << u"FN reads \"Tim\""_s;
    QTest::newRow("N with a given name")
            << spoilt("N:Tom;;;;", "N:Tom;T;;;") << u"N has more than the family name"_s;
    QTest::newRow("another number")
            << spoilt("INTERNET:111@", "INTERNET:112@") << u"EMAIL is not 111@qq.com"_s;
    // The hex escape ends at "o" because that is no hex digit; a letter from a to f there would
    // become part of it.
    QTest::newRow("a control character")
            << spoilt("FN:Tom", "FN:T\x01om") << u"a control character in a line (line 3)"_s;
    QTest::newRow("a card missing") << tom << u"1 cards for 2 friends"_s;
    // A bare comma separates values in CATEGORIES, so "g,h" is two groups, not one name.
    QTest::newRow("two groups for one")
            << spoilt("CATEGORIES:g\r\nEND:VCARD\r\nBEGIN", "CATEGORIES:g,h\r\nEND:VCARD\r\nBEGIN")
            << u"CATEGORIES holds 2 groups"_s;
}

// The vCard rules on card files written out here, as a writer might get them
// wrong.
void TestFuzzChecks::cards()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, problem);
    // The group passed here must be the "g" of the cards' CATEGORIES lines.
    const QString found = fuzzing::vcardProblem(file, TwoFriends, u"g");
    if (problem.isEmpty())
        QCOMPARE(found, QString());
    else
        QVERIFY2(found.startsWith(problem), qPrintable(found));
}

QTEST_GUILESS_MAIN(TestFuzzChecks)
#include "tst_fuzzchecks.moc"
