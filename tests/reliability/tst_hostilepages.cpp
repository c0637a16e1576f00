// Page texts made to break the tool, through the command-line tool: group
// names that try to leave the folder or to name a device, page texts past the
// old 16-bit counters, and a page text of 100 MB.

#include "tests/reliability/childprocess.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

using qqf::test::readAll;
using qqf::test::writeFile;

QByteArray gb18030(const QString &text)
{
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

// Every file below `root`, relative to it.
QStringList allFiles(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

const QString Head = u"工具新建组通讯录QQ网友(1)"_s;
const QString Columns = u"姓名↓邮箱↓"_s;

} // namespace

class TestHostilePages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void groupNameLandsInsideFolder_data();
    void groupNameLandsInsideFolder();
    void noGroupNameWritesNothing_data();
    void noGroupNameWritesNothing();
    void pastSixteenBitCounters_data();
    void pastSixteenBitCounters();
    void hundredMegabytePage();
    void inputChangesWhileRead_data();
    void inputChangesWhileRead();
    void inputOverTheLimit_data();
    void inputOverTheLimit();
    void craftedHeadingTakesLinearTime();
    void peakMemoryPerPageShape_data();
    void peakMemoryPerPageShape();
};

void TestHostilePages::groupNameLandsInsideFolder_data()
{
    QTest::addColumn<QString>("groupName");
    QTest::addColumn<QString>("fileName");

    // A leading dot would hide the file on Linux.
    QTest::newRow("Windows parent folders") << u"..\\..\\x"_s << u"_._.._x.xls"_s;
    QTest::newRow("parent folders") << u"../../x"_s << u"_._.._x.xls"_s;
    QTest::newRow("absolute path") << u"/tmp/x"_s << u"_tmp_x.xls"_s;
    QTest::newRow("drive") << u"C:\\x"_s << u"C__x.xls"_s;
    QTest::newRow("device") << u"CON"_s << u"_CON.xls"_s;
    QTest::newRow("device with extension") << u"NUL.txt"_s << u"_NUL.txt.xls"_s;
    QTest::newRow("stream name") << u"a:b"_s << u"a_b.xls"_s;
    QTest::newRow("300 ASCII characters") << QString(300, u'a') << QString(200, u'a') + u".xls"_s;
    QTest::newRow("300 Chinese characters")
            << QString(300, u'好') << QString(66, u'好') + u".xls"_s;
    QTest::newRow("control characters") << u"\x01"
                                           "a\tb\r\nc\x7f"_s
                                        << u"_a_b__c_.xls"_s;
    QTest::newRow("C1 control") << u"a\u0085b"_s << u"a_b.xls"_s;
    QTest::newRow("right-to-left override") << u"abc\u202Egpj.exe"_s << u"abc_gpj.exe.xls"_s;
    QTest::newRow("zero-width space") << u"同\u200B学"_s << u"同_学.xls"_s;
    QTest::newRow("device with superscript digit") << u"COM¹"_s << u"_COM¹.xls"_s;
    QTest::newRow("console device") << u"conin$.txt"_s << u"_conin$.txt.xls"_s;
    // After the member count the name keeps its parentheses.
    QTest::newRow("parentheses in the name") << u"同学(初中)"_s << u"同学(初中).xls"_s;
    QTest::newRow("parentheses inside the name") << u"家人(亲戚)朋友"_s << u"家人(亲戚)朋友.xls"_s;
    // These two share a file; the README says which names merge.
    QTest::newRow("slash merges with underscore") << u"a/b"_s << u"a_b.xls"_s;
    QTest::newRow("underscore") << u"a_b"_s << u"a_b.xls"_s;
    // The extension follows trailing dots and spaces: "x.", "x " and "x_"
    // are three files.
    QTest::newRow("trailing dot") << u"x."_s << u"x..xls"_s;
    QTest::newRow("trailing space") << u"x "_s << u"x .xls"_s;
    QTest::newRow("only dots") << u".."_s << u"_..xls"_s;
    QTest::newRow("emoji sequence with a joiner")
            << u"家人\U0001F468\u200D\U0001F469"_s << u"家人\U0001F468\u200D\U0001F469.xls"_s;
}

