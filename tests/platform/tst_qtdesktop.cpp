// Starting programs and handing things to the desktop's handlers.

#include "platform/qt/qtdesktop.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

constexpr auto QuitChildArgument = "--quit-now-child";
constexpr auto NoOpenerChildArgument = "--no-opener-child";

// Takes the URLs that would go to the desktop's handlers.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // In order of arrival; the tests rely on it when they index the list.
    QList<QUrl> urls;

public Q_SLOTS:
    // Has to stay a slot with this name and a single QUrl parameter, since QDesktopServices calls
    // it by the name given at registration.
    void handle(const QUrl &url) { urls << url; }
};

} // namespace

class TestQtDesktop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init() { m_catcher.urls.clear(); }

    void startCommandLine_data();
    void startCommandLine();
    void startedCommandRuns();
    void opensFolderAndTextFile_data();
    void opensFolderAndTextFile();
    void opensWebAddress_data();
    void opensWebAddress();
    void ordinaryFile_data();
    void ordinaryFile();
    void quitNowEndsAtOnce();
    void withoutXdgOpenOpensFail();

private:
    QTemporaryDir m_dir;
    UrlCatcher m_catcher;
};

void TestQtDesktop::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (const QString &scheme : { u"file"_s, u"http"_s, u"https"_s })
        QDesktopServices::setUrlHandler(scheme, &m_catcher, "handle");
}

void TestQtDesktop::cleanupTestCase()
{
    // The schemes must match those registered in initTestCase().
    for (const QString &scheme : { u"file"_s, u"http"_s, u"https"_s })
        QDesktopServices::unsetUrlHandler(scheme);
}

void TestQtDesktop::startCommandLine_data()
{
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<bool>("started");

    QTest::newRow("empty") << QString() << false;
    QTest::newRow("blanks only") << u"   "_s << false;
    QTest::newRow("no such program") << u"/nonexistent/qqf-no-such-program arg"_s << false;
    // The result tells only whether the program started; its exit code plays no part.
    QTest::newRow("program found on the search path") << u"true"_s << true;
    QTest::newRow("program with arguments") << u"true a \"b c\""_s << true;
}

void TestQtDesktop::startCommandLine()
{
    QFETCH(QString, commandLine);
    QFETCH(bool, started);
    qqf::QtDesktop desktop;
    QCOMPARE(desktop.startCommandLine(commandLine), started);
}

void TestQtDesktop::startedCommandRuns()
{
    // The quoted argument reaches the program as one argument.
    const QString marker = m_dir.filePath(u"started 好友.txt"_s);
    qqf::QtDesktop desktop;
    // Without the quotes the blank in the name would split it, touch would create two other files,
    // and the marker would never appear.
    QVERIFY(desktop.startCommandLine(u"touch \"%1\""_s.arg(marker)));
    // The program runs on its own, so its file may turn up only after the call has returned.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 20000);
}

void TestQtDesktop::opensFolderAndTextFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << u"friends"_s;
    // In a URL, # starts the fragment. A path pasted in unescaped would come back as "QQ好友 "
    // without the "#1".
    QTest::newRow("Chinese with spaces and #") << u"QQ好友 #1"_s;
}

void TestQtDesktop::opensFolderAndTextFile()
{
    QFETCH(QString, name);

    // These are only paths: neither the folder nor the file is created, as the test looks just at
    // the URLs handed over.
    const QString folder = m_dir.filePath(name);
    const QString file = m_dir.filePath(name + u".txt"_s);
    qqf::QtDesktop desktop;
    QVERIFY(desktop.openFolder(folder));
    QVERIFY(desktop.openTextFile(file));

    QCOMPARE(m_catcher.urls.size(), 2);
    QVERIFY(m_catcher.urls[0].isLocalFile());
    QCOMPARE(m_catcher.urls[0].toLocalFile(), folder);
    QCOMPARE(m_catcher.urls[1].toLocalFile(), file);
}

