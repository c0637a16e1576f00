// The friends of a list as the workbook and the contacts file see them, the
// vCard bytes, the worksheet's name and the writers' all-or-nothing promise.
// What other programs make of the files is in tests/extract/readback.

#include "extract/extractioncommand.h"
#include "extract/friendcontacts.h"
#include "extract/friendlistfile.h"
#include "extract/friendlistparser.h"
#include "extract/groupfriends.h"
#include "extract/saveformat.h"
#include "extract/vcardfile.h"
#include "extract/writeprogress.h"
#include "extract/xlsxcheck.h"
#include "extract/xlsxfile.h"
#include "platform/ansicodec.h"
#include "platform/textbox.h"
#include "tests/support/fakeeventpump.h"
#include "tests/support/fakemessagebox.h"
#include "tests/support/fakeprogressbar.h"
#include "tests/support/fakestatusbar.h"
#include "tests/support/staticpagebrowser.h"
#include "tests/support/testfiles.h"
#include "tests/support/timebounds.h"
#include "tests/support/workbookparts.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

using qqf::test::readAll;
using qqf::test::writeFile;

const QString Head = u"工具新建组通讯录QQ网友(9)组姓名↓邮箱↓"_s;

qqf::FriendList parse(const QString &pageText)
{
    return qqf::ParseFriendList(pageText, {});
}

// "nickname|number" for each friend.
QStringList describe(const std::vector<qqf::Friend> &friends)
{
    QStringList out;
    for (const qqf::Friend &entry : friends)
        out << entry.nickname.toString() + u'|' + entry.number.toString();
    return out;
}

QByteArray vcards(const std::vector<qqf::Friend> &friends, const QString &group)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    qqf::test::FakeEventPump events;
    qqf::WriteProgress progress(events);
    if (!qqf::WriteVCardsTo(friends, group, buffer, progress))
        return "<failed>";
    return bytes;
}

// Saves the list in `format` as `path`, as step two does.
qqf::WriteResult save(qqf::SaveFormat format, const qqf::FriendList &list, const QString &group,
                      const QString &path)
{
    qqf::test::FakeEventPump events;
    if (format == qqf::SaveFormat::Xls)
        return qqf::WriteFriendList(list, path, qqf::SystemAnsiCodec(), events);
    qqf::WriteProgress progress(events);
    const std::vector<qqf::Friend> friends = qqf::FriendsOf(list);
    return format == qqf::SaveFormat::Xlsx ? qqf::WriteXlsxFile(friends, group, path, progress)
                                           : qqf::WriteVCardFile(friends, group, path, progress);
}

QStringList allEntries(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                               | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

} // namespace

class TestFormats : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formatKeys();
    void formatTable();
    void everyFormatHasItsWriters_data();
    void everyFormatHasItsWriters();
    void friendsOf_data();
    void friendsOf();
    void vcardBytes_data();
    void vcardBytes();
    void vcardFolding();
    void sheetName_data();
    void sheetName();
    void sheetNamesToldApart_data();
    void sheetNamesToldApart();
    void sheetNamesInLinearTime();
    void displayWidth();
    void writersReplaceEarlierFile_data();
    void writersReplaceEarlierFile();
    void tooManyFriendsForASheet();
    void workbookTexts_data();
    void workbookTexts();
    void filterRangeNamesTheSheet_data();
    void filterRangeNamesTheSheet();
    void workbookCheck_data();
    void workbookCheck();
    void missingFolderIsReported_data();
    void missingFolderIsReported();
    void leftoversOfKilledSavesGo_data();
    void leftoversOfKilledSavesGo();
    void progressWhileWriting_data();
    void progressWhileWriting();
    void commandWritesChosenFormat_data();
    void commandWritesChosenFormat();
};

void TestFormats::formatKeys()
{
    for (const qqf::SaveFormatRow &row : qqf::SaveFormats()) {
        const qqf::SaveFormat format = row.format;
        QCOMPARE(qqf::SaveFormatFromKey(qqf::FormatKey(format)), format);
        QVERIFY(qqf::FormatCaption(format).endsWith(QString(qqf::FormatExtension(format) + u')')));
    }
    QCOMPARE(qqf::SaveFormatFromKey(u"XLSX"), std::nullopt);
    QCOMPARE(qqf::SaveFormatFromKey(u""), std::nullopt);
    QCOMPARE(qqf::SaveFormatFromKey(u".vcf"), std::nullopt);
}

// What tells the kinds of file apart is theirs alone: the key on the command
// line and in the settings, the extension, the caption, the menu item.
void TestFormats::formatTable()
{
    QSet<int> formats;
    QSet<QString> keys, extensions, captions;
    QSet<QByteArray> menuItems;
    for (const qqf::SaveFormatRow &row : qqf::SaveFormats()) {
        formats.insert(int(row.format));
        keys.insert(row.key.toString());
        extensions.insert(row.extension.toString().toLower());
        captions.insert(row.caption.toString());
        menuItems.insert(QByteArray(row.menuItem));
        QCOMPARE(&qqf::FormatRow(row.format), &row);
        QCOMPARE(row.extension, QString(u'.' + row.key));
        QVERIFY(row.writeGroup);
        QCOMPARE(qqf::WritesOneFile(row.format), row.writeGroups != nullptr);
    }
    const qsizetype rows = qsizetype(qqf::SaveFormats().size());
    QVERIFY(rows > 0);
    QCOMPARE(formats.size(), rows);
    QCOMPARE(keys.size(), rows);
    QCOMPARE(extensions.size(), rows);
    QCOMPARE(captions.size(), rows);
    QCOMPARE(menuItems.size(), rows);
}