void TestHostilePages::groupNameLandsInsideFolder()
{
    QFETCH(QString, groupName);
    QFETCH(QString, fileName);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Deep enough that two levels up is still inside the temporary folder.
    const QString out = dir.filePath(u"a/b/QQ好友"_s);
    QVERIFY(QDir().mkpath(out));
    const QString pagePath = dir.filePath(u"page.txt"_s);
    QVERIFY(writeFile(pagePath, (Head + groupName + Columns + u"张三111@qq.com"_s).toUtf8()));

    const qqf::test::ChildRun run =
            qqf::test::runChild(qqf::test::extractProgram(), { u"--out"_s, out, pagePath });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QString::fromUtf8(run.out), out + u'/' + fileName + u'\n');
    QCOMPARE(allFiles(dir.path()), (QStringList { u"a/b/QQ好友/"_s + fileName, u"page.txt"_s }));
    QCOMPARE(readAll(out + u'/' + fileName), QByteArray("\xD5\xC5\xC8\xFD\t111@qq.com\r\n\t\r\n"));
}

void TestHostilePages::noGroupNameWritesNothing_data()
{
    QTest::addColumn<QString>("nameText");

    // Never a hidden file named ".xls".
    QTest::newRow("member count and nothing after it") << u"QQ网友(6)"_s;
    QTest::newRow("nothing after the last parenthesis") << u"QQ网友A(1)"_s;
    QTest::newRow("no name marker") << QString();
}

void TestHostilePages::noGroupNameWritesNothing()
{
    QFETCH(QString, nameText);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString out = dir.filePath(u"QQ好友"_s);
    QVERIFY(QDir().mkpath(out));
    const QString pagePath = dir.filePath(u"page.txt"_s);
    QVERIFY(writeFile(pagePath,
                      (u"工具新建组通讯录"_s + nameText + Columns + u"张三111@qq.com"_s).toUtf8()));
    const qqf::test::ChildRun run =
            qqf::test::runChild(qqf::test::extractProgram(), { u"--out"_s, out, pagePath });
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(QString::fromUtf8(run.err).startsWith(
                     u"qqfriends-extract: 没有找到好友分组的名称，好友列表没有保存。"_s),
             run.err.constData());
    QVERIFY(QDir(out).isEmpty());
}

void TestHostilePages::pastSixteenBitCounters_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QByteArray>("file");

    QString manySuffixes;
    QByteArray manyLines;
    // Seven digits: no number reads as one written twice.
    for (int i = 0; i < 40000; ++i) {
        manySuffixes += u"a"_s + QString::number(1000000 + i) + u"@qq.com"_s;
        manyLines += "a\t" + QByteArray::number(1000000 + i) + "@qq.com\r\n";
    }
    QTest::newRow("40,000 mail suffixes") << manySuffixes << manyLines + "\t\r\n";

    const QString longNickname(40000, u'好');
    QTest::newRow("piece of 40,005 characters")
            << longNickname + u"12345@qq.com尾"_s
            << gb18030(longNickname) + "\t12345@qq.com\r\n" + gb18030(u"尾"_s) + "\t\r\n";

    QTest::newRow("number of 40,000 digits")
            << QString(40000, u'7') + u"@qq.com"_s
            << QByteArray(20000, '7') + '\t' + QByteArray(20000, '7') + "@qq.com\r\n\t\r\n";

    QString manyLineEnds = u"x"_s;
    for (int i = 0; i < 40000; ++i)
        manyLineEnds += u"\r"_s;
    QByteArray manyEmptyLines("x\r\n");
    for (int i = 1; i < 40000; ++i)
        manyEmptyLines += "\r\n";
    QTest::newRow("40,000 lines in one nickname")
            << manyLineEnds + u"1@qq.com"_s << manyEmptyLines + "\t1@qq.com\r\n\t\r\n";
}

