// The real browser on local pages: which documents it reports, in which order
// and with which object; dialogs, windows that pages open, and the copy of
// the page text.

#include "platform/qt/browsersession.h"
#include "platform/qt/popupwindow.h"
#include "platform/qt/qtclipboard.h"
#include "platform/qt/webenginebrowser.h"
#include "platform/qt/webengineenvironment.h"
#include "platform/qt/webenginepage.h"
#include "tests/support/eventwait.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineProfile>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr int LoadTimeout = 30000;

// What the browser reported, in order, in a form that compares as a whole.
class Recorder final : public qqf::BrowserEvents
{
public:
    void documentComplete(bool topLevel, const QString &address) override
    {
        log << (topLevel ? u"top "_s : u"frame "_s) + address;
    }
    void addressChanged(const QString &address) override { log << u"route "_s + address; }
    void downloadBegin() override { log << u"begin"_s; }
    void downloadComplete() override { log << u"complete"_s; }

    bool hasTop(const QString &address) const { return log.contains(u"top "_s + address); }

    QStringList log;
};

// Closes every modal dialog that turns up and counts them, so that a dialog
// the browser should not have shown fails the test instead of hanging it.
class DialogWatch final : public QObject
{
public:
    DialogWatch()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                ++seen;
                dialog->reject();
            }
        });
        m_timer.start(20);
    }
    int seen = 0;

private:
    QTimer m_timer;
};

// What the page's console wrote to the program's log (category "js", which
// the test turns on in full).
QStringList g_consoleLog;
QtMessageHandler g_previousHandler = nullptr;

void captureConsole(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && QLatin1StringView(context.category) == QLatin1StringView("js"))
        g_consoleLog << message;
    g_previousHandler(type, context, message);
}

} // namespace

class TestWebEngineBrowser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void startsEmptyAndOffTheRecord();
    void reportsFramesBeforeTheirParent_data();
    void reportsFramesBeforeTheirParent();
    void silentPageDialogs_data();
    void silentPageDialogs();
    void silentLeavesPageThatAsksBeforeUnload();
    void newWindowOpensOwnWindow_data();
    void newWindowOpensOwnWindow();
    void windowWithoutAnAddressSaysSo();
    void windowsGoWithTheBrowser();
    void copiesPageTextAndUnselects();
    void stopEndsAPendingLoad();
    void deletesSessionData();

private:
    QUrl writePage(const QString &name, const QString &html);
    // Loads `name` and waits until the top-level document is complete.
    bool loadAndWait(const QString &name);
    // Waits until the page has handled everything sent before.
    bool roundTrip();
    // A click of the user far from the page's links (a synthetic one: the
    // page needs a user gesture, which an event to the view's input widget
    // gives just as a real click does).
    bool clickEmptySpot();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<qqf::WebEngineBrowser> m_browser;
    std::unique_ptr<Recorder> m_recorder;
};

void TestWebEngineBrowser::initTestCase()
{
    qRegisterMetaType<QWidget *>();
    QLoggingCategory::setFilterRules(u"js=true"_s);
    g_previousHandler = qInstallMessageHandler(captureConsole);
}

void TestWebEngineBrowser::init()
{
    g_consoleLog.clear();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_browser = std::make_unique<qqf::WebEngineBrowser>();
    m_recorder = std::make_unique<Recorder>();
    m_browser->setEvents(m_recorder.get());
    m_browser->resize(800, 600);
    m_browser->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_browser.get()));
}

void TestWebEngineBrowser::cleanup()
{
    m_browser.reset();
    m_recorder.reset();
    m_dir.reset();
}

