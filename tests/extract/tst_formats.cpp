// The friends of a list as the workbook and the contacts file see them, the
// vCard bytes, the worksheet's name and the writers' all-or-nothing promise.
// What other programs make of the files is in tests/extract/readback.

#include "extract/extractioncommand.h"
#include "extract/friendcontacts.h"
#include "extract/friendlistparser.h"
#include "extract/headlesshost.h"
#include "extract/saveformat.h"
#include "extract/vcardfile.h"
#include "extract/writeprogress.h"
#include "extract/xlsxfile.h"
#include "platform/ansicodec.h"
#include "platform/textbox.h"
#include "tests/support/fakeeventpump.h"
#include "tests/support/staticpagebrowser.h"
#include "tests/support/testfiles.h"

#include <QBuffer>
#include <QDir>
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
    qqf::NoEventPump events;
    qqf::WriteProgress progress(events);
    if (!qqf::WriteVCardsTo(friends, group, buffer, progress))
        return "<failed>";
    return bytes;
}

} // namespace

class TestFormats : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formatKeys();
    void friendsOf_data();
    void friendsOf();
    void vcardBytes_data();
    void vcardBytes();
    void vcardFolding();
    void sheetName_data();
    void sheetName();
    void displayWidth();
    void writersReplaceEarlierFile_data();
    void writersReplaceEarlierFile();
    void tooManyFriendsForASheet();
    void missingFolderIsReported_data();
    void missingFolderIsReported();
    void progressWhileWriting_data();
    void progressWhileWriting();
    void commandWritesChosenFormat_data();
    void commandWritesChosenFormat();
};

void TestFormats::formatKeys()
{
    for (qqf::SaveFormat format : qqf::AllSaveFormats) {
        QCOMPARE(qqf::SaveFormatFromKey(qqf::FormatKey(format)), format);
        QVERIFY(qqf::FormatCaption(format).endsWith(QString(qqf::FormatExtension(format) + u')')));
    }
    QCOMPARE(qqf::SaveFormatFromKey(u"XLSX"), std::nullopt);
    QCOMPARE(qqf::SaveFormatFromKey(u""), std::nullopt);
    QCOMPARE(qqf::SaveFormatFromKey(u".vcf"), std::nullopt);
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
}

void TestFormats::sheetName()
{
    QFETCH(QString, group);
    QFETCH(QString, sheet);
    QCOMPARE(qqf::SheetNameFor(group), sheet);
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
    qqf::NoEventPump events;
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

    qqf::NoEventPump events;
    qqf::WriteProgress progress(events);
    const qqf::WriteResult result = qqf::WriteXlsxFile(friends, u"组", path, progress);
    QVERIFY(!result.saved);
    QVERIFY2(result.reason.contains(u"1048576 位好友"_s) && result.reason.contains(u"1048575"_s),
             qPrintable(result.reason));
    QCOMPARE(readAll(path), QByteArray("earlier"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { u"组.xlsx"_s });
}

void TestFormats::missingFolderIsReported_data()
{
    writersReplaceEarlierFile_data();
}

void TestFormats::missingFolderIsReported()
{
    QFETCH(qqf::SaveFormat, format);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"gone/组"_s + qqf::FormatExtension(format));
    const qqf::FriendList parsed = parse(Head + u"张三111@qq.com"_s);
    qqf::NoEventPump events;
    qqf::WriteProgress progress(events);
    const std::vector<qqf::Friend> friends = qqf::FriendsOf(parsed);
    const qqf::WriteResult result = format == qqf::SaveFormat::Xlsx
            ? qqf::WriteXlsxFile(friends, u"组", path, progress)
            : qqf::WriteVCardFile(friends, u"组", path, progress);
    QVERIFY(!result.saved);
    QVERIFY2(result.reason.contains(u"不存在"_s), qPrintable(result.reason));
    QVERIFY(!QFileInfo::exists(dir.filePath(u"gone"_s)));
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
    qqf::MemoryStatusBar status;
    qqf::MemoryProgressBar progress;
    progress.setValue(39);
    qqf::CollectingMessageBox messages;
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
                                     qqf::systemAnsiCodec(), heading, name });
    command.setFriendsFolder(folder);
    command.setSaveFormat(format);
    const qqf::ExtractionResult result = command.run();

    QCOMPARE(result.filePath, QDir(folder).filePath(u"组"_s + qqf::FormatExtension(format)));
    QCOMPARE(messages.messages().size(), 1);
    if (!folderThere || folderGoes) {
        QCOMPARE(int(result.outcome), int(qqf::ExtractionOutcome::NotSaved));
        QCOMPARE(shown, folderGoes ? QList<float> { 100.0f } : QList<float> {});
        QCOMPARE(progress.value(), 39.0f);
        QCOMPARE(status.statusText(), u"提取好友"_s);
        return;
    }
    QCOMPARE(int(result.outcome), int(qqf::ExtractionOutcome::Saved));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
             QStringList { u"组"_s + qqf::FormatExtension(format) });
    QVERIFY2(messages.messages().first().text.startsWith(u"提取完毕！以好友分组名称“"_s + named
                                                         + u"”保存到了“"_s),
             qPrintable(messages.messages().first().text));
    QCOMPARE(progress.value(), 0.0f);
    QCOMPARE(status.statusText(), u"准备提取"_s);
}

QTEST_GUILESS_MAIN(TestFormats)
#include "tst_formats.moc"