void TestFormats::everyFormatHasItsWriters_data()
{
    QTest::addColumn<qqf::SaveFormat>("format");
    for (const qqf::SaveFormatRow &row : qqf::SaveFormats())
        QTest::newRow(row.key.toLatin1().constData()) << row.format;
}

// Each kind's writers give the bytes its own writer gives, for one group and
// for several groups in one file; a kind saved a file a group has no writer
// for several. A kind this test does not know fails here until its writers
// are named below.
void TestFormats::everyFormatHasItsWriters()
{
    QFETCH(qqf::SaveFormat, format);
    const qqf::SaveFormatRow &row = qqf::FormatRow(format);
    // Workbooks carry their time of making; fixed, the same group gives the
    // same bytes.
    const QByteArray epoch = qgetenv("SOURCE_DATE_EPOCH");
    qputenv("SOURCE_DATE_EPOCH", "1700000000");
    const auto restore = qScopeGuard([&] {
        if (epoch.isNull())
            qunsetenv("SOURCE_DATE_EPOCH");
        else
            qputenv("SOURCE_DATE_EPOCH", epoch);
    });
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString text = Head + u"张三111@qq.com\r\n李四222@qq.com"_s;
    qqf::test::FakeEventPump events;
    qqf::WriteProgress progress(events);

    const QString path = dir.filePath(u"组"_s + row.extension);
    const QString expectedPath = dir.filePath(u"expected"_s + row.extension);
    const qqf::GroupFriends group(parse(text));
    QVERIFY(group.save(format, u"组"_s, path, qqf::SystemAnsiCodec(), progress).saved);
    QVERIFY(save(format, parse(text), u"组"_s, expectedPath).saved);
    QCOMPARE(readAll(path), readAll(expectedPath));

    const qqf::FriendList second = parse(Head + u"王五333@qq.com"_s);
    const std::vector<qqf::FriendGroup> groups { { u"组"_s, qqf::FriendsOf(*group.copiedList()) },
                                                 { u"二组"_s, qqf::FriendsOf(second) } };
    const QString allPath = dir.filePath(u"全部"_s + row.extension);
    const QString allExpected = dir.filePath(u"全部 expected"_s + row.extension);
    std::optional<qqf::WriteResult> expected;
    if (row.key == u"xlsx")
        expected = qqf::WriteXlsxGroupsFile(groups, u"全部", allExpected, progress);
    else if (row.key == u"vcf")
        expected = qqf::WriteVCardGroupsFile(groups, allExpected, progress);
    else
        QVERIFY2(row.key == u"xls", "a kind of file this test does not know");
    QCOMPARE(row.writeGroups != nullptr, expected.has_value());
    if (!row.writeGroups)
        return;
    QVERIFY(expected->saved);
    QVERIFY(row.writeGroups(groups, u"全部", allPath, progress).saved);
    QCOMPARE(readAll(allPath), readAll(allExpected));
}

void TestFormats::friendsOf_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("friends");

    QTest::newRow("one a line, page text after the last left out")
            << u"\r\n张三111@qq.com\r\n李四222@qq.com\r\n"_s
            << QStringList { u"张三|111"_s, u"李四|222"_s };
    QTest::newRow("text before the first friend is not its name")
            << u"收件箱\r\n全部联系人\r\n王五333@qq.com"_s << QStringList { u"王五|333"_s };
    QTest::newRow("last line after LF, lone CR or CR LF")
            << u"a\nb1@qq.com\r\nc\rd2@qq.com\r\ne\r\nf3@qq.com"_s
            << QStringList { u"b|1"_s, u"d|2"_s, u"f|3"_s };
    QTest::newRow("spaces and TABs trimmed, inner ones and U+3000 kept")
            << u" \t Tom  Lee\t 12@qq.com\r\n\u3000小明\u3000 34@qq.com"_s
            << QStringList { u"Tom  Lee|12"_s, u"\u3000小明\u3000|34"_s };
    QTest::newRow("empty and blank nicknames")
            << u"12312@qq.com\r\n \t 45@qq.com\r\n"_s << QStringList { u"|12312"_s, u"|45"_s };
    QTest::newRow("doubled number") << u"1234512345@qq.com"_s << QStringList { u"12345|12345"_s };
    QTest::newRow("records without a number are left out")
            << u"Tom@qq.com\r\nx7@qq.com\r\n\r\n@qq.com"_s << QStringList { u"x|7"_s };
    QTest::newRow("full-width digits are no number") << u"甲１２@qq.com"_s << QStringList {};
    QTest::newRow("leading zeros and ten digits kept")
            << u"零0012@qq.com\r\n长1234567890@qq.com"_s
            << QStringList { u"零|0012"_s, u"长|1234567890"_s };
    // The text after the last mail suffix holds no friend's address, digits
    // at its end or not.
    QTest::newRow("page text after the last friend ends in digits")
            << u"Tom\t12345@qq.com\r\nAmy\t23456@qq.com\r\n第1页 共2"_s
            << QStringList { u"Tom|12345"_s, u"Amy|23456"_s };
    QTest::newRow("no mail suffix at all") << u"张三111"_s << QStringList {};
}