void TestHostilePages::pastSixteenBitCounters()
{
    QFETCH(QString, list);
    QFETCH(QByteArray, file);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pagePath = dir.filePath(u"page.txt"_s);
    QVERIFY(writeFile(pagePath, (Head + u"组"_s + Columns + list).toUtf8()));
    const qqf::test::ChildRun run =
            qqf::test::runChild(qqf::test::extractProgram(), { u"--out"_s, dir.path(), pagePath });
    QCOMPARE(run.exitCode, 0);
    const QByteArray written = readAll(dir.filePath(u"组.xls"_s));
    QCOMPARE(written.size(), file.size());
    QVERIFY(written == file);
}

void TestHostilePages::hundredMegabytePage()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pagePath = dir.filePath(u"page.txt"_s);
    QFile page(pagePath);
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write((Head + u"大组"_s + Columns + u"\r\n"_s).toUtf8());
    // One friend line is 24 bytes of UTF-8, so 4,300,000 of them are 103 MB.
    constexpr qint64 Friends = 4300000;
    QByteArray block;
    for (qint64 i = 0; i < Friends; ++i) {
        block += "\xE5\xA5\xBD\xE5\x8F\x8B " + QByteArray::number(1000000 + i) + "1@qq.com\r\n";
        if (block.size() > (1 << 20) || i + 1 == Friends) {
            QCOMPARE(page.write(block), block.size());
            block.clear();
        }
    }
    page.close();
    const qint64 pageSize = QFileInfo(pagePath).size();
    QVERIFY(pageSize >= 100 * 1000 * 1000);

    const qqf::test::ChildRun run =
            qqf::test::runChild(qqf::test::extractProgram(), { u"--out"_s, dir.path(), pagePath });
    qInfo("%lld bytes of page text: peak RSS %ld KiB, %lld ms", qlonglong(pageSize), run.maxRssKiB,
          qlonglong(run.elapsed.count() / 1000));
    QCOMPARE(run.signal, 0);
    QCOMPARE(run.exitCode, 0);

    // Every friend has its line, the last one too.
    QFile written(dir.filePath(u"大组.xls"_s));
    QVERIFY(written.open(QIODevice::ReadOnly));
    qint64 friendLines = 0;
    QByteArray last;
    while (!written.atEnd()) {
        const QByteArray line = written.readLine();
        if (line.endsWith("@qq.com\r\n")) {
            ++friendLines;
            last = line;
        }
    }
    QCOMPARE(friendLines, Friends);
    QCOMPARE(last,
             QByteArray("\xBA\xC3\xD3\xD1 \t") + QByteArray::number(1000000 + Friends - 1)
                     + "1@qq.com\r\n");
#ifndef __SANITIZE_ADDRESS__
    // The page text held a few times over, not many.
    QVERIFY2(run.maxRssKiB < 1536 * 1024, qPrintable(QString::number(run.maxRssKiB)));
#endif
}

void TestHostilePages::inputChangesWhileRead_data()
{
    QTest::addColumn<QString>("change");

    // Shrinks to 100 bytes and back to 256 MiB, again and again, so that
    // it shrinks after the tool has found it large.
    QTest::newRow("shrinks to 100 bytes") << u"shrink"_s;
    QTest::newRow("shrinks to nothing") << u"empty"_s;
    QTest::newRow("grows") << u"grow"_s;
    QTest::newRow("is removed") << u"remove"_s;
}

