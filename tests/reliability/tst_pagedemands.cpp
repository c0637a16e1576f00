// What a page may make the program do, with real input (xdotool under
// openbox): a page and an advertisement in it that try to open the desktop's
// browser on their own get nothing, while a click on a link still opens it;
// a page that starts a download every 300 ms asks once, and the window still
// closes with Alt+F4.
//
// Every host resolves to 127.0.0.1 (Chromium's --host-resolver-rules): the
// service is 127.0.0.1, "www.example.com" and "ads.example.com" are other
// sites on the same server. HOME points into a temporary folder, for the
// Downloads folder.

#include "app/main_window.h"
#include "platform/qt/browsersession.h"
#include "platform/qt/elidedlabel.h"
#include "platform/qt/webenginebrowser.h"
#include "platform/qt/webengineenvironment.h"
#include "tests/reliability/localpageserver.h"
#include "tests/support/realinput.h"
#include "tests/support/standinhosts.h"
#include "tests/support/testwindow.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace qqf::test;

namespace {

constexpr int Timeout = 30000;

QVariant evaluate(QWebEngineView *view, const QString &script)
{
    auto answer = std::make_shared<std::optional<QVariant>>();
    view->page()->runJavaScript(script, [answer](const QVariant &value) { *answer = value; });
    if (!QTest::qWaitFor([&] { return answer->has_value(); }, Timeout))
        return {};
    return **answer;
}

// The middle of an element of the top document, in the view's coordinates.
std::optional<QPoint> elementCenter(QWebEngineView *view, const QString &id)
{
    const QVariantList box = evaluate(view, uR"((function () {
        var e = document.getElementById('%1');
        if (!e || document.readyState != 'complete') return null;
        var r = e.getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2];
    })())"_s.arg(id))
                                     .toList();
    if (box.size() != 2)
        return std::nullopt;
    return QPoint(qRound(box[0].toDouble()), qRound(box[1].toDouble()));
}

QByteArray html(const QString &body)
{
    return (u"<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>"_s + body
            + u"</body></html>"_s)
            .toUtf8();
}

// The desktop's browser was asked for these, in order.
QStringList webOpens(const Log &log)
{
    QStringList opens;
    for (const QString &line : log.lines) {
        if (line.startsWith(u"web "_s))
            opens << line.mid(4);
    }
    return opens;
}

// Runs xdotool to its end, the event loop turning meanwhile; its output in
// `output`.
bool xdotool(const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess process;
    process.start(u"xdotool"_s, arguments);
    if (!process.waitForStarted())
        return false;
    // "windowactivate --sync" waits for good on a window that a modal one blocks.
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 10000)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool anyRequestFor(const LocalPageServer &server, const QString &pathStart)
{
    for (const QString &request : server.requests()) {
        if (request.startsWith(pathStart))
            return true;
    }
    return false;
}

} // namespace

class TestPageDemands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void noDesktopBrowserWithoutAClick();
    void downloadsWithoutEndDoNotTrapTheUser();
    void programEndsWithAltF4();

private:
    LocalPageServer m_server;
    std::unique_ptr<RealInput> m_input;
    QString m_other; // another site: "http://www.example.com:<port>"
    QString m_ads;   // an advertiser: "http://ads.example.com:<port>"
};