void TestFormats::friendsOf()
{
    QFETCH(QString, list);
    QFETCH(QStringList, friends);
    const qqf::FriendList parsed = parse(Head + list);
    const std::vector<qqf::Friend> result = qqf::FriendsOf(parsed);
    QCOMPARE(describe(result), friends);
    for (const qqf::Friend &entry : result)
        QCOMPARE(qqf::FriendAddress(entry), entry.number.toString() + u"@qq.com"_s);
}

void TestFormats::vcardBytes_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("one friend")
            << u"张三111@qq.com"_s << u"同学"_s
            << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:\xE5\xBC\xA0\xE4\xB8\x89\r\n"
                          "N:\xE5\xBC\xA0\xE4\xB8\x89;;;;\r\nEMAIL;TYPE=INTERNET:111@qq.com\r\n"
                          "CATEGORIES:\xE5\x90\x8C\xE5\xAD\xA6\r\nEND:VCARD\r\n");
    QTest::newRow("backslash, comma, semicolon escaped; line breaks in the group")
            << u"a\\b,c;d9@qq.com"_s << u"x,y;z\r\nw\nv"_s
            << QByteArray(
                       "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:a\\\\b\\,c\\;d\r\nN:a\\\\b\\,c\\;d;;;;\r\n"
                       "EMAIL;TYPE=INTERNET:9@qq.com\r\nCATEGORIES:x\\,y\\;z\\nw\\nv\r\n"
                       "END:VCARD\r\n");
    QTest::newRow("empty nickname: the number names the card; no group, no categories")
            << u"12312@qq.com"_s << QString()
            << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:12312\r\nN:12312;;;;\r\n"
                          "EMAIL;TYPE=INTERNET:12312@qq.com\r\nEND:VCARD\r\n");
    QTest::newRow("control characters left out, TAB kept, emoji whole")
            << u"a\u0001b\tc\U0001F600d5@qq.com"_s << u"g"_s
            << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:ab\tc\xF0\x9F\x98\x80\x64\r\n"
                          "N:ab\tc\xF0\x9F\x98\x80\x64;;;;\r\nEMAIL;TYPE=INTERNET:5@qq.com\r\n"
                          "CATEGORIES:g\r\nEND:VCARD\r\n");
    QTest::newRow("lone surrogates as U+FFFD, also around a control character left out")
            << u"a"_s + QChar(0xD83D) + u"\u0001"_s + QChar(0xDE00) + u"b"_s + QChar(0xDC00)
                    + u"5@qq.com"_s
            << u"g"_s
            << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:a\xEF\xBF\xBD\xEF\xBF\xBD\x62"
                          "\xEF\xBF\xBD\r\nN:a\xEF\xBF\xBD\xEF\xBF\xBD\x62\xEF\xBF\xBD;;;;\r\n"
                          "EMAIL;TYPE=INTERNET:5@qq.com\r\nCATEGORIES:g\r\nEND:VCARD\r\n");
    QTest::newRow("nickname of control characters only: the number names the card")
            << u"\u0001\u0002\u007F5@qq.com"_s << u"g"_s
            << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:5\r\nN:5;;;;\r\n"
                          "EMAIL;TYPE=INTERNET:5@qq.com\r\nCATEGORIES:g\r\nEND:VCARD\r\n");
    QTest::newRow("nickname of controls and a TAB inside: the number names the card")
            << u"\u0001\t\u00025@qq.com"_s << QString()
            << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:5\r\nN:5;;;;\r\n"
                          "EMAIL;TYPE=INTERNET:5@qq.com\r\nEND:VCARD\r\n");
    // A group name may run on for megabytes, and every card repeats it.
    QTest::newRow("group name cut at 200 characters")
            << u"a5@qq.com"_s << QString(250, u'g')
            << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:a\r\nN:a;;;;\r\n"
                          "EMAIL;TYPE=INTERNET:5@qq.com\r\nCATEGORIES:"
                          + QByteArray(64, 'g') + "\r\n " + QByteArray(74, 'g') + "\r\n "
                          + QByteArray(62, 'g') + "\r\nEND:VCARD\r\n");
    QTest::newRow("no friends: empty file") << u"no friends here"_s << u"g"_s << QByteArray();
}

void TestFormats::vcardBytes()
{
    QFETCH(QString, list);
    QFETCH(QString, group);
    QFETCH(QByteArray, bytes);
    const qqf::FriendList parsed = parse(Head + list);
    QCOMPARE(vcards(qqf::FriendsOf(parsed), group), bytes);
}

void TestFormats::vcardFolding()
{
    // Three-byte characters after a prefix of odd length: a cut at 75 bytes
    // would fall inside a character on every line.
    QString nickname = u"x"_s;
    for (int i = 0; i < 100; ++i)
        nickname += QChar(u'一' + i);
    nickname += u"\U0001F600\U0001F601\U0001F602"_s;
    const qqf::FriendList parsed = parse(Head + nickname + u"42@qq.com"_s);
    const QByteArray bytes = vcards(qqf::FriendsOf(parsed), u"g"_s);
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));

    const QList<QByteArray> lines = bytes.split('\n');
    QCOMPARE(lines.last(), QByteArray());
    QString unfolded;
    int continuations = 0;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        QByteArray line = lines[i];
        QVERIFY2(line.endsWith('\r'), line.constData());
        line.chop(1);
        QVERIFY2(line.size() <= 75, qPrintable(QString::number(line.size())));
        // Every physical line is whole UTF-8 on its own.
        const QString text = QString::fromUtf8(line);
        QCOMPARE(text.toUtf8(), line);
        QVERIFY(!text.contains(QChar::ReplacementCharacter));
        if (line.startsWith(' ')) {
            unfolded += text.sliced(1);
            ++continuations;
        } else {
            unfolded += u'\n' + text;
        }
    }
    QVERIFY(continuations >= 4);
    QVERIFY(unfolded.contains(u"\nFN:"_s + nickname + u'\n'));
    QVERIFY(unfolded.contains(u"\nN:"_s + nickname + u";;;;\n"_s));
}