void TestHostilePages::inputChangesWhileRead()
{
    QFETCH(QString, change);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pagePath = dir.filePath(u"page.txt"_s);
    // A list at the start, then 256 MiB of zeros (a sparse file).
    constexpr qint64 Large = qint64(256) << 20;
    QByteArray head = (Head + u"组"_s + Columns + u"张三111@qq.com"_s).toUtf8();
    head += QByteArray(100 - head.size(), ' ');
    QVERIFY(writeFile(pagePath, head));
    QVERIFY(QFile::resize(pagePath, Large));

    // Changes the file again and again while the tool runs.
    std::atomic<bool> done = false;
    std::thread changer([&] {
        QFile file(pagePath);
        for (int round = 0; !done; ++round) {
            QThread::msleep(20);
            if (change == u"shrink")
                QFile::resize(pagePath, round % 2 ? Large : 100);
            else if (change == u"empty")
                QFile::resize(pagePath, round % 2 ? Large : 0);
            else if (change == u"remove")
                QFile::remove(pagePath);
            else if (file.isOpen() || file.open(QIODevice::Append))
                file.write(QByteArray(1024 * 1024, 'x'));
        }
    });
    const qqf::test::ChildRun run =
            qqf::test::runChild(qqf::test::extractProgram(), { u"--out"_s, dir.path(), pagePath });
    done = true;
    changer.join();

    // Never a crash: the text as read, or an error.
    QCOMPARE(run.signal, 0);
    QVERIFY2(run.exitCode >= 0 && run.exitCode <= 2, qPrintable(QString::number(run.exitCode)));
    if (run.exitCode != 0)
        QVERIFY(!run.err.isEmpty());
}

void TestHostilePages::inputOverTheLimit_data()
{
    QTest::addColumn<QString>("input");

    QTest::newRow("standard input from /dev/zero") << u"/dev/zero"_s;
    QTest::newRow("a file one byte over 1 GiB") << u"file"_s;
}

void TestHostilePages::inputOverTheLimit()
{
    QFETCH(QString, input);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    qqf::test::ChildOptions options;
    QString argument = u"-"_s;
    if (input == u"file") {
        argument = dir.filePath(u"page.txt"_s);
        QVERIFY(writeFile(argument, (Head + u"组"_s + Columns).toUtf8()));
        QVERIFY(QFile::resize(argument, (qint64(1) << 30) + 1));
    } else {
        options.stdinFile = input;
    }
    const qqf::test::ChildRun run = qqf::test::runChild(
            qqf::test::extractProgram(), { u"--out"_s, dir.path(), argument }, options);
    qInfo("peak RSS %ld KiB, %lld ms", run.maxRssKiB, qlonglong(run.elapsed.count() / 1000));
    QCOMPARE(run.signal, 0);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(
            QString::fromUtf8(run.err),
            u"qqfriends-extract: 输入超过了 1 GiB 的上限：页面文本最多 1 GiB，没有读完，也没有写入任何文件。\n"_s);
    QCOMPARE(allFiles(dir.path()),
             input == u"file" ? QStringList { u"page.txt"_s } : QStringList {});
}

void TestHostilePages::craftedHeadingTakesLinearTime()
{
    // A heading of 1.6 million characters, searched for in a page of 6.4 MB
    // that repeats its first part: a quadratic search takes hours here.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pagePath = dir.filePath(u"page.txt"_s);
    QVERIFY(writeFile(
            pagePath,
            (Head + u"gx"_s + QString(1600000, u'a') + Columns + QString(4800000, u'a')).toUtf8()));
    const qqf::test::ChildRun run =
            qqf::test::runChild(qqf::test::extractProgram(), { u"--out"_s, dir.path(), pagePath });
    qInfo("%lld ms", qlonglong(run.elapsed.count() / 1000));
    // The page holds no friend: the reason is told and no file is written.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(!run.err.isEmpty(), run.err.constData());
    // About 0.1 s; a generous bound for a busy machine and the sanitizers.
    QVERIFY2(run.elapsed < std::chrono::seconds(20),
             qPrintable(QString::number(run.elapsed.count())));
}

