// Page texts made to break the tool, through the command-line tool: group
// names that try to leave the folder or to name a device, page texts past the
// old 16-bit counters, and a page text of 100 MB.

#include "testfiles.h"
#include "childprocess.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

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
    void pastSixteenBitCounters_data();
    void pastSixteenBitCounters();
    void hundredMegabytePage();
};

void TestHostilePages::groupNameLandsInsideFolder_data()
{
    QTest::addColumn<QString>("groupName");
    QTest::addColumn<QString>("fileName");

    QTest::newRow("Windows parent folders") << u"..\\..\\x"_s << u".._.._x.xls"_s;
    QTest::newRow("parent folders") << u"../../x"_s << u".._.._x.xls"_s;
    QTest::newRow("absolute path") << u"/tmp/x"_s << u"_tmp_x.xls"_s;
    QTest::newRow("drive") << u"C:\\x"_s << u"C__x.xls"_s;
    QTest::newRow("device") << u"CON"_s << u"_CON.xls"_s;
    QTest::newRow("device with extension") << u"NUL.txt"_s << u"_NUL.txt.xls"_s;
    QTest::newRow("stream name") << u"a:b"_s << u"a_b.xls"_s;
    QTest::newRow("300 ASCII characters") << QString(300, u'a') << QString(200, u'a') + u".xls"_s;
    QTest::newRow("300 Chinese characters") << QString(300, u'好') << QString(66, u'好') + u".xls"_s;
    QTest::newRow("control characters") << u"\x01" "a\tb\r\nc\x7f"_s << u"_a_b__c\x7f.xls"_s;
    QTest::newRow("trailing dot") << u"x."_s << u"x_.xls"_s;
    QTest::newRow("only dots") << u".."_s << u"__.xls"_s;
    QTest::newRow("empty") << QString() << u".xls"_s;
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
    QCOMPARE(last, QByteArray("\xBA\xC3\xD3\xD1 \t") + QByteArray::number(1000000 + Friends - 1)
                     + "1@qq.com\r\n");
#ifndef __SANITIZE_ADDRESS__
    // The page text held a few times over, not many.
    QVERIFY2(run.maxRssKiB < 1536 * 1024, qPrintable(QString::number(run.maxRssKiB)));
#endif
}

QTEST_GUILESS_MAIN(TestHostilePages)
#include "tst_hostilepages.moc"