QUrl TestWebEngineBrowser::writePage(const QString &name, const QString &html)
{
    QFile file(m_dir->filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(u"<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>"_s.toUtf8()
               + html.toUtf8() + u"</body></html>"_s.toUtf8());
    return QUrl::fromLocalFile(file.fileName());
}

bool TestWebEngineBrowser::loadAndWait(const QString &name)
{
    const QString address = QUrl::fromLocalFile(m_dir->filePath(name)).toString();
    m_browser->navigate(address);
    return qqf::test::waitFor([&] { return m_recorder->hasTop(address); }, LoadTimeout);
}

bool TestWebEngineBrowser::roundTrip()
{
    bool answered = false;
    m_browser->page()->runJavaScript(u"1"_s, [&answered](const QVariant &) { answered = true; });
    return qqf::test::waitFor([&] { return answered; }, LoadTimeout);
}

bool TestWebEngineBrowser::clickEmptySpot()
{
    QWidget *content = m_browser->focusProxy();
    if (!content)
        return false;
    QTest::mouseClick(content, Qt::LeftButton, {}, content->rect().bottomRight() - QPoint(10, 10));
    return roundTrip();
}

void TestWebEngineBrowser::startsEmptyAndOffTheRecord()
{
    QCOMPARE(m_browser->locationUrl(), QString());
    const QWebEngineProfile *profile = m_browser->page()->profile();
    QVERIFY(profile->isOffTheRecord());
    QCOMPARE(profile->persistentCookiesPolicy(), QWebEngineProfile::NoPersistentCookies);
    QCOMPARE(profile->httpCacheType(), QWebEngineProfile::MemoryHttpCache);
    QVERIFY(profile != QWebEngineProfile::defaultProfile());
}

void TestWebEngineBrowser::reportsFramesBeforeTheirParent_data()
{
    QTest::addColumn<QStringList>("pageNames");
    QTest::addColumn<QStringList>("pageBodies");
    QTest::addColumn<QStringList>("expected"); // %1 stands for the folder's URL
    QTest::addColumn<QString>("later");        // run in the page once it has loaded

    QTest::newRow("page without frames")
            << QStringList { u"plain.html"_s } << QStringList { u"<p>plain</p>"_s }
            << QStringList { u"begin"_s, u"complete"_s, u"top %1/plain.html"_s } << QString();
    QTest::newRow("one frame")
            << QStringList { u"parent.html"_s, u"child.html"_s }
            << QStringList { u"<p>parent</p><iframe src=\"child.html\"></iframe>"_s,
                             u"<p>child</p><script>console.error('child');</script>"_s }
            << QStringList { u"begin"_s, u"frame %1/child.html"_s, u"complete"_s,
                             u"top %1/parent.html"_s }
            << QString();
    QTest::newRow("frame inside a frame")
            << QStringList { u"outer.html"_s, u"middle.html"_s, u"inner.html"_s }
            << QStringList { u"<iframe src=\"middle.html\"></iframe>"_s,
                             u"<iframe src=\"inner.html\"></iframe>"_s, u"<p>inner</p>"_s }
            << QStringList { u"begin"_s, u"frame %1/inner.html"_s, u"frame %1/middle.html"_s,
                             u"complete"_s, u"top %1/outer.html"_s }
            << QString();
    QTest::newRow("frame address with query")
            << QStringList { u"mail.html"_s, u"frame.html"_s }
            << QStringList { u"<iframe src=\"frame.html?sid=AbC&r=9\"></iframe>"_s, u"x"_s }
            << QStringList { u"begin"_s, u"frame %1/frame.html?sid=AbC&r=9"_s, u"complete"_s,
                             u"top %1/mail.html"_s }
            << QString();
    // The page's own console output looks like a report but has no secret.
    QTest::newRow("page forges frame reports")
            << QStringList { u"forger.html"_s } << QStringList { uR"(<script>
                console.log('file:///forged.html');
                console.error('error from ' + location.href);
                console.warn('warning from ' + location.href);
                console.log('00000000000000000000000000000000 file:///forged.html');
                console.log(' file:///forged.html');
                window.addEventListener('load', function () {
                    console.log('0123456789abcdef0123456789abcdef file:///forged.html');
                });
            </script>)"_s }
            << QStringList { u"begin"_s, u"complete"_s, u"top %1/forger.html"_s } << QString();
    // The mail service puts its frames in long after its page has loaded.
    QTest::newRow("frame added later")
            << QStringList { u"shell.html"_s, u"late.html"_s }
            << QStringList { u"<p>shell</p>"_s, u"<p>late</p>"_s }
            << QStringList { u"begin"_s, u"complete"_s, u"top %1/shell.html"_s,
                             u"frame %1/late.html"_s }
            << uR"(var frame = document.createElement('iframe');
                   frame.src = 'late.html';
                   document.body.appendChild(frame);)"_s;
    // A page drawn by its scripts moves between its views without loading.
    QTest::newRow("routes of a single page")
            << QStringList { u"app.html"_s } << QStringList { u"<p>app</p>"_s }
            << QStringList { u"begin"_s, u"complete"_s, u"top %1/app.html"_s,
                             u"route %1/app.html#/list/1/1"_s,
                             u"route %1/app.html?v=2#/contacts"_s }
            << uR"(location.hash = '#/list/1/1';
                   setTimeout(function () {
                       history.pushState({}, '', 'app.html?v=2#/contacts');
                   }, 200);)"_s;
}

