#include "extract/friendlistfile.h"
#include "extract/friendlistparser.h"
#include "platform/ansicodec.h"
#include "tests/support/fakeeventpump.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

using qqf::test::readAll;
using qqf::test::writeFile;

// The empty second argument means there is no heading from an earlier extraction, so only text cut
// from this page is removed.
qqf::FriendList parse(const QString &pageText)
{
    return qqf::ParseFriendList(pageText, {});
}

// Hidden files are listed too, so that a temporary file left behind by the writer can't go
// unnoticed.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Toolbar, heading and column header with nothing between them: the parser removes all of it, and
// the expected files hold only what a row adds after it.
const QString Head = u"工具新建组通讯录QQ网友(9)组姓名↓邮箱↓"_s;

} // namespace

class TestFriendListFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bytes_data();
    void bytes();
    void replacesLongerEarlierFile();
    void missingFolderIsReported();
    void failedWriteKeepsEarlierFile();

private:
    qqf::test::FakeEventPump m_events;
};

void TestFriendListFile::bytes_data()
{
    QTest::addColumn<QString>("pageText");
    QTest::addColumn<QByteArray>("file");

    // 张三 = D5C5 C8FD, 李四 = C0EE CBC4 in GBK.
    QTest::newRow("copied list with CR LF")
            << Head + u"\r\n张三111@qq.com\r\n李四222@qq.com\r\n"_s
            << QByteArray(
                       "\r\n\xD5\xC5\xC8\xFD\t111@qq.com\r\n\r\n\xC0\xEE\xCB\xC4\t222@qq.com\r\n\r\n\t\r\n");
    QTest::newRow("spaces trimmed at line ends only, tabs kept")
            << Head + u"  Tom  123@qq.com   "_s << QByteArray("Tom  \t123@qq.com\r\n\t\r\n");
    QTest::newRow("line of spaces becomes empty")
            << Head + u"   \r\nA1@qq.com"_s << QByteArray("\r\nA\t1@qq.com\r\n\t\r\n");
    QTest::newRow("lone CR ends a line, lone LF stays")
            << Head + u"a\rb\nc1@qq.com"_s << QByteArray("a\r\nb\nc\t1@qq.com\r\n\t\r\n");
    QTest::newRow("CR at the end gives no extra line") << Head + u"a1"_s << QByteArray("a\t1\r\n");
    QTest::newRow("no records: empty file") << Head << QByteArray();
    QTest::newRow("emoji kept as GB18030")
            << Head + u"😀5@qq.com"_s << QByteArray("\x94\x39\xFC\x36\t5@qq.com\r\n\t\r\n");
    QTest::newRow("doubled number")
            << Head + u"1234512345@qq.com"_s << QByteArray("12345\t12345@qq.com\r\n\t\r\n");
    // Lines longer than the pieces the writer works in (64 Ki characters):
    // spaces are trimmed at the line's ends and kept inside, wherever a piece
    // boundary falls.
    const QString spaces(70000, u' ');
    QTest::newRow("long line, spaces across pieces")
            << Head + spaces + u"a"_s + spaces + u"b"_s + spaces + u"\r"_s + spaces + u"7@qq.com"_s
            << QByteArray("a" + QByteArray(70000, ' ') + "b\r\n\t7@qq.com\r\n\t\r\n");
    QTest::newRow("line of spaces only, longer than a piece")
            << Head + spaces + spaces + u"\rx9"_s << QByteArray("\r\nx\t9\r\n");
    QTest::newRow("long nickname, number after a TAB")
            << Head + QString(200000, u'好') + u"\t87654321@qq.com"_s
            << QByteArray(QByteArray("\xBA\xC3").repeated(200000) + "\t87654321@qq.com\r\n\t\r\n");
    // ASCII is copied many characters at a time, the rest encoded: runs of
    // every length up to two such steps and more, each ended by a character
    // just past ASCII or far from it, come out as the encoder makes them of
    // the whole text.
    QString mixed;
    const char16_t others[] = { u'好', u'\u0080', u'\u00ff', u'\u0100', u'\u8000' };
    for (int length = 0; length <= 40; ++length)
        mixed += QString(length, u'a') + QChar(others[length % std::size(others)]);
    QTest::newRow("ASCII runs of every length between other characters")
            << Head + mixed + u"\t5@qq.com"_s
            << qqf::SystemAnsiCodec().encode(mixed) + "\t5@qq.com\r\n\t\r\n";
}

void TestFriendListFile::bytes()
{
    QFETCH(QString, pageText);
    QFETCH(QByteArray, file);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"组.xls"_s);
    const qqf::WriteResult result =
            qqf::WriteFriendList(parse(pageText), path, qqf::SystemAnsiCodec(), m_events);
    QVERIFY2(result.saved, qPrintable(result.reason));
    QCOMPARE(readAll(path), file);
    QCOMPARE(entries(dir.path()), QStringList { u"组.xls"_s });
}

void TestFriendListFile::replacesLongerEarlierFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"组.xls"_s);
    QFile earlier(path);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write(QByteArray(100000, 'x'));
    earlier.close();
    QVERIFY(qqf::WriteFriendList(parse(Head + u"a1"_s), path, qqf::SystemAnsiCodec(), m_events)
                    .saved);
    QCOMPARE(readAll(path), QByteArray("a\t1\r\n"));
}

void TestFriendListFile::missingFolderIsReported()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"gone/组.xls"_s);
    const qqf::WriteResult result =
            qqf::WriteFriendList(parse(Head + u"a1"_s), path, qqf::SystemAnsiCodec(), m_events);
    QVERIFY(!result.saved);
    QVERIFY2(result.reason.contains(u"不存在"_s), qPrintable(result.reason));
    QVERIFY(!QFile::exists(path));
}

void TestFriendListFile::failedWriteKeepsEarlierFile()
{
    // A full disk, made with a file size limit (which holds for root too).
    QTemporaryDir dir;
    const QString path = dir.filePath(u"组.xls"_s);
    const QByteArray earlierBytes("earlier\r\n");
    QFile earlier(path);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write(earlierBytes);
    earlier.close();

    QString page = Head;
    for (int i = 0; i < 100000; ++i)
        page += u"好友"_s + QString::number(i) + u"x123456@qq.com\r\n"_s;

#ifndef Q_OS_UNIX
    QSKIP("a full disk is simulated with a file size limit, which needs POSIX");
#else
    rlimit saved {};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 64 * 1024;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    const qqf::WriteResult result =
            qqf::WriteFriendList(parse(page), path, qqf::SystemAnsiCodec(), m_events);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!result.saved);
    QVERIFY2(result.reason.contains(u"磁盘可能已满"_s), qPrintable(result.reason));
    QCOMPARE(readAll(path), earlierBytes);
    QCOMPARE(entries(dir.path()), QStringList { u"组.xls"_s });
#endif
}

QTEST_GUILESS_MAIN(TestFriendListFile)
#include "tst_friendlistfile.moc"
