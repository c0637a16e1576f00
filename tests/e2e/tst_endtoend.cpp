// The window program from end to end: Form1 with the stand-in mail service in
// its browser, worked as a user works it, with real input. The test runs on a
// display of its own with a window manager (Xvfb and openbox), and every
// click and key press goes through the X server (xdotool) to wherever it
// lands on the screen, so that focus and activation move as they do for a
// person: a click activates the window and may give a widget the keyboard, a
// message box takes the keyboard while open and gives it back when closed.
// Places are found as a person finds them, from what is on the screen: the
// window where the X server has it, the controls at their place in it, the
// page's elements where the page draws them. The test only reads the window's
// state; it never calls a control or sends Qt events to one.
//
// Log in by typing into the form, open the address book and a group by clicks
// in the frames, press the two step buttons by mouse and by keyboard, read and
// close every message with its OK button or Enter, and check the window and
// the written file after each step. The test functions run in order on one
// window and one stand-in, as one user's session does.
#include "about/aboutwindow.h"
#include "app/main_window.h"
#include "platform/appfolders.h"
#include "platform/desktop.h"
#include "platform/qt/webenginebrowser.h"
#include "platform/qt/webengineenvironment.h"
#include "tests/e2e/expectedfile.h"
#include "tests/e2e/messagetexts.h"
#include "tests/e2e/windowtest.h"
#include "tests/support/eventwait.h"
#include "tests/support/inputboxanswerer.h"
#include "tests/support/realinput.h"
#include "tests/support/testfiles.h"
#include "tests/support/virtualdesktop.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace qqf::test::shown;
using qqf::test::firstDifference;
using qqf::test::Message;
using qqf::test::PageDriver;
using qqf::test::Picture;
using qqf::test::readAll;
using qqf::test::RealInput;
using qqf::test::Screenshots;
using qqf::test::WindowState;

class TstEndToEnd : public qqf::test::WindowTest
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void startsOnTheLoginPage();
    void stepOneBeforeLoginSendsHome();
    void logInThroughTheForm();
    void stepOneAfterLoginGuides();
    void logoutPictureEndsTheSession();
    void loggingInAgainTakesTheNewSession();
    void hintsAndTheListInAnotherFrame();
    void tickedCheckboxStillSaves();
    void extractGroup_data();
    void extractGroup();
    void emptyGroupWritesNothing();
    void stepTwoByKeyboard();
    void otherCommandsLeaveThePageFocus();
    void extractingAgainReplacesTheFile();

private:
    void logIn(const QString &uin, const QString &password);
    void openGroup(int groupId);
    void checkGroupFile(int groupId, const QString &fileGroupName);
    // The file of a group read from the page's structure.
    void checkRowsFile(int groupId, const QString &fileGroupName);
    // Presses Tab until the widget has the keyboard; false when it never does.
    bool tabTo(QWidget *widget);
    // Opens a menu of the menu bar by a click on its title, looks at it and
    // closes it with Escape.
    void openAndCloseMenu(QMenu *menu);
    // Help > About by clicks; the About window once it has the keyboard.
    QPointer<qqf::frmAbout> openAbout();
};

void TstEndToEnd::initTestCase()
{
    QVERIFY(m_stub.start());
    openWindow(m_stub.baseUrl());
}

void TstEndToEnd::cleanupTestCase()
{
    closeWindow();
    m_stub.stop();
    checkNothingLeftOver();
}

void TstEndToEnd::checkGroupFile(int groupId, const QString &fileGroupName)
{
    checkFile(fileGroupName + u".xls"_s, qqf::test::expectedFriendListFile(m_stub.group(groupId)));
}

void TstEndToEnd::checkRowsFile(int groupId, const QString &fileGroupName)
{
    checkFile(fileGroupName + u".xls"_s,
              qqf::test::expectedRowsFile(m_stub.group(groupId), qqf::test::Generation::Original));
}

bool TstEndToEnd::tabTo(QWidget *widget)
{
    for (int presses = 0; presses < 40; ++presses) {
        if (QApplication::focusWidget() == widget)
            return true;
        RealInput::key(u"Tab"_s);
        // The page passes the focus on only once it has handled the key.
        (void)qqf::test::waitFor([widget] { return QApplication::focusWidget() == widget; }, 150);
    }
    return QApplication::focusWidget() == widget;
}