void TestFormats::sheetName_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("sheet");

    QTest::newRow("ordinary") << u"我的好友"_s << u"我的好友"_s;
    QTest::newRow("forbidden characters") << u"a[b]c:d*e?f/g\\h"_s << u"a_b_c_d_e_f_g_h"_s;
    QTest::newRow("control characters") << u"a\tb\r\nc"_s << u"a_b__c"_s;
    QTest::newRow("31 characters at most") << QString(40, u'好') << QString(31, u'好');
    QTest::newRow("pair not cut at 31")
            << QString(30, u'a') + u"\U0001F600b"_s << QString(30, u'a');
    QTest::newRow("pair kept") << u"家人\U0001F600"_s << u"家人\U0001F600"_s;
    QTest::newRow("apostrophes at the ends") << u"'引号'"_s << u"_引号_"_s;
    QTest::newRow("apostrophe inside stays") << u"a'b"_s << u"a'b"_s;
    QTest::newRow("empty") << QString() << u"QQ好友"_s;
    QTest::newRow("reserved") << u"history"_s << u"history_"_s;
    QTest::newRow("lone surrogate") << u"a"_s + QChar(0xD800) + u"b"_s << u"a_b"_s;
    // As in file names: nothing that turns the text around or hides in it.
    QTest::newRow("right-to-left override") << u"abc\u202Eslx"_s << u"abc_slx"_s;
    QTest::newRow("marks, embeddings, isolates, zero widths")
            << u"\u200Ea\u202Ab\u2066c\u200Bd\uFEFF"_s << u"_a_b_c_d_"_s;
    QTest::newRow("joiners stay") << u"a\u200Cb\u200Dc"_s << u"a\u200Cb\u200Dc"_s;
    QTest::newRow("non-characters")
            << u"a\uFFFEb\uFFFF\uFDD0"_s + QString::fromUcs4(U"\U0001FFFE") << u"a_b___"_s;
}

void TestFormats::sheetName()
{
    QFETCH(QString, group);
    QFETCH(QString, sheet);
    QCOMPARE(qqf::SheetNameFor(group), sheet);
}

// Sheets of one workbook: a name Excel would take for an earlier one's gets a
// number, within the 31 characters.
void TestFormats::sheetNamesToldApart_data()
{
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QStringList>("sheets");

    QTest::newRow("distinct") << QStringList { u"同学"_s, u"家人"_s }
                              << QStringList { u"同学"_s, u"家人"_s };
    QTest::newRow("same name, and case aside")
            << QStringList { u"同学"_s, u"同学"_s, u"Team"_s, u"team"_s, u"同学"_s }
            << QStringList { u"同学"_s, u"同学 (2)"_s, u"Team"_s, u"team (2)"_s, u"同学 (3)"_s };
    QTest::newRow("same once made safe")
            << QStringList { u"a/b"_s, u"a:b"_s } << QStringList { u"a_b"_s, u"a_b (2)"_s };
    QTest::newRow("a number taken by a group's own name")
            << QStringList { u"组 (2)"_s, u"组"_s, u"组"_s }
            << QStringList { u"组 (2)"_s, u"组"_s, u"组 (3)"_s };
    QTest::newRow("cut to make room")
            << QStringList { QString(40, u'好'), QString(40, u'好') }
            << QStringList { QString(31, u'好'), QString(27, u'好') + u" (2)"_s };
    QTest::newRow("ten and more") << QStringList(10, u"同学"_s)
                                  << QStringList { u"同学"_s,     u"同学 (2)"_s, u"同学 (3)"_s,
                                                   u"同学 (4)"_s, u"同学 (5)"_s, u"同学 (6)"_s,
                                                   u"同学 (7)"_s, u"同学 (8)"_s, u"同学 (9)"_s,
                                                   u"同学 (10)"_s };
    QTest::newRow("never half a pair") << QStringList {
        QString(26, u'a') + u"\U0001F600xyz"_s, QString(26, u'a') + u"\U0001F600xyz"_s
    } << QStringList { QString(26, u'a') + u"\U0001F600xyz"_s, QString(26, u'a') + u" (2)"_s };
}

void TestFormats::sheetNamesToldApart()
{
    QFETCH(QStringList, groups);
    QFETCH(QStringList, sheets);
    QCOMPARE(qqf::SheetNamesFor(groups), sheets);
}

// 20,000 groups of one name, or alike in their first 31 characters, as one
// workbook of a group's 2,000 pages or of a large panel names its sheets.
void TestFormats::sheetNamesInLinearTime()
{
    QStringList alike;
    for (int i = 0; i < 10000; ++i) {
        const QString name = QString(40, u'同') + QString::number(i);
        alike << name << name;
    }
    for (const QStringList &groups : { QStringList(20000, u"我的好友"_s), alike }) {
        QElapsedTimer timer;
        timer.start();
        const QStringList sheets = qqf::SheetNamesFor(groups);
        const qint64 elapsed = timer.elapsed();
        QSet<QString> distinct;
        for (const QString &sheet : sheets) {
            QVERIFY(sheet.size() <= 31);
            distinct.insert(sheet.toCaseFolded());
        }
        QCOMPARE(distinct.size(), groups.size());
        QVERIFY2(elapsed < qqf::test::LinearTimeBoundMs, qPrintable(QString::number(elapsed)));
    }
}