void TestPageDemands::initTestCase()
{
    QVERIFY(m_server.start());
    m_input = std::make_unique<RealInput>();
    QVERIFY2(m_input->problem().isEmpty(), qPrintable(m_input->problem()));
    const QString port = QString::number(QUrl(m_server.baseUrl()).port());
    m_other = u"http://www.example.com:"_s + port;
    m_ads = u"http://ads.example.com:"_s + port;

    // On load: 20 windows and 20 top-level moves to another site, and an
    // advertisement of a third site that tries the same ten times; the
    // advertisement is one big link that opens a window to its site.
    m_server.setPage(u"/storm"_s, { html(uR"(
        <iframe id="ad" src="%2/ad" style="width:400px;height:120px;border:0"></iframe>
        <p><a id="out" href="%1/news" style="font-size:40px">news</a></p>
        <script>
        for (var i = 0; i < 20; ++i)
            window.open('%1/open' + i);
        var n = 0;
        var moves = setInterval(function () {
            location.href = '%1/go' + n;
            if (++n == 20) { clearInterval(moves); document.title = 'done'; }
        }, 50);
        </script>)"_s.arg(m_other, m_ads)) });
    m_server.setPage(u"/ad"_s, { html(uR"(
        <a id="adlink" href="%1/landing" target="_blank"
           style="display:block;width:100%;height:110px;background:#fc0">AD</a>
        <script>
        for (var i = 0; i < 5; ++i) {
            window.open('%1/adopen' + i);
            try { top.location = '%1/adtop' + i; } catch (e) { }
        }
        </script>)"_s.arg(m_ads)) });
    m_server.setPage(u"/downloads"_s, { html(uR"(<p>downloads</p><script>
        var k = 0;
        setInterval(function () {
            var a = document.createElement('a');
            a.href = '/file?n=' + (k++);
            a.download = 'file' + k + '.txt';
            document.body.appendChild(a);
            a.click();
        }, 300);
        </script>)"_s) });
    m_server.setPage(u"/file"_s,
                     { "text of the file",
                       "text/plain",
                       { { "Content-Disposition", "attachment; filename=\"file.txt\"" } } });
}

void TestPageDemands::noDesktopBrowserWithoutAClick()
{
    TestWindow window(m_server.baseUrl() + u"/storm"_s);
    QVERIFY(window.isValid());
    qqf::Form1 &form = window.form();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    qqf::WebEngineBrowser *view = form.browser();
    QTRY_COMPARE_WITH_TIMEOUT(view->page()->title(), u"done"_s, Timeout);
    QTRY_VERIFY_WITH_TIMEOUT(m_server.wasRequested(u"/ad"_s), Timeout);
    // Whatever the pages did on their own has happened by now.
    QTest::qWait(2000);
    QCOMPARE(webOpens(window.log), QStringList());
    QCOMPARE(view->session()->windows().size(), 0);

    // A real click in the advertisement: a frame of another site.
    const auto ad = elementCenter(view, u"ad"_s);
    QVERIFY(ad);
    QVERIFY(m_input->activate(&form));
    QVERIFY(m_input->click(view, *ad));
    QTest::qWait(2500);
    QCOMPARE(webOpens(window.log), QStringList());
    QCOMPARE(view->session()->windows().size(), 0);

    // A real click on the page's own link opens it, once.
    const auto out = elementCenter(view, u"out"_s);
    QVERIFY(out);
    QVERIFY(m_input->click(view, *out));
    QTRY_COMPARE_WITH_TIMEOUT(webOpens(window.log), QStringList { m_other + u"/news"_s }, Timeout);
    QTest::qWait(1500);
    QCOMPARE(webOpens(window.log), QStringList { m_other + u"/news"_s });
    QCOMPARE(view->url().path(), u"/storm"_s);

    // Three clicks within 300 ms: one address, as the desktop gets at most
    // one a second.
    const QPoint link = RealInput::onScreen(view, *out);
    QVERIFY(xdotool({ u"mousemove"_s, QString::number(link.x()), QString::number(link.y()),
                      u"sleep"_s, u"0.1"_s, u"click"_s, u"--repeat"_s, u"3"_s, u"--delay"_s,
                      u"150"_s, u"1"_s }));
    QTRY_COMPARE_WITH_TIMEOUT(webOpens(window.log).size(), 2, Timeout);
    QTest::qWait(1500);
    QCOMPARE(webOpens(window.log), QStringList(2, m_other + u"/news"_s));
    // Nothing of the other sites came into the program's browser.
    for (const QString &path :
         { u"/open"_s, u"/go"_s, u"/news"_s, u"/landing"_s, u"/adopen"_s, u"/adtop"_s })
        QVERIFY2(!anyRequestFor(m_server, path), qPrintable(path));
}

void TestPageDemands::downloadsWithoutEndDoNotTrapTheUser()
{
    TestWindow window(m_server.baseUrl() + u"/downloads"_s);
    QVERIFY(window.isValid());
    qqf::Form1 &form = window.form();
    // The questions are the real file dialog, answered with the keyboard
    // from inside the loop that shows them.
    int questions = 0;
    bool answered = true;
    QPointer<QWidget> open;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || dialog == open)
            return;
        open = dialog;
        ++questions;
        answered = m_input->activate(dialog) && m_input->key(u"Escape"_s);
    });
    watch.start(20);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_COMPARE_WITH_TIMEOUT(questions, 1, Timeout);
    QVERIFY(answered);
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), Timeout);
    // Ten more downloads start meanwhile; none asks.
    QTest::qWait(3000);
    QCOMPARE(questions, 1);
    const auto *status = form.findChild<qqf::ElidedLabel *>(u"downloadStatus"_s);
    QVERIFY(status);
    QTRY_VERIFY2_WITH_TIMEOUT(status->wholeText().endsWith(u"”：网页未经点击就开始了下载。"_s),
                              qPrintable(status->wholeText()), Timeout);

    // Alt+F4 closes the window, and no window of the program stays.
    QVERIFY(m_input->activate(&form));
    QVERIFY(m_input->key(u"alt+F4"_s));
    QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), Timeout);
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), widget->metaObject()->className());
    QCOMPARE(questions, 1);
}