void TstEndToEnd::openAndCloseMenu(QMenu *menu)
{
    QMenuBar *bar = m_form->menuBar();
    RealInput::click(RealInput::onScreen(bar, bar->actionGeometry(menu->menuAction()).center()));
    QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), TimeoutMs);
    RealInput::key(u"Escape"_s);
    QTRY_VERIFY_WITH_TIMEOUT(!menu->isVisible(), TimeoutMs);
}

QPointer<qqf::frmAbout> TstEndToEnd::openAbout()
{
    QMenu *help = m_form->findChild<QMenu *>(u"mnu_help"_s);
    QAction *about = m_form->findChild<QAction *>(u"mnu_about"_s);
    if (!help || !about)
        return {};
    QMenuBar *bar = m_form->menuBar();
    RealInput::click(RealInput::onScreen(bar, bar->actionGeometry(help->menuAction()).center()));
    if (!qqf::test::waitFor([help] { return help->isVisible(); }, TimeoutMs))
        return {};
    RealInput::click(RealInput::onScreen(help, help->actionGeometry(about).center()));
    if (!qqf::test::waitFor(
                [this] { return m_form->aboutWindow() && m_form->aboutWindow()->isActiveWindow(); },
                TimeoutMs))
        return {};
    QPointer<qqf::frmAbout> window = m_form->aboutWindow();
    // The OK button has the keyboard, for Enter.
    if (!qqf::test::waitFor(
                [&window] {
                    return window && window->focusWidget()
                            && window->focusWidget()->objectName() == u"cmdOK"_s;
                },
                TimeoutMs))
        return {};
    return window;
}

// Clicks into the login form and types, then sends it, and waits for the mail page.
void TstEndToEnd::logIn(const QString &uin, const QString &password)
{
    WindowTest::logIn(uin, password, u"/cgi-bin/login"_s);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(m_page->waitForElement(u"leftFrame"_s, u"contacts"_s));
}

// Opens the address book from the left frame, then the group by its name in
// the right frame, both by clicks, checking the window after each.
void TstEndToEnd::openGroup(int groupId)
{
    const QString sid = m_stub.sessionId();
    QVERIFY(!sid.isEmpty());
    const QString book = m_stub.url(u"/cgi-bin/contact_list?sid="_s + sid).toString();
    const QString list = m_stub.url(qqf::test::groupListAddress(sid, groupId)).toString();
    const QString groupLink = u"group"_s + QString::number(groupId);

    QVERIFY(m_page->waitForElement(u"leftFrame"_s, u"contacts"_s));
    QVERIFY(m_page->click(u"leftFrame"_s, u"contacts"_s));
    QTRY_COMPARE_WITH_TIMEOUT(m_page->location(u"mainFrame"_s), book, TimeoutMs);
    QVERIFY(m_page->waitForElement(u"mainFrame"_s, groupLink));
    QTRY_COMPARE_WITH_TIMEOUT(state(), (WindowState { u"调出好友"_s, 39, Picture::Grey, sid }),
                              TimeoutMs);

    QVERIFY(m_page->click(u"mainFrame"_s, groupLink));
    QTRY_COMPARE_WITH_TIMEOUT(m_page->location(u"mainFrame"_s), list, TimeoutMs);
    QVERIFY(m_page->waitForElement(u"mainFrame"_s, u"heading"_s));
    QTRY_COMPARE_WITH_TIMEOUT(state(), (WindowState { u"调出好友"_s, 39, Picture::Grey, sid }),
                              TimeoutMs);
    // The frames changed; the mail page around them stayed.
    QCOMPARE(m_form->browser()->url().path(), u"/cgi-bin/frame_html"_s);
    QTRY_COMPARE_WITH_TIMEOUT(focusedFrame(), u"mainFrame"_s, TimeoutMs);
}