void TestFormats::displayWidth()
{
    QCOMPARE(qqf::DisplayWidth(u"QQ号码"), 6);
    QCOMPARE(qqf::DisplayWidth(u"Tom Lee"), 7);
    QCOMPARE(qqf::DisplayWidth(u"小明\U0001F600！"), 8);
    QCOMPARE(qqf::DisplayWidth(u""), 0);
}

void TestFormats::writersReplaceEarlierFile_data()
{
    QTest::addColumn<qqf::SaveFormat>("format");
    QTest::newRow("xlsx") << qqf::SaveFormat::Xlsx;
    QTest::newRow("vcf") << qqf::SaveFormat::Vcf;
}

// The file is the new one, whole; the folder holds nothing else.
void TestFormats::writersReplaceEarlierFile()
{
    QFETCH(qqf::SaveFormat, format);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"组"_s + qqf::FormatExtension(format));
    QVERIFY(writeFile(path, QByteArray(1 << 20, 'x')));

    const qqf::FriendList parsed = parse(Head + u"张三111@qq.com\r\n李四222@qq.com"_s);
    const std::vector<qqf::Friend> friends = qqf::FriendsOf(parsed);
    qqf::test::FakeEventPump events;
    qqf::WriteProgress progress(events);
    const qqf::WriteResult result = format == qqf::SaveFormat::Xlsx
            ? qqf::WriteXlsxFile(friends, u"组", path, progress)
            : qqf::WriteVCardFile(friends, u"组", path, progress);
    QVERIFY2(result.saved, qPrintable(result.reason));
    const QByteArray bytes = readAll(path);
    if (format == qqf::SaveFormat::Xlsx)
        QVERIFY(bytes.startsWith("PK\x03\x04"));
    else
        QCOMPARE(bytes, vcards(friends, u"组"_s));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList { QFileInfo(path).fileName() });
}

void TestFormats::tooManyFriendsForASheet()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"组.xlsx"_s);
    QVERIFY(writeFile(path, "earlier"));
    const qqf::FriendList parsed = parse(Head + u"张三111@qq.com"_s);
    std::vector<qqf::Friend> friends(size_t(qqf::MaxWorkbookFriends) + 1,
                                     qqf::FriendsOf(parsed).front());

    qqf::test::FakeEventPump events;
    qqf::WriteProgress progress(events);
    const qqf::WriteResult result = qqf::WriteXlsxFile(friends, u"组", path, progress);
    QVERIFY(!result.saved);
    QVERIFY2(result.reason.contains(u"1048576 位好友"_s) && result.reason.contains(u"1048575"_s),
             qPrintable(result.reason));
    QCOMPARE(readAll(path), QByteArray("earlier"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { u"组.xlsx"_s });
}

void TestFormats::workbookTexts_data()
{
    QTest::addColumn<QString>("nickname"); // as the page holds it
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("cell"); // as Excel reads the nickname's cell
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("title");

    const QString nul(1, QChar(0));
    QTest::newRow("U+FFFE and U+FFFF in a nickname")
            << u"张\uFFFE三\uFFFF"_s << u"组"_s << u"张\uFFFD三\uFFFD"_s << u"组"_s << u"组"_s;
    QTest::newRow("NUL in a nickname")
            << u"张"_s + nul + u"三"_s << u"组"_s << u"张"_s + nul + u"三"_s << u"组"_s << u"组"_s;
    QTest::newRow("control characters in a nickname")
            << u"a\u0001b\u001Fc\td"_s << u"组"_s << u"a\u0001b\u001Fc\td"_s << u"组"_s << u"组"_s;
    QTest::newRow("text that reads as an escape stays text")
            << u"a_x0041_b_X00e9_"_s << u"组"_s << u"a_x0041_b_X00e9_"_s << u"组"_s << u"组"_s;
    // The control's escape begins with "_": together they would read as one.
    QTest::newRow("text that reads as an escape with a control after it")
            << u"a_x0041\u0001"_s << u"组"_s << u"a_x0041\u0001"_s << u"组"_s << u"组"_s;
    QTest::newRow("lone surrogate in a nickname")
            << u"a"_s + QChar(0xDC00) + u"b"_s << u"组"_s << u"a\uFFFDb"_s << u"组"_s << u"组"_s;
    QTest::newRow("U+FFFE in the group name")
            << u"张三"_s << u"组\uFFFE名"_s << u"张三"_s << u"组_名"_s << u"组\uFFFD名"_s;
    QTest::newRow("U+0001 in the group name")
            << u"张三"_s << u"组\u0001名"_s << u"张三"_s << u"组_名"_s << u"组\uFFFD名"_s;
    // Excel keeps 32,767 characters; libxlsxwriter refuses a text of more,
    // escapes counted as they are written.
    QTest::newRow("long nickname cut at 32,767")
            << QString(40000, u'好') << u"组"_s << QString(32767, u'好') << u"组"_s << u"组"_s;
    QTest::newRow("control characters cut where their escapes fill the cell")
            << QString(5000, QChar(1)) << u"组"_s << QString(32767 / 7, QChar(1)) << u"组"_s
            << u"组"_s;
    QTest::newRow("pair not cut at 32,767") << QString(32766, u'a') + u"\U0001F600"_s << u"组"_s
                                            << QString(32766, u'a') << u"组"_s << u"组"_s;
}