void TestWebEngineBrowser::reportsFramesBeforeTheirParent()
{
    QFETCH(QStringList, pageNames);
    QFETCH(QStringList, pageBodies);
    QFETCH(QStringList, expected);
    QFETCH(QString, later);

    for (qsizetype i = 0; i < pageNames.size(); ++i)
        QVERIFY(!writePage(pageNames[i], pageBodies[i]).isEmpty());
    const QString folder = QUrl::fromLocalFile(m_dir->path()).toString();
    QStringList expectedLog;
    for (const QString &line : std::as_const(expected))
        expectedLog << QString(line).replace(u"%1"_s, folder);

    QVERIFY(loadAndWait(pageNames.first()));
    if (!later.isEmpty())
        m_browser->page()->runJavaScript(later);
    QTRY_VERIFY_WITH_TIMEOUT(m_recorder->log.size() >= expectedLog.size(), LoadTimeout);
    // Anything the page still had to say has arrived by now.
    QVERIFY(roundTrip());
    QCOMPARE(m_recorder->log, expectedLog);
    // Neither the reports, which carry the secret, nor the page's own
    // messages, whose source addresses may hold the session, reach the log.
    QVERIFY2(g_consoleLog.isEmpty(), qPrintable(g_consoleLog.join(u'\n')));
    // The address shown is the last one reported for the top-level document,
    // loaded or changed by the page's route.
    const QStringList tops = expectedLog.filter(QRegularExpression(u"^(top|route) "_s));
    QCOMPARE(m_browser->locationUrl(), tops.last().section(u' ', 1));
}

void TestWebEngineBrowser::silentPageDialogs_data()
{
    QTest::addColumn<bool>("silent");
    QTest::addColumn<int>("dialogs");

    // Loud, the page's three dialogs show (and the watch closes them); this
    // row shows that the page really asks.
    QTest::newRow("loud") << false << 3;
    QTest::newRow("silent") << true << 0;
}

void TestWebEngineBrowser::silentPageDialogs()
{
    QFETCH(bool, silent);
    QFETCH(int, dialogs);

    QVERIFY(!writePage(u"dialogs.html"_s, uR"(<script>
        alert('alert');
        var answer = confirm('confirm');
        var text = prompt('prompt', 'default');
        document.title = String(answer) + '/' + String(text);
    </script>)"_s)
                     .isEmpty());

    DialogWatch watch;
    m_browser->setSilent(silent);
    QVERIFY(loadAndWait(u"dialogs.html"_s));
    // Unanswered, confirm says no and prompt gives nothing.
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->title(), u"false/null"_s, LoadTimeout);
    QCOMPARE(watch.seen, dialogs);
}

void TestWebEngineBrowser::silentLeavesPageThatAsksBeforeUnload()
{
    QVERIFY(!writePage(u"asking.html"_s, uR"(<p style="height:400px">asking</p><script>
        window.addEventListener('beforeunload', function (event) {
            event.preventDefault();
            event.returnValue = 'stay';
        });
    </script>)"_s)
                     .isEmpty());
    QVERIFY(!writePage(u"next.html"_s, u"<p>next</p>"_s).isEmpty());

    DialogWatch watch;
    m_browser->setSilent(true);
    QVERIFY(loadAndWait(u"asking.html"_s));
    // The browser asks before unloading only a page the user has touched.
    // Synthetic click: the page only needs a user gesture, which an event to
    // the view's input widget gives just as a real click does.
    QWidget *content = m_browser->focusProxy();
    QVERIFY(content);
    QTest::mouseClick(content, Qt::LeftButton, {}, QPoint(100, 100));
    QVERIFY(roundTrip());

    QVERIFY(loadAndWait(u"next.html"_s));
    QCOMPARE(watch.seen, 0);
}

void TestWebEngineBrowser::newWindowOpensOwnWindow_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("query");

    QTest::newRow("window.open") << u"window.open('target.html?from=open');"_s << u"?from=open"_s;
    QTest::newRow("link with target _blank")
            << u"document.getElementById('blank').click();"_s << u"?from=link"_s;
    QTest::newRow("empty window sent on by its opener")
            << u"var w = window.open(''); w.location.href = 'target.html?from=script';"_s
            << u"?from=script"_s;
}