void TstEndToEnd::startsOnTheLoginPage()
{
    // The mail home sends the browser on to the login page.
    QTRY_COMPARE_WITH_TIMEOUT(state(), (WindowState { u"请登录！"_s, 0, Picture::Grey, QString() }),
                              TimeoutMs);
    QCOMPARE(m_form->browser()->url().path(), u"/cgi-bin/loginpage"_s);
    QVERIFY(m_page->waitForElement({}, u"loginform"_s));
    QCOMPARE(m_image1->toolTip(), u"退出"_s);
    QCOMPARE(m_form->friendsFolder(), friendsFolder());
    QVERIFY(QFileInfo(friendsFolder()).isDir());
    QVERIFY(friendListFiles().isEmpty());
}

void TstEndToEnd::stepOneBeforeLoginSendsHome()
{
    m_stub.clearRequests();
    QCOMPARE(clickAndCloseMessages(m_command4),
             (QList<Message> { { ApplicationTitle,
                                 NotLoggedIn,
                                 QMessageBox::Ok,
                                 { u"调出好友"_s, 0, Picture::Grey, QString() } } }));
    // No request went out while the message was open...
    // (the site icon of the page before may still come: the browser's own fetch)...
    const auto pagesAsked = [this] {
        QStringList asked;
        for (const qqf::test::StubRequest &request : m_stub.requests()) {
            if (request.path != u"/favicon.ico")
                asked.append(request.path);
        }
        return asked;
    };
    QVERIFY2(m_requestsAtLastMessage == 0, qPrintable(u"asked: "_s + pagesAsked().join(u", "_s)));
    // ...and closing it sent the browser to the mail home, which leads to the
    // login page again.
    QTRY_VERIFY_WITH_TIMEOUT(!pagesAsked().isEmpty(), TimeoutMs);
    QCOMPARE(pagesAsked().constFirst(), u"/"_s);
    QTRY_COMPARE_WITH_TIMEOUT(state(), (WindowState { u"请登录！"_s, 0, Picture::Grey, QString() }),
                              TimeoutMs);
    QCOMPARE(m_form->browser()->url().path(), u"/cgi-bin/loginpage"_s);
    QCOMPARE(m_form->browser()->url().query(), u"s=index"_s);
}

void TstEndToEnd::logInThroughTheForm()
{
    logIn(u"10086"_s, u"secret word"_s);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m_image2->toolTip(), u"退出"_s);
    QCOMPARE(m_form->browser()->url().path(), u"/cgi-bin/frame_html"_s);
    if (m_shots.enabled())
        QVERIFY(m_shots.save(Screenshots::grabSettled(m_form), u"logged-in"_s));
}

void TstEndToEnd::stepOneAfterLoginGuides()
{
    const QString sid = m_stub.sessionId();
    const QUrl before = m_form->browser()->url();
    m_stub.clearRequests();
    // Step two on the inbox, before step one: what to open.
    QCOMPARE(clickAndCloseMessages(m_command6, 1, CloseBy::EnterKey),
             (QList<Message> { { ApplicationTitle,
                                 NoListGuide,
                                 QMessageBox::Ok,
                                 { u"提取好友"_s, 0, Picture::Green, sid } } }));
    QVERIFY(friendListFiles().isEmpty());
    QCOMPARE(clickAndCloseMessages(m_command4, 1, CloseBy::EnterKey),
             (QList<Message> { { ApplicationTitle,
                                 Guide,
                                 QMessageBox::Ok,
                                 { u"调出好友"_s, 0, Picture::Green, sid } } }));
    // The guide leads nowhere by itself.
    QVERIFY(nothingLoadsWithin(1000));
    QCOMPARE(m_form->browser()->url(), before);
    QCOMPARE(state(), (WindowState { u"调出好友"_s, 0, Picture::Green, sid }));
}