// Every text that goes into the workbook is XML text: every part is
// well-formed, and the cells read back as far as XML and Excel allow.
void TestFormats::workbookTexts()
{
    QFETCH(QString, nickname);
    QFETCH(QString, group);
    QFETCH(QString, cell);
    QFETCH(QString, sheet);
    QFETCH(QString, title);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"组.xlsx"_s);
    const qqf::FriendList parsed =
            parse(Head + u"Tom111@qq.com\r\n"_s + nickname + u"\t222@qq.com\r\nAmy333@qq.com"_s);
    const qqf::WriteResult result = save(qqf::SaveFormat::Xlsx, parsed, group, path);
    QVERIFY2(result.saved, qPrintable(result.reason));

    const QMap<QByteArray, QByteArray> parts = qqf::test::zipMembers(path);
    QVERIFY(parts.contains("xl/worksheets/sheet1.xml"));
    for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
        if (it.key().endsWith(".xml") || it.key().endsWith(".rels"))
            QVERIFY2(qqf::test::xmlProblem(it.value()).isEmpty(),
                     qPrintable(QString::fromUtf8(it.key()) + qqf::test::xmlProblem(it.value())));
    }
    // The rows after the nickname's are all there.
    QStringList cells = qqf::test::elementTexts(parts["xl/worksheets/sheet1.xml"], u"t");
    for (QString &text : cells)
        text = qqf::test::excelText(text);
    QCOMPARE(
            cells,
            (QStringList { u"昵称"_s, u"QQ号码"_s, u"邮箱"_s, u"Tom"_s, u"111"_s, u"111@qq.com"_s,
                           cell, u"222"_s, u"222@qq.com"_s, u"Amy"_s, u"333"_s, u"333@qq.com"_s }));
    QVERIFY(parts["xl/workbook.xml"].contains(
            QByteArray("<sheet name=\"" + sheet.toUtf8() + "\"")));
    QCOMPARE(qqf::test::elementTexts(parts["docProps/app.xml"], u"lpstr"),
             (QStringList { u"Worksheets"_s, sheet }));
    QCOMPARE(qqf::test::elementTexts(parts["docProps/core.xml"], u"title"), QStringList { title });
}

void TestFormats::filterRangeNamesTheSheet_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("range"); // the filter's defined name in xl/workbook.xml

    QTest::newRow("ordinary") << u"Friends"_s << u"'Friends'!$A$1:$C$3"_s;
    QTest::newRow("Chinese") << u"同学"_s << u"'同学'!$A$1:$C$3"_s;
    // Unquoted, these read as a number or as a cell reference.
    QTest::newRow("digits") << u"2023"_s << u"'2023'!$A$1:$C$3"_s;
    QTest::newRow("digit first") << u"1班"_s << u"'1班'!$A$1:$C$3"_s;
    QTest::newRow("A1 reference") << u"QQ1"_s << u"'QQ1'!$A$1:$C$3"_s;
    QTest::newRow("R1C1 reference") << u"R1C1"_s << u"'R1C1'!$A$1:$C$3"_s;
    QTest::newRow("apostrophe inside") << u"Tom's"_s << u"'Tom''s'!$A$1:$C$3"_s;
}

// The filter's range is a formula: Excel reads the sheet's name in it only in
// quotes where it begins with a digit or looks like a cell.
void TestFormats::filterRangeNamesTheSheet()
{
    QFETCH(QString, group);
    QFETCH(QString, range);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"组.xlsx"_s);
    const qqf::FriendList parsed = parse(Head + u"Tom111@qq.com\r\nAmy222@qq.com\r\n"_s);
    const qqf::WriteResult result = save(qqf::SaveFormat::Xlsx, parsed, group, path);
    QVERIFY2(result.saved, qPrintable(result.reason));
    const QMap<QByteArray, QByteArray> parts = qqf::test::zipMembers(path);
    QCOMPARE(qqf::test::elementTexts(parts["xl/workbook.xml"], u"definedName"),
             QStringList { range });
}

void TestFormats::workbookCheck_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("problem"); // empty: whole

    QTest::newRow("whole") << QString() << QString();
    QTest::newRow("a part that is no XML")
            << u"not xml"_s << u"工作簿的“xl/worksheets/sheet1.xml”不是完好的 XML："_s;
    QTest::newRow("a part that ends early")
            << u"unfinished"_s << u"工作簿的“xl/worksheets/sheet1.xml”不是完好的 XML："_s;
    QTest::newRow("a byte changed") << u"checksum"_s << u"校验和不符"_s;
    QTest::newRow("cut short") << u"cut"_s << u"工作簿不"_s;
    QTest::newRow("a row missing") << u"rows"_s << u"工作簿不完整：工作表有 5 行，应有 6 行。"_s;
    QTest::newRow("no worksheet") << u"no sheet"_s << u"工作簿不完整：没有找到工作表。"_s;
}