void TestHostilePages::peakMemoryPerPageShape_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("tail");

    // Page texts of about 64 MiB made of one piece over and over.
    const QString xls = u"xls"_s;
    const QByteArray list = (Head + u"组"_s + Columns).toUtf8();
    QTest::newRow("only mail suffixes") << xls << QByteArray("@qq.com") << list << QByteArray();
    QTest::newRow("friends") << xls << QByteArray("\xE5\xA5\xBD\xE5\x8F\x8B 12345671@qq.com\r\n")
                             << list << QByteArray();
    QTest::newRow("Chinese nickname") << xls << QByteArray("\xE5\xA5\xBD") << list << QByteArray();
    QTest::newRow("one long nickname") << xls << QByteArray("a") << list << QByteArray();
    QTest::newRow("digits") << xls << QByteArray("7") << list << QByteArray();
    QTest::newRow("line ends") << xls << QByteArray("\r") << list << QByteArray();
    QTest::newRow("spaces and line ends") << xls << QByteArray("  \r\n") << list << QByteArray();
    QTest::newRow("friends in table cells")
            << xls << QByteArray("a\t1@qq.com\r\n") << list << QByteArray();
    // The heading runs to the end: it is removed from the whole page.
    QTest::newRow("heading to the end")
            << xls << QByteArray("a") << (Head + u"gx"_s).toUtf8() << QByteArray();
    // The heading ends at a second toolbar; the name runs on past it.
    QTest::newRow("heading and name overlapping")
            << xls << QByteArray("a") << (Head + u"gx"_s).toUtf8()
            << u"工具新建组通讯录y"_s.toUtf8();
    QTest::newRow("heading and name apart") << xls << QByteArray("a") << (u"QQ网友(1)"_s).toUtf8()
                                            << (u"工具新建组通讯录b"_s + Columns).toUtf8();

    // The cards and the workbook: a nickname as long as the page is one
    // friend, many short ones are many friends.
    const QByteArray oneFriend("12345@qq.com");
    for (const QString &format : { u"vcf"_s, u"xlsx"_s }) {
        const QByteArray kind = format.toLatin1();
        QTest::addRow("%s: one long nickname", kind.constData())
                << format << QByteArray("a") << list << oneFriend;
        QTest::addRow("%s: one long Chinese nickname", kind.constData())
                << format << QByteArray("\xE5\xA5\xBD") << list << oneFriend;
    }
    QTest::newRow("vcf: friends") << u"vcf"_s
                                  << QByteArray("\xE5\xA5\xBD\xE5\x8F\x8B 12345671@qq.com\r\n")
                                  << list << QByteArray();
    // Fewer friends than a worksheet has rows: 67 bytes of page a friend.
    const QByteArray longerFriend("\xE5\xA5\xBD\xE5\x8F\x8B Friend with a much longer name, "
                                  "padded out 12345671@qq.com\r\n");
    QTest::newRow("xlsx: friends") << u"xlsx"_s << longerFriend << list << QByteArray();
    // The heading ends at a second toolbar, the group name runs on over every
    // friend to the column headers, and every card names the group.
    QTest::newRow("vcf: group name over the friends")
            << u"vcf"_s << longerFriend << (Head + u"g工具新建组通讯录"_s).toUtf8()
            << Columns.toUtf8();
}

void TestHostilePages::peakMemoryPerPageShape()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, unit);
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, tail);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pagePath = dir.filePath(u"page.txt"_s);
    constexpr qint64 PageSize = 64 * 1024 * 1024;
    {
        QFile page(pagePath);
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write(head);
        const QByteArray block = unit.repeated(1024 * 1024 / unit.size());
        for (qint64 size = head.size(); size < PageSize; size += block.size())
            QCOMPARE(page.write(block), block.size());
        page.write(tail);
    }
    const qint64 pageSize = QFileInfo(pagePath).size();
    const qqf::test::ChildRun run =
            qqf::test::runChild(qqf::test::extractProgram(),
                                { u"--format"_s, format, u"--out"_s, dir.path(), pagePath });
    const double ratio = double(run.maxRssKiB) * 1024 / double(pageSize);
    qInfo("%lld bytes: peak RSS %ld KiB, %.2f x the page text, %lld ms", qlonglong(pageSize),
          run.maxRssKiB, ratio, qlonglong(run.elapsed.count() / 1000));
    QCOMPARE(run.signal, 0);
    QVERIFY2(run.exitCode == 0 || run.exitCode == 1, run.err.constData());
#ifndef __SANITIZE_ADDRESS__
    // The benchmark's bound: the whole extraction in six times the page text.
    QVERIFY2(ratio <= 6.0, qPrintable(QString::number(ratio)));
#endif
}

QTEST_GUILESS_MAIN(TestHostilePages)
#include "tst_hostilepages.moc"