void TstEndToEnd::logoutPictureEndsTheSession()
{
    const QString sid = m_stub.sessionId();
    QVERIFY(!sid.isEmpty());
    QCOMPARE(m_form->sessionId(), sid);
    QVERIFY(!m_image2->isHidden());
    m_stub.clearRequests();
    RealInput::click(RealInput::centreOf(m_image2));

    QTRY_VERIFY_WITH_TIMEOUT(!m_stub.requests().isEmpty(), TimeoutMs);
    const qqf::test::StubRequest logout = m_stub.requests().constFirst();
    QCOMPARE(logout.method, u"GET"_s);
    QCOMPARE(logout.path, u"/cgi-bin/logout"_s);
    QCOMPARE(logout.query.toString(QUrl::FullyDecoded), u"sid="_s + sid + u"&loc=frame_html,,,5"_s);
    QVERIFY(m_stub.sessionId().isEmpty());

    // Back on the login page with the grey picture; the window keeps the sid.
    QTRY_COMPARE_WITH_TIMEOUT(state(), (WindowState { u"请登录！"_s, 0, Picture::Grey, sid }),
                              TimeoutMs);
    QCOMPARE(m_form->browser()->url().path(), u"/cgi-bin/loginpage"_s);
    QVERIFY(m_page->waitForElement({}, u"loginform"_s));

    // The grey picture does nothing.
    m_stub.clearRequests();
    RealInput::click(RealInput::centreOf(m_image1));
    QVERIFY(nothingLoadsWithin(1000));
    QCOMPARE(state(), (WindowState { u"请登录！"_s, 0, Picture::Grey, sid }));
}

void TstEndToEnd::loggingInAgainTakesTheNewSession()
{
    const QString oldSid = m_form->sessionId();
    QVERIFY(!oldSid.isEmpty());
    logIn(u"20000"_s, u"pw"_s);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(m_stub.sessionId() != oldSid);
    QCOMPARE(m_form->sessionId(), m_stub.sessionId());
}

// Step two where no frame shows a list: on the welcome page the text's focus
// hint, on the address book without an open group the hint to open one; with
// the group open but the navigation worked in last, the list is read from its
// frame, and the group's name, which that page shows only in its text, is
// asked for with the page's title to start from: Enter takes it and saves.
void TstEndToEnd::hintsAndTheListInAnotherFrame()
{
    const QString sid = m_stub.sessionId();
    const auto left = m_page->frameRect(u"leftFrame"_s);
    QVERIFY(left);
    const QPoint inNavigation = QPointF(left->center().x(), left->bottom() - 30).toPoint();

    // The welcome page: no list, no group panel, the navigation's "全部".
    m_page->clickAt(inNavigation);
    QTRY_COMPARE_WITH_TIMEOUT(focusedFrame(), u"leftFrame"_s, TimeoutMs);
    const WindowState welcome = state();
    QCOMPARE(clickAndCloseMessages(m_command6, 1, CloseBy::EnterKey),
             (QList<Message> {
                     { ApplicationTitle,
                       FocusHint,
                       QMessageBox::Ok,
                       { u"提取好友"_s, welcome.progressValue, welcome.picture, sid } } }));
    QVERIFY(friendListFiles().isEmpty());

    // The address book with its groups, none open.
    const QString book = m_stub.url(u"/cgi-bin/contact_list?sid="_s + sid).toString();
    QVERIFY(m_page->click(u"leftFrame"_s, u"contacts"_s));
    QTRY_COMPARE_WITH_TIMEOUT(m_page->location(u"mainFrame"_s), book, TimeoutMs);
    QVERIFY(m_page->waitForElement(u"mainFrame"_s, u"group1001"_s));
    const WindowState hinted { u"提取好友"_s, 39, Picture::Grey, sid };
    QCOMPARE(clickAndCloseMessages(m_command6, 1, CloseBy::OkClick, u"group-hint"_s),
             (QList<Message> { { ApplicationTitle, GroupHint, QMessageBox::Ok, hinted } }));
    QCOMPARE(state(), hinted);
    QVERIFY(friendListFiles().isEmpty());

    // The group open, the navigation clicked last.
    openGroup(1001);
    if (QTest::currentTestFailed())
        return;
    m_page->clickAt(inNavigation);
    QTRY_COMPARE_WITH_TIMEOUT(focusedFrame(), u"leftFrame"_s, TimeoutMs);
    QList<WindowState> behindQuestion;
    qqf::test::InputBoxAnswerer answerer(
            qqf::test::InputBoxAnswerer::Answer::Return, [&](QInputDialog &) {
                behindQuestion.append(state());
                if (m_shots.enabled())
                    m_screenshotSaved &=
                            m_shots.save(Screenshots::grabSettled(m_form), u"group-name-asked"_s);
            });
    QCOMPARE(clickAndCloseMessages(m_command6),
             (QList<Message> { { u"提示"_s,
                                 completionMessage(u"我的好友"_s),
                                 QMessageBox::Ok,
                                 { u"提取完成"_s, 100, Picture::Grey, sid } } }));
    QCOMPARE(answerer.asked(),
             (QList<qqf::test::InputBoxAnswerer::Asked> { { AskGroupName, u"我的好友"_s } }));
    QCOMPARE(behindQuestion, QList<WindowState> { hinted });
    QCOMPARE(state(), (WindowState { u"准备提取"_s, 0, Picture::Grey, sid }));
    QCOMPARE(friendListFiles(), QStringList { u"我的好友.xls"_s });
    checkRowsFile(1001, u"我的好友"_s);
}