// The program itself on that page: one question, answered with Esc, none
// after it, and Alt+F4 ends the process.
void TestPageDemands::programEndsWithAltF4()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, home.path());
    environment.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
    environment.insert(u"QQFRIENDS_MAIL_HOME_URL"_s, m_server.baseUrl() + u"/downloads"_s);
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(QQFRIENDS_PROGRAM), QStringList());
    QVERIFY(program.waitForStarted());
    const auto stop = qScopeGuard([&] {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    });
    const QString pid = QString::number(program.processId());
    // The save question is a window of the program's own, over the main one;
    // the windows are told apart by their whole titles.
    const auto windowsNamed = [&](const QString &name) {
        QByteArray found;
        xdotool({ u"search"_s, u"--onlyvisible"_s, u"--pid"_s, pid, u"--name"_s, u""_s }, &found);
        QStringList named;
        for (const QString &window : QString::fromUtf8(found).split(u'\n', Qt::SkipEmptyParts)) {
            QByteArray title;
            if (xdotool({ u"getwindowname"_s, window }, &title)
                && QString::fromUtf8(title).trimmed() == name)
                named << window;
        }
        return named;
    };
    QTRY_COMPARE_WITH_TIMEOUT(windowsNamed(u"保存文件"_s).size(), 1, Timeout);
    QVERIFY(xdotool({ u"windowactivate"_s, u"--sync"_s, windowsNamed(u"保存文件"_s).value(0) }));
    QVERIFY(xdotool({ u"key"_s, u"Escape"_s }));
    QTRY_COMPARE_WITH_TIMEOUT(windowsNamed(u"保存文件"_s).size(), 0, Timeout);
    // Ten more downloads start meanwhile.
    QTest::qWait(3000);
    QCOMPARE(windowsNamed(u"保存文件"_s).size(), 0);
    const QStringList main = windowsNamed(u"苇航QQ好友提取器"_s);
    QCOMPARE(main.size(), 1);
    QVERIFY(xdotool({ u"windowactivate"_s, u"--sync"_s, main.first() }));
    QVERIFY(xdotool({ u"key"_s, u"alt+F4"_s }));
    QTRY_COMPARE_WITH_TIMEOUT(program.state(), QProcess::NotRunning, Timeout);
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

int main(int argc, char **argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("HOME", QFile::encodeName(home.path()));
    qqf::PrepareWebEngineEnvironment();
    StandInHostArguments arguments(argc, argv);
    QApplication app(arguments.count(), arguments.values());
    // The test looks at windows after the last one closed.
    QApplication::setQuitOnLastWindowClosed(false);
    TestPageDemands test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pagedemands.moc"