void TestQtDesktop::opensWebAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("opened"); // empty: nothing is opened

    QTest::newRow("home page") << u"https://www.weihang.example/"_s
                               << u"https://www.weihang.example/"_s;
    QTest::newRow("path") << u"https://soft.weihang.example/tencent"_s
                          << u"https://soft.weihang.example/tencent"_s;
    QTest::newRow("query kept") << u"http://example.com/a?b=c&d=%E5%A5%BD"_s
                                << u"http://example.com/a?b=c&d=%E5%A5%BD"_s;
    // Not repaired into some other address.
    QTest::newRow("space in host") << u"https://exa mple.com/"_s << QString();
    // QUrl's tolerant parsing would turn the blank into %20, and %zz in the next row into %25zz,
    // and so open an address nobody gave.
    QTest::newRow("space in path") << u"https://example.com/a b"_s << QString();
    QTest::newRow("bad percent") << u"https://example.com/%zz"_s << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestQtDesktop::opensWebAddress()
{
    QFETCH(QString, address);
    QFETCH(QString, opened);

    qqf::QtDesktop desktop;
    desktop.openWebAddress(address);
    if (opened.isEmpty()) {
        QCOMPARE(m_catcher.urls.size(), 0);
    } else {
        QCOMPARE(m_catcher.urls.size(), 1);
        // Fully encoded, %E5%A5%BD stays as it is; the default form would show it as 好 and not
        // match.
        QCOMPARE(m_catcher.urls[0].toString(QUrl::FullyEncoded), opened);
    }
}

void TestQtDesktop::ordinaryFile_data()
{
    QTest::addColumn<QString>("name"); // inside the test folder; empty: no path at all
    QTest::addColumn<bool>("ordinary");

    QTest::newRow("file") << u"msinfo32.exe"_s << true;
    QTest::newRow("Chinese name") << u"系统信息.exe"_s << true;
    QTest::newRow("folder") << u"folder"_s << false;
    QTest::newRow("hidden file") << u".hidden"_s << false;
    QTest::newRow("missing") << u"missing.exe"_s << false;
    QTest::newRow("file in a missing folder") << u"nowhere/file.exe"_s << false;
    QTest::newRow("no path") << QString() << false;
}

void TestQtDesktop::ordinaryFile()
{
    QFETCH(QString, name);
    QFETCH(bool, ordinary);

    // Runs again for each row, which merely truncates the files. The names missing.exe and nowhere
    // are left out on purpose, for the rows that expect false.
    for (const QString &file : { u"msinfo32.exe"_s, u"系统信息.exe"_s, u".hidden"_s }) {
        QFile f(m_dir.filePath(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // mkpath also succeeds when the folder exists, as it does from the second row on; mkdir would
    // fail there.
    QVERIFY(QDir(m_dir.path()).mkpath(u"folder"_s));

    qqf::QtDesktop desktop;
    // An empty name must not go through filePath(), which would give the test folder itself
    // instead of no path.
    QCOMPARE(desktop.isOrdinaryFile(name.isEmpty() ? QString() : m_dir.filePath(name)), ordinary);
}

void TestQtDesktop::quitNowEndsAtOnce()
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                { QString::fromLatin1(QuitChildArgument) });
    QVERIFY(child.waitForFinished(30000));
    // A normal exit with code 0 rules out that the child ended by crashing.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    // Neither the exit handlers nor the rest of main ran.
    QCOMPARE(child.readAllStandardOutput(), QByteArray("before\n"));
}

// A system without xdg-open (and no browser Qt knows of by name): opening a
// folder, a file or a web address fails, and says so.
void TestQtDesktop::withoutXdgOpenOpensFail()
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"PATH"_s, m_dir.filePath(u"empty"_s));
    for (const QString &name :
         { u"BROWSER"_s, u"DEFAULT_BROWSER"_s, u"XDG_CURRENT_DESKTOP"_s, u"DESKTOP_SESSION"_s,
           u"KDE_FULL_SESSION"_s, u"GNOME_DESKTOP_SESSION_ID"_s })
        environment.remove(name);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                { QString::fromLatin1(NoOpenerChildArgument), m_dir.path() });
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.readAllStandardOutput(), QByteArray("folder 0\ntext 0\nweb 0\n"));
}

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], NoOpenerChildArgument) == 0) {
        QGuiApplication app(argc, argv);
        const QString folder = QString::fromLocal8Bit(argv[2]);
        qqf::QtDesktop desktop;
        std::printf("folder %d\n", int(desktop.openFolder(folder)));
        std::printf("text %d\n", int(desktop.openTextFile(folder + u"/readme.txt"_s)));
        std::printf("web %d\n", int(desktop.openWebAddress(u"https://www.example.com/"_s)));
        return 0;
    }
    if (argc == 2 && qstrcmp(argv[1], QuitChildArgument) == 0) {
        QGuiApplication app(argc, argv);
        std::atexit([] { std::fputs("exit handler\n", stdout); });
        std::fputs("before\n", stdout);
        std::fflush(stdout);
        // Left unflushed in the buffer: an orderly exit would write it.
        std::fputs("unflushed\n", stdout);
        qqf::QtDesktop().quitNow();
    }
    QGuiApplication app(argc, argv);
    TestQtDesktop test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_qtdesktop.moc"