// A click on the link by script: the page's own code follows links this way
// too, and what is tested is where the page lands, not how the click came.
// Pages open windows only from a click of the user, which a click on an empty
// spot of the page gives first.
void TestWebEngineBrowser::newWindowOpensOwnWindow()
{
    QFETCH(QString, opener);
    QFETCH(QString, query);

    QVERIFY(!writePage(u"opener.html"_s,
                       uR"(<a id="blank" href="target.html?from=link" target="_blank">new</a>
                       <script>document.cookie = 'shared=yes';</script>)"_s)
                     .isEmpty());
    const QUrl target = writePage(u"target.html"_s, u"<title>目标</title><p>target</p>"_s);
    QVERIFY(!target.isEmpty());

    QVERIFY(loadAndWait(u"opener.html"_s));
    const QStringList before = m_recorder->log;
    m_browser->setSilent(true);
    QSignalSpy opened(m_browser->session(), &qqf::BrowserSession::windowOpened);
    QVERIFY(clickEmptySpot());
    m_browser->page()->runJavaScript(opener);
    QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 1, LoadTimeout);
    auto *window = qobject_cast<qqf::PopupWindow *>(m_browser->session()->windows().value(0));
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QString expected = target.toString() + query;
    QTRY_COMPARE_WITH_TIMEOUT(window->page()->url().toString(), expected, LoadTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), u"目标"_s, LoadTimeout);

    // The opener stays where it was and hears nothing of the new window.
    QVERIFY(roundTrip());
    QCOMPARE(m_browser->locationUrl(),
             QUrl::fromLocalFile(m_dir->filePath(u"opener.html"_s)).toString());
    QCOMPARE(m_recorder->log, before);
    // Same session: profile, silence, what the opener's pages keep.
    QCOMPARE(window->page()->profile(), m_browser->page()->profile());
    QVERIFY(window->page()->isSilent());
    QCOMPARE(m_browser->session()->windows(), QList<QWidget *> { window });

    // The page closes its own window.
    QPointer<qqf::PopupWindow> guard(window);
    window->page()->runJavaScript(u"window.close();"_s);
    QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), LoadTimeout);
    QVERIFY(m_browser->session()->windows().isEmpty());
}

// A window whose opener sends it to an empty page and writes a title there
// that names the mail service: the window's title says the page has no
// address, where a window of a web page names its host.
void TestWebEngineBrowser::windowWithoutAnAddressSaysSo()
{
    QVERIFY(!writePage(u"opener.html"_s, u"<p>opener</p>"_s).isEmpty());
    QVERIFY(!writePage(u"target.html"_s, u"<title>目标</title><p>target</p>"_s).isEmpty());
    QVERIFY(loadAndWait(u"opener.html"_s));
    QSignalSpy opened(m_browser->session(), &qqf::BrowserSession::windowOpened);
    QVERIFY(clickEmptySpot());
    m_browser->page()->runJavaScript(u"var w = window.open('target.html');"_s);
    QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 1, LoadTimeout);
    auto *window = qobject_cast<qqf::PopupWindow *>(m_browser->session()->windows().value(0));
    QVERIFY(window);
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), u"目标"_s, LoadTimeout);

    m_browser->page()->runJavaScript(u"w.location.href = 'about:blank';"_s);
    QTRY_COMPARE_WITH_TIMEOUT(window->page()->url().toString(), u"about:blank"_s, LoadTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), u"（没有网址）"_s, LoadTimeout);
    m_browser->page()->runJavaScript(
            u"w.document.write('<title>QQ邮箱 - mail.qq.com</title><p>x</p>');"
            "w.document.close();"_s);
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), u"QQ邮箱 - mail.qq.com - （没有网址）"_s,
                              LoadTimeout);
}

void TestWebEngineBrowser::windowsGoWithTheBrowser()
{
    QVERIFY(!writePage(u"opener.html"_s, u"<p>opener</p>"_s).isEmpty());
    QVERIFY(!writePage(u"target.html"_s, u"<p>target</p>"_s).isEmpty());
    QVERIFY(loadAndWait(u"opener.html"_s));
    QSignalSpy opened(m_browser->session(), &qqf::BrowserSession::windowOpened);
    QVERIFY(clickEmptySpot());
    m_browser->page()->runJavaScript(u"window.open('target.html');"_s);
    QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 1, LoadTimeout);
    QPointer<QWidget> window = m_browser->session()->windows().value(0);
    QVERIFY(window);
    // The windows' pages go before the profile they share.
    m_browser.reset();
    QVERIFY(window.isNull());
}

