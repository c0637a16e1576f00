#include "tests/support/helptext.h"
#include "tests/support/testfiles.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

using namespace Qt::Literals::StringLiterals;

// qqfriends --help and --version: they print and end without a display, and
// leave Qt's and Chromium's own arguments alone.
class TestQqfriendsCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void information_data();
    void information();
    void helpAndManPage();
};

void TestQqfriendsCli::information_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("version");

    QTest::newRow("--version") << QStringList { u"--version"_s } << true;
    QTest::newRow("-v") << QStringList { u"-v"_s } << true;
    QTest::newRow("--help") << QStringList { u"--help"_s } << false;
    QTest::newRow("-h") << QStringList { u"-h"_s } << false;
    QTest::newRow("-?") << QStringList { u"-?"_s } << false;
    // xcb needs a display and the test takes DISPLAY away, so this passes only if the version is
    // printed before Qt tries to connect.
    QTest::newRow("among Qt and Chromium arguments")
            << QStringList { u"-platform"_s, u"xcb"_s, u"--disable-gpu"_s, u"--version"_s } << true;
}

void TestQqfriendsCli::information()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, version);

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : { u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s })
        environment.remove(name);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QQFRIENDS_BIN), arguments);
    QVERIFY(process.waitForFinished(30000));
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    const QStringList lines = out.split(u'\n');

    if (version) {
        QCOMPARE(lines.value(0), u"qqfriends 2.8.0"_s);
        // The Chromium inside Qt WebEngine, as the library in use reports it.
        const QString engine = u"，Qt WebEngine "_s + QLatin1StringView(qWebEngineVersion())
                + u"（Chromium "_s + QLatin1StringView(qWebEngineChromiumVersion())
                + u"，安全修复截至 Chromium "_s
                + QLatin1StringView(qWebEngineChromiumSecurityPatchVersion()) + u'）';
        QVERIFY2(lines.value(1).startsWith(u"Qt 6."_s) && lines.value(1).endsWith(engine),
                 qPrintable(lines.value(1)));
    } else {
        QVERIFY2(lines.value(0).startsWith(u"用法："_s)
                         && lines.value(0).endsWith(u"qqfriends [选项]"_s),
                 qPrintable(out));
        QCOMPARE(lines.value(1), u"苇航QQ好友提取器 2.8.0"_s);
        for (const QString &part :
             { u"\n选项：\n  -h, -?, --help  "_s, u"\n  -v, --version  "_s, u"“QQ好友”"_s,
               u"qqfriends-extract(1)"_s, u"“文件”-“保存格式”"_s, u"“文本表格 (.xls)”"_s,
               u"“Excel 工作簿 (.xlsx)”"_s, u"“vCard 联系人 (.vcf)”"_s })
            QVERIFY2(out.contains(part), qPrintable(part));
        // The help file's real place on a line of its own: beside the program
        // in the build, never a placeholder.
        const QString helpFile = QFileInfo(QStringLiteral(QQFRIENDS_BIN)).canonicalPath()
                + u"/readme.txt"_s;
        QVERIFY2(lines.contains(helpFile), qPrintable(out));
        QVERIFY2(!out.contains(u"<prefix>"_s), qPrintable(out));
        for (const QString &line : lines) {
            if (line != helpFile)
                QVERIFY2(qqf::test::terminalColumns(line) < 80, qPrintable(line));
        }
    }
}

// The man page documents exactly the options that --help lists.
void TestQqfriendsCli::helpAndManPage()
{
    QProcess process;
    process.start(QStringLiteral(QQFRIENDS_BIN), { u"--help"_s });
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    QStringList help = qqf::test::helpOptions(QString::fromUtf8(process.readAllStandardOutput()));
    QStringList manPage = qqf::test::manPageOptions(QString::fromUtf8(
            qqf::test::readAll(QStringLiteral(QQFRIENDS_MAN_DIR "/qqfriends.1"))));
    QVERIFY(!help.isEmpty());
    help.sort();
    manPage.sort();
    QCOMPARE(help, manPage);
}

QTEST_GUILESS_MAIN(TestQqfriendsCli)
#include "tst_qqfriendscli.moc"