// The read-back that a workbook passes before it takes the place of an earlier
// one, on workbooks spoilt as a full disk or a stray character spoil them.
void TestFormats::workbookCheck()
{
    QFETCH(QString, fault);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"组.xlsx"_s);
    const qqf::FriendList parsed =
            parse(Head + u"a1@qq.com\r\nb2@qq.com\r\nc3@qq.com\r\nd4@qq.com"_s);
    QVERIFY(save(qqf::SaveFormat::Xlsx, parsed, u"组"_s, path).saved);
    QMap<QByteArray, QByteArray> parts = qqf::test::zipMembers(path);
    QByteArray &sheet = parts["xl/worksheets/sheet1.xml"];
    QVERIFY(sheet.contains("<t>a</t>"));
    if (fault == u"not xml")
        sheet.replace("<t>a</t>", "<t>\xEF\xBF\xBE</t>");
    else if (fault == u"unfinished")
        sheet.chop(5);
    else if (fault == u"no sheet")
        parts.insert("xl/worksheets/sheet2.xml", parts.take("xl/worksheets/sheet1.xml"));
    const QString spoilt = dir.filePath(u"spoilt.xlsx"_s);
    // Stored, so that a changed byte is a changed character of a part.
    QVERIFY(qqf::test::writeZip(spoilt, parts, true));
    QByteArray bytes = readAll(spoilt);
    if (fault == u"checksum") {
        const qsizetype at = bytes.indexOf("<t>b</t>");
        QVERIFY(at > 0);
        bytes[at + 3] = 'x';
    } else if (fault == u"cut") {
        bytes.chop(bytes.size() / 3);
    }

    QBuffer workbook(&bytes);
    QVERIFY(workbook.open(QIODevice::ReadOnly));
    const qint64 rows = fault == u"rows" ? 6 : 5;
    QString found;
    const bool whole = qqf::WorkbookIsWhole(workbook, rows, &found);
    QCOMPARE(whole, problem.isEmpty());
    QVERIFY2(found.contains(problem), qPrintable(found));
}

void TestFormats::missingFolderIsReported_data()
{
    QTest::addColumn<qqf::SaveFormat>("format");
    QTest::addColumn<bool>("folderIsFile");
    QTest::addColumn<QString>("reason"); // "%1": the folder

    for (const qqf::SaveFormatRow &row : qqf::SaveFormats()) {
        const qqf::SaveFormat format = row.format;
        const QByteArray kind = qqf::FormatKey(format).toLatin1();
        QTest::addRow("%s, no folder", kind.constData())
                << format << false << u"文件夹“%1”不存在。"_s;
        QTest::addRow("%s, a file where the folder should be", kind.constData())
                << format << true << u"“%1”不是文件夹，而是一个文件。"_s;
    }
}

// Every format says the same of a folder that is not there.
void TestFormats::missingFolderIsReported()
{
    QFETCH(qqf::SaveFormat, format);
    QFETCH(bool, folderIsFile);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(u"gone"_s);
    if (folderIsFile)
        QVERIFY(writeFile(folder, "a file"));
    const QString path = folder + u"/组"_s + qqf::FormatExtension(format);
    const qqf::FriendList parsed = parse(Head + u"张三111@qq.com"_s);
    const qqf::WriteResult result = save(format, parsed, u"组"_s, path);
    QVERIFY(!result.saved);
    QCOMPARE(result.reason, reason.arg(QDir::toNativeSeparators(folder)));
    QCOMPARE(allEntries(dir.path()), folderIsFile ? QStringList { u"gone"_s } : QStringList {});
}

void TestFormats::leftoversOfKilledSavesGo_data()
{
    QTest::addColumn<qqf::SaveFormat>("format");
    for (const qqf::SaveFormatRow &row : qqf::SaveFormats())
        QTest::newRow(row.key.toLatin1().constData()) << row.format;
}

// A save killed part way may leave its temporary file beside the group's file
// (where the system names it, and as earlier versions did for workbooks): the
// next save of that group removes it, and nothing else.
void TestFormats::leftoversOfKilledSavesGo()
{
    QFETCH(qqf::SaveFormat, format);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = u"组"_s + qqf::FormatExtension(format);
    const QString path = dir.filePath(name);
    QStringList kept {
        name + u".abc12"_s,  name + u".abc1234"_s,
        name + u".ab-c12"_s, u"别组"_s + qqf::FormatExtension(format) + u".Ab3dE9"_s,
        name + u".Folder"_s,
    };
#ifndef Q_OS_WIN
    // A symbolic link. (On Windows QFile::link makes a shortcut, an ordinary
    // file, which is a leftover like any other under such a name.)
    kept << name + u".LinkAB"_s;
#endif
    QVERIFY(writeFile(path + u".Ab3dE9"_s, "partial"));
    QVERIFY(writeFile(path + u".zzzzzz"_s, "partial"));
    for (const QString &other : kept.first(4))
        QVERIFY(writeFile(dir.filePath(other), "keep"));
    QVERIFY(QDir(dir.path()).mkdir(kept[4]));
#ifndef Q_OS_WIN
    QVERIFY(QFile::link(dir.filePath(kept[0]), dir.filePath(kept[5])));
#endif

    const qqf::FriendList parsed = parse(Head + u"张三111@qq.com"_s);
    const qqf::WriteResult result = save(format, parsed, u"组"_s, path);
    QVERIFY2(result.saved, qPrintable(result.reason));
    QStringList expected = kept;
    expected << name;
    expected.sort();
    QCOMPARE(allEntries(dir.path()), expected);
}