void TestWebEngineBrowser::copiesPageTextAndUnselects()
{
    QVERIFY(!writePage(u"text.html"_s, u"<p>first line</p><p>第二行</p>"_s).isEmpty());
    QVERIFY(loadAndWait(u"text.html"_s));

    // As in the program: the user worked in the page, then clicked a button
    // elsewhere, which took the focus.
    m_browser->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_browser.get()));
    m_browser->setFocus();
    QTRY_VERIFY(m_browser->focusProxy()->hasFocus());
    QVERIFY(roundTrip());
    QPushButton other(u"other"_s);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(roundTrip());
    qqf::QtClipboard clipboard;
    clipboard.clear();
    QCOMPARE(clipboard.text(), QString());

    m_browser->execCommand(qqf::BrowserCommand::SelectAll);
    m_browser->execCommand(qqf::BrowserCommand::Copy);
    QVERIFY(clipboard.waitForChange(10s));
    const QString text = clipboard.text();
    QVERIFY2(text.contains(u"first line\r\n"_s), qPrintable(text));
    QVERIFY2(text.contains(u"第二行"_s), qPrintable(text));
    QVERIFY2(!text.contains(QRegularExpression(u"[^\r]\n"_s)), qPrintable(text));
    QTRY_VERIFY_WITH_TIMEOUT(m_browser->page()->hasSelection(), LoadTimeout);

    m_browser->execCommand(qqf::BrowserCommand::Unselect);
    QTRY_VERIFY_WITH_TIMEOUT(!m_browser->page()->hasSelection(), LoadTimeout);

    // Copying leaves the selection as it is.
    m_browser->execCommand(qqf::BrowserCommand::SelectAll);
    QTRY_VERIFY_WITH_TIMEOUT(m_browser->page()->hasSelection(), LoadTimeout);
    m_browser->execCommand(qqf::BrowserCommand::Copy);
    QVERIFY(roundTrip());
    QVERIFY(m_browser->page()->hasSelection());
}

void TestWebEngineBrowser::stopEndsAPendingLoad()
{
    // A server that takes the request and never answers.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QList<QTcpSocket *> held;
    connect(&server, &QTcpServer::newConnection, this, [&server, &held] {
        while (QTcpSocket *socket = server.nextPendingConnection())
            held << socket;
    });

    m_browser->navigate(u"http://127.0.0.1:%1/never"_s.arg(server.serverPort()));
    QTRY_VERIFY_WITH_TIMEOUT(!held.isEmpty(), LoadTimeout);
    QCOMPARE(m_recorder->log, QStringList { u"begin"_s });

    m_browser->stop();
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->log, (QStringList { u"begin"_s, u"complete"_s }),
                              LoadTimeout);
    // A stopped load completes no document.
    QVERIFY(roundTrip());
    QCOMPARE(m_recorder->log, (QStringList { u"begin"_s, u"complete"_s }));
}

void TestWebEngineBrowser::deletesSessionData()
{
    const QUrl origin(u"https://mail.example/home/index"_s);
    auto stored = [&] {
        QSignalSpy loaded(m_browser->page(), &QWebEnginePage::loadFinished);
        m_browser->setHtml(u"<p>mail</p>"_s, origin);
        if (!qqf::test::waitFor([&] { return !loaded.isEmpty(); }, LoadTimeout))
            return u"not loaded"_s;
        std::optional<QVariant> answer;
        m_browser->page()->runJavaScript(
                u"document.cookie + '|' + localStorage.getItem('k') + '|' + sessionStorage.getItem('s')"_s,
                [&answer](const QVariant &value) { answer = value; });
        if (!qqf::test::waitFor([&] { return answer.has_value(); }, LoadTimeout))
            return u"no answer"_s;
        return answer->toString();
    };
    QCOMPARE(stored(), u"|null|null"_s);
    bool set = false;
    m_browser->page()->runJavaScript(
            u"document.cookie = 'sid=1; max-age=3600'; localStorage.setItem('k', 'v'); "
            "sessionStorage.setItem('s', 'w'); true"_s,
            [&set](const QVariant &) { set = true; });
    QTRY_VERIFY_WITH_TIMEOUT(set, LoadTimeout);
    QCOMPARE(stored(), u"sid=1|v|w"_s);

    m_browser->deleteSessionData();
    QCOMPARE(stored(), u"|null|null"_s);
}

int main(int argc, char **argv)
{
    qqf::PrepareWebEngineEnvironment();
    QApplication app(argc, argv);
    TestWebEngineBrowser test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_webenginebrowser.moc"