// Ticked friends change the toolbar's words, so the copied text is not the
// list's: the list is read from the page instead, Escape on the question of
// its name writes nothing, Enter saves it; unticked, the text is the list's
// again.
void TstEndToEnd::tickedCheckboxStillSaves()
{
    const QString sid = m_stub.sessionId();
    const QString path = QDir(friendsFolder()).filePath(u"我的好友.xls"_s);
    QVERIFY(QFile::remove(path));
    openGroup(1001);
    if (QTest::currentTestFailed())
        return;

    const QString checked =
            u"document.getElementById('mainFrame').contentDocument.getElementById('selectAll').checked"_s;
    QVERIFY(m_page->click(u"mainFrame"_s, u"selectAll"_s));
    QTRY_COMPARE_WITH_TIMEOUT(m_page->evaluate(checked).toBool(), true, TimeoutMs);
    {
        qqf::test::InputBoxAnswerer cancel(qqf::test::InputBoxAnswerer::Answer::Escape);
        QCOMPARE(clickAndCloseMessages(m_command6, 0), QList<Message>());
        QCOMPARE(cancel.asked().size(), 1);
    }
    QVERIFY(friendListFiles().isEmpty());
    QCOMPARE(state(), (WindowState { u"提取好友"_s, 39, Picture::Grey, sid }));
    {
        qqf::test::InputBoxAnswerer answerer;
        QCOMPARE(clickAndCloseMessages(m_command6, 1, CloseBy::EnterKey),
                 (QList<Message> { { u"提示"_s,
                                     completionMessage(u"我的好友"_s),
                                     QMessageBox::Ok,
                                     { u"提取完成"_s, 100, Picture::Grey, sid } } }));
        QCOMPARE(answerer.asked().size(), 1);
    }
    checkRowsFile(1001, u"我的好友"_s);

    QVERIFY(m_page->click(u"mainFrame"_s, u"selectAll"_s));
    QTRY_COMPARE_WITH_TIMEOUT(m_page->evaluate(checked).toBool(), false, TimeoutMs);
    QCOMPARE(clickAndCloseMessages(m_command6, 1, CloseBy::EnterKey),
             (QList<Message> { { u"提示"_s,
                                 completionMessage(u"我的好友"_s),
                                 QMessageBox::Ok,
                                 { u"提取完成"_s, 100, Picture::Grey, sid } } }));
    QCOMPARE(state(), (WindowState { u"准备提取"_s, 0, Picture::Grey, sid }));
    checkGroupFile(1001, u"我的好友"_s);
}

// The main flow, group after group: the address book, the group by its name,
// step two by mouse. A completion closed with Enter is followed at once by
// the next group.
void TstEndToEnd::extractGroup_data()
{
    QTest::addColumn<int>("groupId");
    QTest::addColumn<QString>("fileGroupName"); // the name in the message and the file's
    QTest::addColumn<CloseBy>("closeBy");
    QTest::addColumn<bool>("takePictures"); // of the list and the message, for the README

    QTest::newRow("Chinese, doubled number, digits, emoji")
            << 1001 << u"我的好友"_s << CloseBy::EnterKey << true;
    QTest::newRow("slash in the group name")
            << 1002 << u"同事_朋友"_s << CloseBy::EnterKey << false;
    QTest::newRow("5000 friends") << 1003 << u"五千好友"_s << CloseBy::OkClick << false;
}

