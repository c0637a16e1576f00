// The browser gives the page's focus back to the frame the user last clicked
// in before the editing commands copy it: after the page's own script moved
// the focus elsewhere, and after the frame loaded another document.

#include "platform/qt/qtclipboard.h"
#include "platform/qt/webenginebrowser.h"
#include "platform/qt/webengineenvironment.h"
#include "platform/qt/webenginepage.h"
#include "tests/support/eventwait.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Milliseconds, and a ceiling rather than a delay: the waits that use it end as soon as their
// condition holds.
constexpr int Timeout = 30000;

// Two frames of the page's own origin beside the top document's text.
const QString Page = uR"(<!DOCTYPE html><html><body style="margin:0">
<p id="top">top text</p>
<iframe id="a" srcdoc="<p>frame A text</p>" style="width:300px;height:150px"></iframe>
<iframe id="b" srcdoc="<p>frame B text</p>" style="width:300px;height:150px"></iframe>
</body></html>)"_s;

} // namespace

// Which frame holds the focus is judged by its effect: the editing commands act on the focused
// frame, so the text that reaches the clipboard names it. Every test and data row gets its own
// browser, while m_clipboard lives through the whole run, which is why copy() clears it first.
class TestWorkedFrame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void copiesTheFrameLastClicked_data();
    void copiesTheFrameLastClicked();
    void nothingClickedLeavesThePageFocus();

private:
    QVariant evaluate(const QString &script);
    void clickInFrame(const QString &frameId);
    QString copy();

    std::unique_ptr<qqf::WebEngineBrowser> m_browser;
    qqf::QtClipboard m_clipboard;
};

// Runs before every data row as well as every test. When a check in here fails, Qt Test skips the
// test function itself.
void TestWorkedFrame::init()
{
    m_browser = std::make_unique<qqf::WebEngineBrowser>();
    m_browser->resize(800, 600);
    m_browser->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_browser.get()));
    // Editing commands reach the page only while its window is active.
    m_browser->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_browser.get()));
    // The spy has to exist before setHtml(), or a loadFinished emitted early would be missed and
    // the wait below would run out.
    QSignalSpy loaded(m_browser->webPage(), &QWebEnginePage::loadFinished);
    // The base URL gives the page an origin which its srcdoc frames inherit; the scripts here need
    // that to reach into contentDocument.
    m_browser->setHtml(Page, QUrl(u"https://frames.example/"_s));
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), Timeout);
    // Frame B comes last in the page, so its text is awaited too. Until its document is there the
    // script yields another value or fails, and the check is repeated.
    QTRY_COMPARE_WITH_TIMEOUT(
            evaluate(u"document.getElementById('b').contentDocument.body.textContent"_s).toString(),
            u"frame B text"_s, Timeout);
}

// Dropping the browser also drops what it recorded of clicks, so one row's last click cannot count
// in the next.
void TestWorkedFrame::cleanup()
{
    m_browser.reset();
}

QVariant TestWorkedFrame::evaluate(const QString &script)
{
    auto answer = std::make_shared<std::optional<QVariant>>();
    m_browser->page()->runJavaScript(script, [answer](const QVariant &value) { *answer = value; });
    if (!qqf::test::waitFor([&] { return answer->has_value(); }, Timeout))
        return {};
    return **answer;
}

void TestWorkedFrame::clickInFrame(const QString &frameId)
{
    const QVariantList rect =
            evaluate(u"(function(){var r=document.getElementById('%1')"
                     ".getBoundingClientRect();return [r.left,r.top,r.width,r.height]})()"_s.arg(
                             frameId))
                    .toList();
    QCOMPARE(rect.size(), 4);
    // Middle of the width, 20 pixels above the bottom edge, clear of the single line of text at
    // the top: a rectangle at 0, 50 of 300 by 150 gives the point (150, 180).
    const QPoint inside(qRound(rect[0].toDouble() + rect[2].toDouble() / 2),
                        qRound(rect[1].toDouble() + rect[3].toDouble() - 20));
    // Synthetic click: the script counts trusted pointer events, which input to
    // the view's input widget makes just as a real click does (tests/e2e has those).
    QWidget *input = m_browser->focusProxy();
    QVERIFY(input);
    QTest::mouseMove(input, inside);
    QTest::mouseClick(input, Qt::LeftButton, {}, inside);
    // The page handles the click in its own time. Once the top document names the frame as its
    // active element, the next click or script can follow without overtaking this one.
    QTRY_COMPARE_WITH_TIMEOUT(
            evaluate(u"document.activeElement ? document.activeElement.id : ''"_s).toString(),
            frameId, Timeout);
}

QString TestWorkedFrame::copy()
{
    // Without this, text left by an earlier row could pass for a fresh copy.
    m_clipboard.clear();
    m_browser->execCommand(qqf::BrowserCommand::SelectAll);
    m_browser->execCommand(qqf::BrowserCommand::Copy);
    m_browser->execCommand(qqf::BrowserCommand::Unselect);
    m_clipboard.waitForChange(5s);
    return m_clipboard.text().trimmed();
}

void TestWorkedFrame::copiesTheFrameLastClicked_data()
{
    QTest::addColumn<QString>("afterTheClick"); // what the page's script does then
    QTest::addColumn<QString>("copied");

    QTest::newRow("nothing") << QString() << u"frame B text"_s;
    QTest::newRow("page focuses another frame")
            << u"document.getElementById('a').contentWindow.focus()"_s << u"frame B text"_s;
    // Here the focus ends up in the top document, where a plain select-all would take in "top
    // text".
    QTest::newRow("page focuses its top document")
            << u"document.getElementById('b').blur(); window.focus()"_s << u"frame B text"_s;
    QTest::newRow("frame loads another document")
            << u"document.getElementById('b').srcdoc = '<p>frame B again</p>'"_s
            << u"frame B again"_s;
}

void TestWorkedFrame::copiesTheFrameLastClicked()
{
    QFETCH(QString, afterTheClick);
    QFETCH(QString, copied);

    // Clicking A before B makes the rows tell the last clicked frame from the first.
    clickInFrame(u"a"_s);
    clickInFrame(u"b"_s);
    if (!afterTheClick.isEmpty()) {
        evaluate(afterTheClick);
        // Only the row that reloads frame B expects other text. Setting srcdoc loads
        // asynchronously, so the new document is awaited before the focus is given back.
        if (copied != u"frame B text")
            QTRY_COMPARE_WITH_TIMEOUT(
                    evaluate(u"document.getElementById('b').contentDocument.body.textContent"_s)
                            .toString(),
                    copied, Timeout);
    }
    QVERIFY(m_browser->focusWorkedFrame());
    QCOMPARE(copy(), copied);
}

void TestWorkedFrame::nothingClickedLeavesThePageFocus()
{
    evaluate(u"document.getElementById('a').contentWindow.focus()"_s);
    // The script's focus() is no click, so there is no frame to return to: the call reports false
    // and the focus stays in frame A, as the copy then shows.
    QVERIFY(!m_browser->focusWorkedFrame());
    QCOMPARE(copy(), u"frame A text"_s);
}

int main(int argc, char *argv[])
{
    qqf::PrepareWebEngineEnvironment();
    QApplication app(argc, argv);
    TestWorkedFrame test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_workedframe.moc"
