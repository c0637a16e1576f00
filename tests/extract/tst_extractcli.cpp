#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Page = u"导航\r\n工具新建组通讯录QQ网友(2)同学姓名↓邮箱↓\r\n张三111@qq.com\r\n李四222@qq.com\r\n"_s;
// 导航 = B5BC BABD, 张三 = D5C5 C8FD, 李四 = C0EE CBC4 in GBK.
const QByteArray PageFile("\xB5\xBC\xBA\xBD\r\n\r\n\xD5\xC5\xC8\xFD\t111@qq.com\r\n\r\n"
                          "\xC0\xEE\xCB\xC4\t222@qq.com\r\n\r\n\t\r\n");

QByteArray utf16(const QString &text, QStringConverter::Encoding encoding)
{
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

} // namespace

class TestExtractCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void inputs_data();
    void inputs();
    void standardInput();
    void writeFailure();
    void badUsage();
    void help();

private:
    Run extract(const QStringList &arguments, const QByteArray &input = {})
    {
        QProcess process;
        process.start(QStringLiteral(QQFRIENDS_EXTRACT_BIN), arguments);
        if (!process.waitForStarted())
            return {};
        process.write(input);
        process.closeWriteChannel();
        process.waitForFinished(30000);
        return { process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError() };
    }
};

void TestExtractCli::inputs_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("error");

    QTest::newRow("UTF-8") << Page.toUtf8() << 0 << PageFile << QString();
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF" + Page.toUtf8()) << 0 << PageFile << QString();
    QTest::newRow("UTF-16LE with mark") << utf16(Page, QStringConverter::Utf16LE) << 0 << PageFile << QString();
    QTest::newRow("UTF-16BE with mark") << utf16(Page, QStringConverter::Utf16BE) << 0 << PageFile << QString();
    QTest::newRow("LF line ends kept as they are")
            << u"工具新建组通讯录QQ网友(1)组姓名↓邮箱↓\na1@qq.com\n"_s.toUtf8() << 0
            << QByteArray("\na\t1@qq.com\r\n\n\t\r\n") << QString();
    QTest::newRow("not UTF-8") << QByteArray("\xC4\xE3\xBA\xC3") << 2 << QByteArray() << QString();
    QTest::newRow("focus hint")
            << u"收件箱\r\n全部\r\n"_s.toUtf8() << 1 << QByteArray()
            << u"请在调出的好友列表最上方分组名称右面空白处点击一下，然后再次点击“提取好友”按钮！\n"_s;
    QTest::newRow("checkbox hint") << u"写信添加到通讯录"_s.toUtf8() << 1 << QByteArray()
                                   << u"不要勾选复选框。请取消勾选后再次点击“提取好友”按钮！\n"_s;
    QTest::newRow("no marker") << u"hello"_s.toUtf8() << 1 << QByteArray() << QString();
    QTest::newRow("no group name")
            << u"工具新建组通讯录姓名↓邮箱↓a1@qq.com"_s.toUtf8() << 1 << QByteArray() << QString();
}

void TestExtractCli::inputs()
{
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, file);
    QFETCH(QString, error);

    QTemporaryDir dir;
    const QString out = dir.filePath(u"out"_s);
    QVERIFY(QDir().mkpath(out));
    const QString pagePath = dir.filePath(u"page.txt"_s);
    QFile page(pagePath);
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write(input);
    page.close();

    const Run run = extract({ u"--out"_s, out, pagePath });
    QCOMPARE(run.exitCode, exitCode);
    const QStringList written = QDir(out).entryList(QDir::Files | QDir::Hidden);
    if (exitCode == 0) {
        const QString expectedPath = out + u"/同学.xls"_s;
        const QString namedGroup = written.value(0);
        QCOMPARE(written.size(), 1);
        QFile result(QDir(out).filePath(namedGroup));
        QVERIFY(result.open(QIODevice::ReadOnly));
        QCOMPARE(result.readAll(), file);
        if (namedGroup == u"同学.xls")
            QCOMPARE(QString::fromLocal8Bit(run.out), expectedPath + u'\n');
        QVERIFY(run.err.isEmpty());
    } else {
        QVERIFY(written.isEmpty());
        QVERIFY(run.out.isEmpty());
        QVERIFY(!run.err.isEmpty());
        if (!error.isEmpty())
            QCOMPARE(QString::fromUtf8(run.err), error);
    }
}

void TestExtractCli::standardInput()
{
    QTemporaryDir dir;
    const Run run = extract({ u"--out"_s, dir.path(), u"-"_s }, Page.toUtf8());
    QCOMPARE(run.exitCode, 0);
    QFile result(dir.filePath(u"同学.xls"_s));
    QVERIFY(result.open(QIODevice::ReadOnly));
    QCOMPARE(result.readAll(), PageFile);
}

void TestExtractCli::writeFailure()
{
    QTemporaryDir dir;
    const Run run = extract({ u"--out"_s, dir.filePath(u"missing"_s), u"-"_s }, Page.toUtf8());
    QCOMPARE(run.exitCode, 1);
    QVERIFY(QString::fromUtf8(run.err).startsWith(u"好友列表没有保存到“"_s));
    QVERIFY(!QFileInfo::exists(dir.filePath(u"missing"_s)));
}

void TestExtractCli::badUsage()
{
    QCOMPARE(extract({}).exitCode, 2);
    QCOMPARE(extract({ u"/nonexistent/page.txt"_s }).exitCode, 2);
}

void TestExtractCli::help()
{
    const Run run = extract({ u"--help"_s });
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains("--out"));
}

QTEST_GUILESS_MAIN(TestExtractCli)
#include "tst_extractcli.moc"