void TestFormats::progressWhileWriting_data()
{
    writersReplaceEarlierFile_data();
}

// A long list shows its progress rising to the end and lets the window handle
// its events meanwhile.
void TestFormats::progressWhileWriting()
{
    QFETCH(qqf::SaveFormat, format);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString page = Head;
    for (int i = 0; i < 200000; ++i)
        page += u"好友"_s + QString::number(i) + u" "_s + QString::number(100000 + i)
                + u"@qq.com\r\n"_s;
    const qqf::FriendList parsed = parse(page);
    const std::vector<qqf::Friend> friends = qqf::FriendsOf(parsed);
    QCOMPARE(friends.size(), size_t(200000));

    qqf::test::FakeEventPump events;
    QList<int> shown;
    qqf::WriteProgress progress(events, [&](int percent) { shown << percent; });
    const QString path = dir.filePath(u"组"_s + qqf::FormatExtension(format));
    const qqf::WriteResult result = format == qqf::SaveFormat::Xlsx
            ? qqf::WriteXlsxFile(friends, u"组", path, progress)
            : qqf::WriteVCardFile(friends, u"组", path, progress);
    QVERIFY2(result.saved, qPrintable(result.reason));
    QVERIFY2(events.calls >= 3, qPrintable(QString::number(events.calls)));
    QVERIFY(shown.size() >= 2);
    QVERIFY(std::is_sorted(shown.begin(), shown.end()));
    QVERIFY(shown.first() < 50);
    QCOMPARE(shown.last(), 100);
}

void TestFormats::commandWritesChosenFormat_data()
{
    QTest::addColumn<qqf::SaveFormat>("format");
    QTest::addColumn<bool>("folderThere");
    QTest::addColumn<bool>("folderGoes"); // while the file is written
    QTest::addColumn<QString>("named");   // the name in the completion message

    QTest::newRow("xls names the group") << qqf::SaveFormat::Xls << true << false << u"组"_s;
    QTest::newRow("xlsx names the file") << qqf::SaveFormat::Xlsx << true << false << u"组.xlsx"_s;
    QTest::newRow("vcf names the file") << qqf::SaveFormat::Vcf << true << false << u"组.vcf"_s;
    QTest::newRow("xlsx, no folder") << qqf::SaveFormat::Xlsx << false << false << QString();
    QTest::newRow("vcf, no folder") << qqf::SaveFormat::Vcf << false << false << QString();
    // The bar has moved when the folder goes.
    QTest::newRow("vcf, folder gone") << qqf::SaveFormat::Vcf << true << true << QString();
}

// Step two with a chosen format: the group's file with that extension, the
// completion message, and the progress bar back where it was when nothing
// was saved.
void TestFormats::commandWritesChosenFormat()
{
    QFETCH(qqf::SaveFormat, format);
    QFETCH(bool, folderThere);
    QFETCH(bool, folderGoes);
    QFETCH(QString, named);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(u"QQ好友"_s);
    QVERIFY(!folderThere || QDir().mkpath(folder));

    qqf::test::MemoryClipboard clipboard;
    qqf::test::StaticPageBrowser browser(clipboard, Head + u"张三111@qq.com"_s);
    qqf::test::Log log;
    qqf::test::FakeStatusBar status(log);
    qqf::test::FakeProgressBar progress;
    progress.setValue(39);
    qqf::test::FakeMessageBox messages(log);
    qqf::test::FakeEventPump events;
    QList<float> shown;
    if (folderGoes) {
        events.onNextEvents = [&] {
            shown << progress.value();
            QDir(folder).removeRecursively();
        };
    }
    qqf::PlainTextBox heading;
    qqf::PlainTextBox name;
    qqf::ExtractionCommand command({ browser, status, progress, clipboard, messages, events,
                                     qqf::SystemAnsiCodec(), heading, name });
    command.setFriendsFolder(folder);
    command.setSaveFormat(format);
    const qqf::ExtractionResult result = command.run();

    QCOMPARE(result.filePath, QDir(folder).filePath(u"组"_s + qqf::FormatExtension(format)));
    QCOMPARE(messages.shown.size(), 1);
    // Windows refuses to remove a folder while a file in it is being written:
    // the folder stays, and the save is a real one.
    const bool folderStayed = folderGoes && QFileInfo(folder).isDir();
    if (folderStayed)
        QVERIFY(QFileInfo::exists(result.filePath));
    if (!folderThere || (folderGoes && !folderStayed)) {
        QCOMPARE(int(result.outcome), int(qqf::ExtractionOutcome::NotSaved));
        QCOMPARE(shown, folderGoes ? QList<float> { 100.0f } : QList<float> {});
        QCOMPARE(progress.value(), 39.0f);
        QCOMPARE(status.statusText(), u"提取好友"_s);
        return;
    }
    QCOMPARE(int(result.outcome), int(qqf::ExtractionOutcome::Saved));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
             QStringList { u"组"_s + qqf::FormatExtension(format) });
    const QString shownName = folderStayed ? u"组"_s + qqf::FormatExtension(format) : named;
    QVERIFY2(messages.shown.first().startsWith(u"提取完毕！以好友分组名称“"_s + shownName
                                               + u"”保存到了“"_s),
             qPrintable(messages.shown.first()));
    QCOMPARE(progress.value(), 0.0f);
    QCOMPARE(status.statusText(), u"准备提取"_s);
}

QTEST_GUILESS_MAIN(TestFormats)
#include "tst_formats.moc"