// A group without friends: said so, and no file is written.
void TstEndToEnd::emptyGroupWritesNothing()
{
    const QString sid = m_stub.sessionId();
    openGroup(1004);
    if (QTest::currentTestFailed())
        return;
    const WindowState read { u"提取好友"_s, 39, Picture::Grey, sid };
    QCOMPARE(clickAndCloseMessages(m_command6, 1, CloseBy::EnterKey),
             (QList<Message> { { ApplicationTitle, u"分组“黑名单”没有好友，未保存。"_s,
                                 QMessageBox::Ok, read } }));
    QCOMPARE(state(), read);
    QVERIFY(!QFileInfo::exists(QDir(friendsFolder()).filePath(u"黑名单.xls"_s)));
}

void TstEndToEnd::extractGroup()
{
    QFETCH(int, groupId);
    QFETCH(QString, fileGroupName);
    QFETCH(CloseBy, closeBy);
    QFETCH(bool, takePictures);
    const QString sid = m_stub.sessionId();

    openGroup(groupId);
    if (QTest::currentTestFailed())
        return;
    if (takePictures && m_shots.enabled())
        QVERIFY(m_shots.save(Screenshots::grabSettled(m_form), u"group-list"_s));

    QCOMPARE(clickAndCloseMessages(m_command6, 1, closeBy,
                                   takePictures ? u"completion"_s : QString()),
             (QList<Message> { { u"提示"_s,
                                 completionMessage(fileGroupName),
                                 QMessageBox::Ok,
                                 { u"提取完成"_s, 100, Picture::Grey, sid } } }));
    QCOMPARE(state(), (WindowState { u"准备提取"_s, 0, Picture::Grey, sid }));
    checkGroupFile(groupId, fileGroupName);
}

// Tab from the page to the button and Space: the list the user opened is
// saved. The button keeps the keyboard, so Enter right after the message was
// closed with Enter saves it again.
void TstEndToEnd::stepTwoByKeyboard()
{
    const QString sid = m_stub.sessionId();
    const QString path = QDir(friendsFolder()).filePath(u"同事_朋友.xls"_s);
    QFile::remove(path);
    QVERIFY(!QFile::exists(path));
    openGroup(1002);
    if (QTest::currentTestFailed())
        return;
    const QList<Message> saved { { u"提示"_s,
                                   completionMessage(u"同事_朋友"_s),
                                   QMessageBox::Ok,
                                   { u"提取完成"_s, 100, Picture::Grey, sid } } };

    QVERIFY(tabTo(m_command6));
    QCOMPARE(pressAndCloseMessages([] { RealInput::key(u"space"_s); }, 1, CloseBy::EnterKey),
             saved);
    QCOMPARE(state(), (WindowState { u"准备提取"_s, 0, Picture::Grey, sid }));
    checkGroupFile(1002, u"同事_朋友"_s);

    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), m_command6, TimeoutMs);
    QVERIFY(QFile::remove(path));
    QCOMPARE(pressAndCloseMessages([] { RealInput::key(u"Return"_s); }, 1, CloseBy::EnterKey),
             saved);
    checkGroupFile(1002, u"同事_朋友"_s);
}

