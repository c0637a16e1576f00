#include "windowtest.h"

#include "app/main_window.h"
#include "platform/qt/webenginebrowser.h"
#include "tests/e2e/messagetexts.h"
#include "tests/support/eventwait.h"
#include "tests/support/realinput.h"
#include "tests/support/testfiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace qqf::test {

char *toString(const WindowState &state)
{
    // Indexed by the value of Picture, so the order here must be that of the enumerators.
    static const char *const pictures[] = { "no picture", "grey picture", "green picture",
                                            "both pictures" };
    const QByteArray text = "status \"" + state.statusText.toUtf8() + "\", progress "
            + QByteArray::number(state.progressValue) + ", " + pictures[int(state.picture)]
            + ", sid \"" + state.sessionId.toUtf8() + "\"";
    // QTest releases the text with delete[], which fits qstrdup's allocation.
    return qstrdup(text.constData());
}

char *toString(const Message &message)
{
    // The inner toString hands over memory it allocated; the unique_ptr frees it once the
    // QByteArray has copied the text.
    const QByteArray text = "[" + message.title.toUtf8() + "] \"" + message.text.toUtf8()
            + "\" buttons " + QByteArray::number(int(message.buttons))
            + ", behind: " + QByteArray(std::unique_ptr<char[]>(toString(message.behind)).get());
    return qstrdup(text.constData());
}

// Describes where two files part, for a failure message. If one is the beginning of the other, the
// place is the shorter one's length: "abc" against "abcd" gives byte 3 of 3/4.
QByteArray firstDifference(const QByteArray &actual, const QByteArray &expected)
{
    qsizetype i = 0;
    while (i < actual.size() && i < expected.size() && actual.at(i) == expected.at(i))
        ++i;
    // Up to 64 bytes in hex, from 24 before the difference: for i = 100 bytes 76 to 139, for i =
    // 10 bytes 0 to 63.
    const auto around = [i](const QByteArray &b) {
        return b.mid(qMax<qsizetype>(0, i - 24), 64).toHex(' ');
    };
    return "files part at byte " + QByteArray::number(i) + " of "
            + QByteArray::number(actual.size()) + "/" + QByteArray::number(expected.size())
            + ": actual " + around(actual) + " expected " + around(expected);
}

void WindowTest::openWindow(const QString &mailHomeUrl)
{
    m_window = std::make_unique<TestWindow>(mailHomeUrl, nullptr, &m_desktop);
    QVERIFY(m_window->isValid());
    m_form = &m_window->form();
    m_page = std::make_unique<PageDriver>(m_form->browser());
    // findChild gives null for a name or type that does not match; the four are checked together
    // below.
    m_command4 = m_form->findChild<QPushButton *>(u"Command4"_s);
    m_command6 = m_form->findChild<QPushButton *>(u"Command6"_s);
    m_image1 = m_form->findChild<QLabel *>(u"Image1"_s);
    m_image2 = m_form->findChild<QLabel *>(u"Image2"_s);
    QVERIFY(m_command4 && m_command6 && m_image1 && m_image2);

    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    // The window manager gives a new window the keyboard, as on a desktop.
    QVERIFY(QTest::qWaitForWindowActive(m_form));
    // Qt's idea of the window's place and the X server's agree, so places
    // read from the controls are where the pointer lands.
    QTRY_COMPARE_WITH_TIMEOUT(RealInput::windowOrigin(m_form), m_form->mapToGlobal(QPoint(0, 0)),
                              TimeoutMs);
}

// The page driver was made with the window's browser, so it goes first and the window last. Does
// no harm when no window is open.
void WindowTest::closeWindow()
{
    m_page.reset();
    m_form = nullptr;
    m_command4 = m_command6 = nullptr;
    m_image1 = m_image2 = nullptr;
    m_window.reset();
}

// Both flags keep a failure from any earlier call, so one check after the last test is enough.
void WindowTest::checkNothingLeftOver()
{
    QVERIFY2(m_screenshotSaved, "a screenshot could not be saved");
    QVERIFY2(!m_boxLeftOpen, "a message box was not closed by the test's input");
}

WindowState WindowTest::state() const
{
    // isHidden() tells whether the label itself was hidden, whatever the state of the window
    // around it. Both labels are read, so that both or neither showing is told apart from a proper
    // state.
    const bool grey = !m_image1->isHidden();
    const bool green = !m_image2->isHidden();
    const Picture picture = grey ? (green ? Picture::Both : Picture::Grey)
                                 : (green ? Picture::Green : Picture::None);
    return { m_form->statusText(), m_form->progressValue(), picture, m_form->sessionId() };
}

QString WindowTest::friendsFolder() const
{
    return QDir(m_window->folder()).filePath(u"QQ好友"_s);
}

