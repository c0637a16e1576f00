#pragma once

#include "tests/e2e/pagedriver.h"
#include "tests/e2e/screenshots.h"
#include "tests/mailstub/mailstub.h"
#include "tests/support/messageboxcloser.h"
#include "tests/support/quietdesktop.h"
#include "tests/support/testwindow.h"

#include <QByteArray>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace qqf {
class Form1;
}

namespace qqf::test {

// Which logout picture the window shows.
enum class Picture { None, Grey, Green, Both };

// What the window shows of its state.
struct WindowState
{
    QString statusText;
    float progressValue = 0;
    Picture picture = Picture::None;
    QString sessionId;

    friend bool operator==(const WindowState &, const WindowState &) = default;
};

char *toString(const WindowState &state);

// One message box as the test saw it before closing it.
struct Message
{
    QString title;
    QString text; // as shown: a CR of the program's text is a line break here
    QMessageBox::StandardButtons buttons;
    WindowState behind; // the window at the time

    friend bool operator==(const Message &, const Message &) = default;
};

char *toString(const Message &message);

// Where two byte strings part, for a readable failure on files of 5,000 lines.
QByteArray firstDifference(const QByteArray &actual, const QByteArray &expected);

// What the end-to-end tests share: the stand-in mail service, the main window
// on it, shown on the test's own desktop, and the ways to work the window with
// real input and to read what it shows. A test program derives from it; its
// test functions run in order on one window, as one user's session does.
//
// The window's state is only read; every change to it comes from real mouse
// and key events through the X server (RealInput, PageDriver).
class WindowTest : public QObject
{
protected:
    static constexpr int TimeoutMs = PageDriver::TimeoutMs;
    using CloseBy = MessageBoxCloser::CloseBy;

    // Opens the window on the mail service's front page, shown, active, and
    // where the X server has it. Fails the test function when it is not.
    void openWindow(const QString &mailHomeUrl);
    // Closes it; a later openWindow() starts afresh (a new browser profile).
    void closeWindow();
    // For cleanupTestCase(): the screenshots were saved and every message box
    // was closed by the test's input.
    void checkNothingLeftOver();

    WindowState state() const;
    QString friendsFolder() const;
    QStringList friendListFiles() const;
    // The completion message for a file named `fileGroupName` (the group's
    // name for the text file, the file's name for the others), as shown.
    QString completionMessage(const QString &fileGroupName) const;

    // Runs `input`, then lets the program handle it, looking at and closing
    // every message box it shows, until `expected` boxes were closed and the
    // program is idle again (or a while has passed when none is expected).
    QList<Message> pressAndCloseMessages(const std::function<void()> &input, int expected,
                                         CloseBy closeBy = CloseBy::OkClick,
                                         const QString &screenshot = {});
    QList<Message> clickAndCloseMessages(QWidget *button, int expected = 1,
                                         CloseBy closeBy = CloseBy::OkClick,
                                         const QString &screenshot = {});
    // Waits a little for a load that must not come; true when none came.
    bool nothingLoadsWithin(int ms);
    // The id of the iframe that holds the page's focus, or "" for the top document.
    QString focusedFrame() const;

    // Clicks into the top document's login form (#uin, #pwd), types, sends it
    // with #login and waits until the window shows the new session: the status
    // "请调出好友！", the green picture, the stand-in's new sid. Checks that the
    // stand-in got a POST to `loginPath` with what was typed.
    void logIn(const QString &uin, const QString &password, const QString &loginPath);

    // The file in the friends folder holds exactly `expected`.
    void checkFile(const QString &fileName, const std::optional<QByteArray> &expected);

    MailStub m_stub;
    QuietDesktop m_desktop;
    std::unique_ptr<TestWindow> m_window;
    Form1 *m_form = nullptr;
    std::unique_ptr<PageDriver> m_page;
    Screenshots m_shots;
    bool m_screenshotSaved = true;
    bool m_boxLeftOpen = false;
    // How many requests the stand-in had when the last message box was shown.
    qsizetype m_requestsAtLastMessage = 0;
    QPushButton *m_command4 = nullptr;
    QPushButton *m_command6 = nullptr;
    QLabel *m_image1 = nullptr;
    QLabel *m_image2 = nullptr;
};

} // namespace qqf::test