// Step one, the menus and the About window with its buttons, all between
// opening a group and step two: none of them moves the page's focus away
// from the list, so the click on step two saves it.
void TstEndToEnd::otherCommandsLeaveThePageFocus()
{
    const QString sid = m_stub.sessionId();
    openGroup(1004);
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(clickAndCloseMessages(m_command4, 1, CloseBy::EnterKey).size(), 1);
    QCOMPARE(focusedFrame(), u"mainFrame"_s);
    openAndCloseMenu(m_form->findChild<QMenu *>(u"Mnu_wenjian"_s));
    openAndCloseMenu(m_form->findChild<QMenu *>(u"mnu_help"_s));
    QCOMPARE(focusedFrame(), u"mainFrame"_s);

    // Help > About: its system information button (whose message says the
    // tool is missing here), then its OK button; opened again, Esc closes it,
    // and again, Enter.
    for (const QString &closing : { u"OK"_s, u"Escape"_s, u"Return"_s }) {
        QPointer<qqf::frmAbout> window = openAbout();
        QVERIFY(window);
        if (closing == u"OK" && m_shots.enabled())
            QVERIFY(m_shots.save(Screenshots::grabSettled(window), u"about"_s));
        if (closing == u"OK") {
            auto *sysInfo = window->findChild<QPushButton *>(u"cmdSysInfo"_s);
            QVERIFY(sysInfo);
            QCOMPARE(clickAndCloseMessages(sysInfo, 1, CloseBy::EnterKey).size(), 1);
            QVERIFY(window);
            RealInput::click(RealInput::centreOf(window->findChild<QPushButton *>(u"cmdOK"_s)));
        } else {
            RealInput::key(closing);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!window, TimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_form->isActiveWindow(), TimeoutMs);
        QCOMPARE(focusedFrame(), u"mainFrame"_s);
    }

    // The list was read: its group is named, and has no friends.
    QCOMPARE(clickAndCloseMessages(m_command6),
             (QList<Message> { { ApplicationTitle,
                                 u"分组“黑名单”没有好友，未保存。"_s,
                                 QMessageBox::Ok,
                                 { u"提取好友"_s, 39, Picture::Grey, sid } } }));
}

void TstEndToEnd::extractingAgainReplacesTheFile()
{
    const QString sid = m_stub.sessionId();
    const QString path = QDir(friendsFolder()).filePath(u"我的好友.xls"_s);
    // Longer than what comes next, so that a file only overwritten in place
    // would keep a tail of it.
    QFile earlier(path);
    QVERIFY(earlier.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(earlier.write(QByteArray(20000, 'x')) == 20000);
    earlier.close();
    QMap<QString, QByteArray> others;
    for (const QString &name : friendListFiles()) {
        if (name != u"我的好友.xls"_s)
            others.insert(name, readAll(QDir(friendsFolder()).filePath(name)));
    }
    QVERIFY(!others.isEmpty());

    // The group now has other friends: spaces around nicknames, a number only.
    const QList<qqf::test::StubGroup> defaults = m_stub.groups();
    QList<qqf::test::StubGroup> changed = defaults;
    changed[0].friends = { { u"  张三"_s, u"10001"_s },
                           { u"李小龙 "_s, u"5566"_s },
                           { QString(), u"777"_s } };
    QCOMPARE(changed[0].id, 1001);
    m_stub.setGroups(changed);
    const auto restore = qScopeGuard([&] { m_stub.setGroups(defaults); });

    openGroup(1001);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(clickAndCloseMessages(m_command6),
             (QList<Message> { { u"提示"_s,
                                 completionMessage(u"我的好友"_s),
                                 QMessageBox::Ok,
                                 { u"提取完成"_s, 100, Picture::Grey, sid } } }));
    QCOMPARE(state(), (WindowState { u"准备提取"_s, 0, Picture::Grey, sid }));

    const QByteArray expected =
            "\r\n"
            "\xd5\xc5\xc8\xfd\t10001@qq.com\r\n" // 张三, leading spaces gone
            "\r\n"
            "\xc0\xee\xd0\xa1\xc1\xfa \t5566@qq.com\r\n" // 李小龙 keeps its space
            "\r\n"
            "\t777@qq.com\r\n"
            "\t\r\n";
    QCOMPARE(qqf::test::expectedFriendListFile(changed[0]).value_or(QByteArray()), expected);
    const QByteArray actual = readAll(path);
    QVERIFY2(actual == expected, firstDifference(actual, expected).constData());

    // Nothing else in the folder changed, nothing was added.
    for (auto it = others.cbegin(); it != others.cend(); ++it)
        QCOMPARE(readAll(QDir(friendsFolder()).filePath(it.key())), it.value());
    QCOMPARE(friendListFiles().size(), others.size() + 1);
}

int main(int argc, char *argv[])
{
    // A display of its own with a window manager, so that input, focus and
    // activation are those of a desktop.
    qqf::test::VirtualDesktop desktop;
    if (!desktop.start()) {
        std::fprintf(stderr, "FAIL: no desktop for real input: %s\n", qPrintable(desktop.error()));
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    qqf::PrepareWebEngineEnvironment();
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    TstEndToEnd test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_endtoend.moc"