// Hidden files count too, and a folder that does not exist gives an empty list.
QStringList WindowTest::friendListFiles() const
{
    return QDir(friendsFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QString WindowTest::completionMessage(const QString &fileGroupName) const
{
    return shown::Completion.arg(fileGroupName, QDir::toNativeSeparators(friendsFolder()));
}

QList<Message> WindowTest::pressAndCloseMessages(const std::function<void()> &input, int expected,
                                                 CloseBy closeBy, const QString &screenshot)
{
    QList<Message> seen;
    MessageBoxCloser closer(
            closeBy,
            [&](QMessageBox &box) {
                seen.append({ box.windowTitle(), box.text(), box.standardButtons(), state() });
                // The site icon of the page shown before may still be on its
                // way; it is the browser's own fetch, not a navigation.
                const QList<StubRequest> requests = m_stub.requests();
                m_requestsAtLastMessage = std::count_if(
                        requests.cbegin(), requests.cend(),
                        [](const StubRequest &r) { return r.path != u"/favicon.ico"; });
                if (!screenshot.isEmpty() && m_shots.enabled())
                    m_screenshotSaved &= m_shots.save(Screenshots::grabSettled(m_form), screenshot);
            },
            std::chrono::seconds(90));
    input();
    // The input reaches the program through the X server; its handler runs,
    // message boxes and all, inside these waits, and has ended when they
    // see no box open.
    if (expected > 0) {
        (void)qqf::test::waitFor(
                [&] { return closer.closed() >= expected && !QApplication::activeModalWidget(); },
                TimeoutMs * 4);
    }
    // Time for a box that should not come, or one more than expected.
    QTest::qWait(expected > 0 ? 300 : 1500);
    (void)qqf::test::waitFor([] { return !QApplication::activeModalWidget(); }, TimeoutMs);
    closer.stop();
    m_boxLeftOpen |= closer.timedOut();
    return seen;
}

QList<Message> WindowTest::clickAndCloseMessages(QWidget *button, int expected, CloseBy closeBy,
                                                 const QString &screenshot)
{
    return pressAndCloseMessages([button] { RealInput::click(RealInput::centreOf(button)); },
                                 expected, closeBy, screenshot);
}

bool WindowTest::nothingLoadsWithin(int ms)
{
    QSignalSpy started(m_form->browser(), &QWebEngineView::loadStarted);
    return !started.wait(ms) && m_stub.requests().isEmpty();
}

// While the focus is inside a frame, the outer document's active element is the iframe itself; the
// result is empty when no frame has it.
QString WindowTest::focusedFrame() const
{
    return m_page
            ->evaluate(u"(function(){var e=document.activeElement;"
                       "return e && e.tagName==='IFRAME' ? e.id : ''})()"_s)
            .toString();
}

void WindowTest::logIn(const QString &uin, const QString &password, const QString &loginPath)
{
    QVERIFY(m_page->waitForElement({}, u"uin"_s));
    QVERIFY(m_page->click({}, u"uin"_s));
    // Keys go to whatever has the focus, so it is awaited before typing, and the full text is
    // awaited before the next click moves the focus on.
    QTRY_COMPARE_WITH_TIMEOUT(m_page->evaluate(u"document.activeElement.id"_s).toString(), u"uin"_s,
                              TimeoutMs);
    m_page->type(uin);
    QTRY_COMPARE_WITH_TIMEOUT(m_page->fieldValue(u"uin"_s), uin, TimeoutMs);
    QVERIFY(m_page->click({}, u"pwd"_s));
    QTRY_COMPARE_WITH_TIMEOUT(m_page->evaluate(u"document.activeElement.id"_s).toString(), u"pwd"_s,
                              TimeoutMs);
    m_page->type(password);
    QTRY_COMPARE_WITH_TIMEOUT(m_page->fieldValue(u"pwd"_s), password, TimeoutMs);

    // The window still shows the old session after a logout, so only a changed one proves that
    // this login was noticed.
    const QString previousSid = m_form->sessionId();
    // Cleared before the click, so that the first POST found below belongs to this login.
    m_stub.clearRequests();
    QVERIFY(m_page->click({}, u"login"_s));
    QTRY_VERIFY_WITH_TIMEOUT(!m_stub.sessionId().isEmpty(), TimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(
            state(), (WindowState { u"请调出好友！"_s, 0, Picture::Green, m_stub.sessionId() }),
            TimeoutMs);
    QVERIFY(m_form->sessionId() != previousSid);

    // The stand-in got what was typed.
    const QList<StubRequest> requests = m_stub.requests();
    const auto post = std::find_if(requests.cbegin(), requests.cend(),
                                   [](const StubRequest &r) { return r.method == u"POST"_s; });
    QVERIFY(post != requests.cend());
    QCOMPARE(post->path, loginPath);
    const QList<std::pair<QString, QString>> fields { { u"uin"_s, uin }, { u"pwd"_s, password } };
    // Compares the order as well, and an additional field would fail.
    QCOMPARE(post->formFields, fields);
    QCOMPARE(m_stub.loggedInUin(), uin);
}

// Compares byte for byte; an expectation without a value fails at once, before the file is read.
void WindowTest::checkFile(const QString &fileName, const std::optional<QByteArray> &expected)
{
    QVERIFY2(expected, "a nickname holds a character the test's table lacks");
    const QByteArray actual = qqf::test::readAll(QDir(friendsFolder()).filePath(fileName));
    QVERIFY2(actual == *expected, firstDifference(actual, *expected).constData());
}

} // namespace qqf::test
