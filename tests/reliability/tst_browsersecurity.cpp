// The hosted browser against hostile or broken pages, served on 127.0.0.1: a
// bad certificate stops the load, and a note says so; page scripts cannot make the program take a
// session id; nothing of the mail session is kept on disk; the session id does
// not reach the program's output.
//
// HOME and the XDG folders point into a temporary folder for the whole test
// (set in main(), before Qt WebEngine starts), so that whatever the browser
// would keep can be looked for there.

#include "app/main_window.h"
#include "platform/qt/webenginebrowser.h"
#include "platform/qt/webengineenvironment.h"
#include "platform/qt/webenginepage.h"
#include "tests/reliability/localpageserver.h"
#include "tests/support/eventwait.h"
#include "tests/support/quietdesktop.h"
#include "tests/support/tempappfolders.h"
#include "tests/support/testwindow.h"

#include <QApplication>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslKey>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineCertificateError>

#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace qqf::test;

namespace {

constexpr int Timeout = 30000;

QString g_home;

// Points HOME and the XDG folders of this process (and its children) at `home`.
void isolateHome(const QString &home)
{
    for (const char *name : { "HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME" }) {
        const QString folder =
                QByteArrayView(name) == "HOME" ? home : home + u'/' + QString::fromLatin1(name);
        QDir().mkpath(folder);
        qputenv(name, QFile::encodeName(folder));
    }
}

// Every file below `root`, as paths relative to it.
QStringList filesBelow(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

// The files below `root` that hold `secret`, or whose path names Qt WebEngine.
QStringList traces(const QString &root, const QByteArray &secret)
{
    QStringList found;
    for (const QString &path : filesBelow(root)) {
        QFile file(QDir(root).filePath(path));
        if (path.contains(u"QtWebEngine"_s, Qt::CaseInsensitive)
            || (file.open(QIODevice::ReadOnly) && file.readAll().contains(secret)))
            found << path;
    }
    return found;
}

// A throwaway certificate for 127.0.0.1 that no authority signed.
bool makeSelfSignedCertificate(const QString &folder, const QString &commonName,
                               QSslCertificate *certificate, QSslKey *key)
{
    QProcess openssl;
    openssl.start(u"openssl"_s,
                  { u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-days"_s,
                    u"1"_s, u"-keyout"_s, folder + u"/key.pem"_s, u"-out"_s,
                    folder + u"/cert.pem"_s, u"-subj"_s, u"/CN="_s + commonName, u"-addext"_s,
                    u"subjectAltName=IP:127.0.0.1"_s });
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
        return false;
    QFile certFile(folder + u"/cert.pem"_s);
    QFile keyFile(folder + u"/key.pem"_s);
    if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
        return false;
    *certificate = QSslCertificate(certFile.readAll(), QSsl::Pem);
    *key = QSslKey(keyFile.readAll(), QSsl::Rsa, QSsl::Pem);
    return !certificate->isNull() && !key->isNull();
}

QByteArray html(const QString &body)
{
    return (u"<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>"_s + body
            + u"</body></html>"_s)
            .toUtf8();
}

// A login that leaves everything a browser could keep: a persistent cookie set
// by the server and by script, local storage, IndexedDB, cacheable resources;
// and a frame page whose scripts write the session id to the console and fail
// with an error that carries it. The frame requests "/cgi-bin/done" last.
void addSessionPages(LocalPageServer &server, const QString &sid)
{
    server.setPage(u"/"_s, { html(uR"(<form id="f" method="post" action="/cgi-bin/login">
        <input name="uin" value="10001"></form>
        <script>document.getElementById('f').submit();</script>)"_s) });
    server.setPage(
            u"/cgi-bin/login"_s,
            { {},
              "text/html",
              { { "Location", (u"/cgi-bin/frame_html?sid="_s + sid + u"&r=7"_s).toUtf8() },
                { "Set-Cookie", (u"qm_sid="_s + sid + u"; Max-Age=86400; Path=/"_s).toUtf8() } },
              302 });
    server.setPage(u"/cgi-bin/frame_html"_s,
                   { html(uR"(<link rel="stylesheet" href="/cgi-bin/style.css?sid=%1">
        <script>
            localStorage.setItem('sid', '%1');
            document.cookie = 'sidcopy=%1; max-age=86400; path=/';
            indexedDB.open('mail').onupgradeneeded = function (event) {
                event.target.result.createObjectStore('s').put('%1', 'k');
            };
        </script>
        <iframe id="mainFrame" src="/cgi-bin/today?sid=%1"></iframe>)"_s.arg(sid)),
                     "text/html; charset=utf-8",
                     { { "Cache-Control", "max-age=86400" } } });
    server.setPage(u"/cgi-bin/style.css"_s,
                   { "p { color: black }", "text/css", { { "Cache-Control", "max-age=86400" } } });
    server.setPage(u"/cgi-bin/today"_s, { html(uR"(<p>today</p><script>
        console.log('loaded ' + location.href);
        console.warn('session %1');
        console.error('frame ' + location.href);
        setTimeout(function () { throw new Error('failed at ' + location.href); }, 0);
        setTimeout(function () {
            console.error('qqf-end');
            new Image().src = '/cgi-bin/done?sid=%1';
        }, 50);
    </script>)"_s.arg(sid)) });
    server.setPage(u"/cgi-bin/done"_s, { "", "text/plain" });
}

// The top-level documents the browser reports complete.
class DocumentRecorder final : public qqf::BrowserEvents
{
public:
    void documentComplete(bool, const QString &address) override { documents << address; }
    void downloadBegin() override { }
    void downloadComplete() override { }
    QStringList documents;
};

// The page's text as the user reads it.
QString pageText(qqf::WebEngineBrowser &browser)
{
    auto text = std::make_shared<std::optional<QString>>();
    browser.page()->toPlainText([text](const QString &plain) { *text = plain; });
    if (!qqf::test::waitFor([&] { return text->has_value(); }, Timeout))
        return {};
    return text->value_or(QString());
}

} // namespace

class TestBrowserSecurity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void badCertificateStopsTheLoad_data();
    void badCertificateStopsTheLoad();
    void pageScriptsCannotSetSessionId();
    void sessionIdStaysOutOfProgramOutput();
    void nothingOfTheSessionOnDisk();
};

void TestBrowserSecurity::badCertificateStopsTheLoad_data()
{
    QTest::addColumn<QString>("commonName");

    QTest::newRow("self-signed for 127.0.0.1") << u"127.0.0.1"_s;
    QTest::newRow("self-signed for another name") << u"mail.example.invalid"_s;
}

void TestBrowserSecurity::badCertificateStopsTheLoad()
{
    QFETCH(QString, commonName);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QSslCertificate certificate;
    QSslKey key;
    QVERIFY2(makeSelfSignedCertificate(dir.path(), commonName, &certificate, &key),
             "openssl could not make a certificate");
    LocalPageServer server;
    server.setPage(u"/mail"_s, { html(u"<p>页面内容</p>"_s) });
    QVERIFY(server.startTls(certificate, key));

    qqf::WebEngineBrowser browser;
    DocumentRecorder recorder;
    browser.setEvents(&recorder);
    browser.resize(800, 600);
    browser.show();
    QStringList certificateErrors;
    connect(browser.webPage(), &QWebEnginePage::certificateError, this,
            [&](const QWebEngineCertificateError &error) {
                certificateErrors << error.url().toString();
            });
    QSignalSpy loads(browser.webPage(), &QWebEnginePage::loadFinished);
    const QString address = server.baseUrl() + u"/mail"_s;
    browser.navigate(address);
    QTRY_VERIFY_WITH_TIMEOUT(!loads.isEmpty(), Timeout);

    // The browser raised the error, the program said no, and the page never
    // came: the request did not even reach the server.
    QVERIFY(!certificateErrors.isEmpty());
    QVERIFY(certificateErrors.first().startsWith(server.baseUrl()));
    QCOMPARE(loads.first().first().toBool(), false);
    QVERIFY2(server.requests().isEmpty(), qPrintable(server.requests().join(u' ')));

    // In its place the user reads why, in Chinese; it is the program's note,
    // not a document of the site, and no document completes for it.
    QTRY_VERIFY_WITH_TIMEOUT(browser.webPage()->showsCertificateRefusal(), Timeout);
    QString text;
    QTRY_VERIFY_WITH_TIMEOUT((text = pageText(browser)).contains(u"证书不受信任"_s), Timeout);
    QVERIFY2(
            text.contains(
                    u"127.0.0.1 出示的证书不受信任，程序看到证书就断开了连接，没有向它发送任何请求或内容。"_s),
            qPrintable(text));
    QVERIFY2(!text.contains(u"页面内容"_s), qPrintable(text));
    QVERIFY(recorder.documents.isEmpty());
    QVERIFY(server.requests().isEmpty());

    // The next page of a good server shows as usual, and the note is gone.
    LocalPageServer plain;
    plain.setPage(u"/next"_s, { html(u"<p>下一页</p>"_s) });
    QVERIFY(plain.start());
    browser.navigate(plain.baseUrl() + u"/next"_s);
    QTRY_COMPARE_WITH_TIMEOUT(recorder.documents, QStringList { plain.baseUrl() + u"/next"_s },
                              Timeout);
    QVERIFY(!browser.webPage()->showsCertificateRefusal());
    QTRY_VERIFY_WITH_TIMEOUT(pageText(browser).contains(u"下一页"_s), Timeout);
}

void TestBrowserSecurity::pageScriptsCannotSetSessionId()
{
    LocalPageServer server;
    // A page with a frame whose address looks like the mail frame page.
    server.setPage(u"/home"_s,
                   { html(uR"(<iframe src="/cgi-bin/frame_html?sid=FRAMESID&r=1"></iframe>)"_s) });
    server.setPage(u"/cgi-bin/frame_html"_s, { html(u"<p>frame</p>"_s) });
    server.setPage(u"/early"_s, { html(uR"(<script>
        history.replaceState(null, '', '/cgi-bin/frame_html?sid=EARLY&r=4');
    </script>)"_s) });
    QVERIFY(server.start());

    QuietDesktop desktop;
    TestWindow window(server.baseUrl() + u"/home"_s, nullptr, &desktop);
    QVERIFY(window.isValid());
    qqf::Form1 &form = window.form();
    QSignalSpy loads(form.browser()->webPage(), &QWebEnginePage::loadFinished);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // The frame's document shows the logged-in state but does not set the id.
    QTRY_COMPARE_WITH_TIMEOUT(loads.size(), 1, Timeout);
    QCOMPARE(form.statusText(), u"请调出好友！"_s);
    QVERIFY(server.wasRequested(u"/cgi-bin/frame_html"_s));
    QCOMPARE(form.sessionId(), QString());

    // Once loaded, the page gives itself a mail frame address: that completes
    // no document, and no id is taken from it.
    form.browser()->page()->runJavaScript(
            u"history.pushState(null, '', '/cgi-bin/frame_html?sid=PUSHED&r=2');"_s);
    QTRY_VERIFY_WITH_TIMEOUT(form.browser()->locationUrl().contains(u"PUSHED"_s), Timeout);
    bool answered = false;
    form.browser()->page()->runJavaScript(u"1"_s, [&](const QVariant &) { answered = true; });
    QTRY_VERIFY_WITH_TIMEOUT(answered, Timeout);
    QCOMPARE(loads.size(), 1);
    QCOMPARE(form.sessionId(), QString());

    // The same address loaded as the top-level document does set it: the
    // checks above could have failed.
    form.browser()->navigate(server.baseUrl() + u"/cgi-bin/frame_html?sid=REAL&r=3"_s);
    QTRY_COMPARE_WITH_TIMEOUT(form.sessionId(), u"REAL"_s, Timeout);

    // A page that changes its own address while it loads: the completed
    // document is reported with the address it was loaded from, not the one
    // its script gave it, so no id is taken from it.
    const qsizetype loadsBefore = loads.size();
    form.browser()->navigate(server.baseUrl() + u"/early"_s);
    QTRY_VERIFY_WITH_TIMEOUT(loads.size() > loadsBefore, Timeout);
    QCOMPARE(form.sessionId(), u"REAL"_s);
}

void TestBrowserSecurity::sessionIdStaysOutOfProgramOutput()
{
    const QString sid = u"SeSsIoN"_s + QString::number(QDateTime::currentMSecsSinceEpoch(), 36);
    LocalPageServer server;
    addSessionPages(server, sid);
    QVERIFY(server.start());

    // The program itself, with a home of its own.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QQFRIENDS_MAIL_HOME_URL"_s, server.baseUrl() + u"/"_s);
    for (const char *name : { "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME" })
        environment.insert(QString::fromLatin1(name), home.filePath(QString::fromLatin1(name)));
    environment.insert(u"HOME"_s, home.path());
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QQFRIENDS_PROGRAM), {});
    QVERIFY(program.waitForStarted());

    QTRY_VERIFY_WITH_TIMEOUT(server.wasRequested(u"/cgi-bin/done"_s)
                                     || program.state() == QProcess::NotRunning,
                             2 * Timeout);
    QVERIFY2(server.wasRequested(u"/cgi-bin/done"_s), qPrintable(server.requests().join(u' ')));
    // The page's last console line marks the end of what it wrote, where the
    // program passes such lines on at all.
    QByteArray output;
    const bool pageOutputSeen = qqf::test::waitFor(
            [&] {
                output += program.readAllStandardOutput() + program.readAllStandardError();
                return output.contains("qqf-end");
            },
            5000);
    program.kill();
    program.waitForFinished();
    output += program.readAllStandardOutput() + program.readAllStandardError();
    qInfo("The program wrote %lld bytes; the page's console reached it: %s",
          qlonglong(output.size()), pageOutputSeen ? "yes" : "no");

    QVERIFY2(!output.contains(sid.toUtf8()), output.constData());
    // Nor did it leave the session in its home before it was killed.
    QCOMPARE(traces(home.path(), sid.toUtf8()), QStringList());
}

void TestBrowserSecurity::nothingOfTheSessionOnDisk()
{
    const QString sid = u"DiSkSiD"_s + QString::number(QDateTime::currentMSecsSinceEpoch(), 36);
    LocalPageServer server;
    addSessionPages(server, sid);
    QVERIFY(server.start());

    QTemporaryDir app;
    QVERIFY(app.isValid());
    TempAppFolders folders(app.path());
    QuietDesktop desktop;
    {
        // Built here rather than as a TestWindow: the program's folder
        // outlives the window, to be searched afterwards.
        qqf::Form1 form(desktop, folders, server.baseUrl() + u"/"_s);
        form.show();
        QTRY_VERIFY_WITH_TIMEOUT(server.wasRequested(u"/cgi-bin/done"_s), 2 * Timeout);
        QCOMPARE(form.sessionId(), sid);
        // The page's storage went through: the browser did keep it, in memory.
        QVariant stored;
        bool answered = false;
        form.browser()->page()->runJavaScript(u"localStorage.getItem('sid') + document.cookie"_s,
                                              [&](const QVariant &value) {
                                                  stored = value;
                                                  answered = true;
                                              });
        QTRY_VERIFY_WITH_TIMEOUT(answered, Timeout);
        QVERIFY2(stored.toString().contains(sid + u"qm_sid="_s), qPrintable(stored.toString()));
    }
    // The window and its browser are gone, with whatever they would flush.
    QTest::qWait(0);
    qInfo() << "Files under the test's home:" << filesBelow(g_home);
    QCOMPARE(traces(g_home, sid.toUtf8()), QStringList());
    QCOMPARE(traces(app.path(), sid.toUtf8()), QStringList());
}

int main(int argc, char **argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    g_home = home.path();
    isolateHome(g_home);
    qqf::PrepareWebEngineEnvironment();
    QApplication app(argc, argv);
    TestBrowserSecurity test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_browsersecurity.moc"
