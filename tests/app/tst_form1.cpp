#include "about/aboutwindow.h"
#include "app/hiddentextbox.h"
#include "app/main_window.h"
#include "platform/qt/webenginebrowser.h"
#include "platform/qt/webengineenvironment.h"
#include "tests/support/fakemessagebox.h"
#include "tests/support/messageboxcloser.h"
#include "tests/support/realinput.h"
#include "tests/support/testfiles.h"
#include "tests/support/testwindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace qqf::test;

namespace {

// Turns a menu into "objectName=text" strings, so that one comparison covers order, names and
// captions. A separator gets "-" for its text, as in "mnu_line1=-".
QStringList menuItems(const QMenu *menu)
{
    QStringList items;
    for (const QAction *action : menu->actions())
        items.append(action->objectName() + u'='
                     + (action->isSeparator() ? u"-"_s : action->text()));
    return items;
}

// Searches all levels below the window by object name, so an action is found whichever menu holds
// it.
QAction *item(QWidget *window, const char *name)
{
    return window->findChild<QAction *>(QLatin1StringView(name));
}

} // namespace

class TestForm1 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void startsAsDesigned();
    void layoutFollowsTheWindow_data();
    void layoutFollowsTheWindow();
    void menus();
    void menuCommands();
    void aboutOnceAtMost();
    void aboutTexts();
    void hiddenBoxesHoldAnyLength();
    void aboutKeys_data();
    void aboutKeys();
    void closingTheWindowClosesAbout();
    void heightUnderWindowManager();
    void messagesGoToTheBoxHandedIn();
    void failedOpensSayWhy_data();
    void failedOpensSayWhy();
    void cleanupTestCase();

private:
    // Owns the form that m_form points to; m_form is valid only from init to cleanup.
    std::unique_ptr<TestWindow> m_window;
    qqf::Form1 *m_form = nullptr;
    // Started when a test first needs it, ended with the last test.
    std::unique_ptr<qqf::test::RealInput> m_input;
};

void TestForm1::init()
{
    // A blank page needs no server and has nobody logged in, which the tests of the disabled menu
    // command and of step one's message count on.
    m_window = std::make_unique<TestWindow>(u"about:blank"_s);
    m_form = &m_window->form();
}

void TestForm1::cleanup()
{
    m_form = nullptr;
    m_window.reset();
    // An About window has no owner, so it doesn't go with the form. Left alive, it would be
    // counted among the top-level widgets of the next test.
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        delete window;
}

void TestForm1::startsAsDesigned()
{
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    QCOMPARE(m_form->windowTitle(), u"苇航QQ好友提取器"_s);
    const int screenHeight = m_form->screen()->geometry().height();
    // The height with the frame is what counts: on a screen 1080 pixels high it has to be 0.85 *
    // 1080 = 918.
    QCOMPARE(m_form->frameGeometry().height(), qRound(0.85 * screenHeight));
    QCOMPARE(m_form->width(), 1029);

    auto *command4 = m_form->findChild<QPushButton *>(u"Command4"_s);
    auto *command6 = m_form->findChild<QPushButton *>(u"Command6"_s);
    QCOMPARE(command4->text(), u"第一步：调出好友"_s);
    QCOMPARE(command6->text(), u"第二步：提取好友"_s);
    QCOMPARE(command4->geometry(), QRect(352, 24, 113, 25));
    QCOMPARE(command6->geometry(), QRect(552, 24, 113, 25));
    for (const char *name : { "Image1", "Image2" }) {
        auto *picture = m_form->findChild<QLabel *>(QLatin1StringView(name));
        // Both pictures have the same place, so if both were shown one would cover the other.
        QCOMPARE(picture->geometry(), QRect(256, 24, 24, 24));
        // isHidden() asks about the widget itself; isVisible() would also be false just because a
        // parent isn't shown.
        QVERIFY(picture->isHidden());
        QVERIFY(picture->toolTip().isEmpty());
    }
    for (const char *name : { "Text1", "Text5", "Text6" }) {
        auto *box = m_form->findChild<qqf::HiddenTextBox *>(QLatin1StringView(name));
        QVERIFY(box->isHidden());
        QVERIFY(box->text().isEmpty());
    }
    QCOMPARE(m_form->statusText(), QString());
    QCOMPARE(m_form->progressValue(), 0.0f);
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form));
    // The focus can be on the browser or on a widget inside it, and it may arrive after the
    // activation, so either is accepted and the check is repeated.
    QTRY_VERIFY(m_form->browser()->isAncestorOf(QApplication::focusWidget())
                || m_form->browser() == QApplication::focusWidget());
    // Tab order among the controls that take focus: browser, Command4, Command6.
    QStringList order;
    QWidget *widget = m_form->browser();
    // The focus chain is a ring: the walk starts at the browser and ends when it comes round to it
    // again, so the condition can be tested only after the first step.
    do {
        // Hidden widgets and those that refuse Tab are in the chain too, but the Tab key passes
        // over them.
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisible()) {
            if (widget == command4 || widget == command6)
                order.append(widget->objectName());
            else if (widget == m_form->browser() || m_form->browser()->isAncestorOf(widget))
                order.append(u"WebBrowser1"_s);
        }
        widget = widget->nextInFocusChain();
    } while (widget != m_form->browser());
    // The browser and the widgets inside it are all entered as "WebBrowser1"; one entry, the
    // first, is kept.
    order.removeDuplicates();
    QCOMPARE(order, (QStringList { u"WebBrowser1"_s, u"Command4"_s, u"Command6"_s }));

    // The friend-list folder was made beside the program.
    QCOMPARE(m_form->friendsFolder(), QDir(m_window->folder()).filePath(u"QQ好友"_s));
    QVERIFY(QFileInfo(m_form->friendsFolder()).isDir());
}

void TestForm1::layoutFollowsTheWindow_data()
{
    QTest::addColumn<int>("height");
    QTest::newRow("low window") << 400;
    QTest::newRow("tall window") << 980;
}

void TestForm1::layoutFollowsTheWindow()
{
    QFETCH(int, height);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    m_form->resize(1029, height);
    // The window system may apply the new size later. The rectangles below are read once, so they
    // must not be taken before it has.
    QTRY_COMPARE(m_form->height(), height);

    QWidget *browser = m_form->browser();
    const QStatusBar *status = m_form->statusBar();
    auto *progress = m_form->findChild<QProgressBar *>(u"ProgressBar1"_s);
    // Each widget's position is relative to its own parent; mapped to the form, the three
    // rectangles can be compared.
    const QRect inBrowser(browser->mapTo(m_form, QPoint(0, 0)), browser->size());
    const QRect inStatus(status->mapTo(m_form, QPoint(0, 0)), status->size());
    const QRect inProgress(progress->mapTo(m_form, QPoint(0, 0)), progress->size());

    // The browser starts 72 pixels below the menu bar and reaches the status bar.
    QCOMPARE(inBrowser.top(), m_form->menuBar()->height() + 72);
    QCOMPARE(inBrowser.left(), 0);
    QCOMPARE(inBrowser.width(), m_form->width());
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: a browser 300 pixels
    // high starting at 94 has its bottom at 393, and the status bar has to start at 394.
    QCOMPARE(inBrowser.bottom() + 1, inStatus.top());
    QCOMPARE(inStatus.bottom() + 1, m_form->height());
    // The progress bar lies on the status bar right of panel 1, to the edge.
    QVERIFY(inProgress.top() >= inStatus.top());
    QVERIFY(inProgress.bottom() <= inStatus.bottom());
    QVERIFY(inProgress.left() >= 96);
    // right() is the last column inside as well. In a form 1029 pixels wide the last column is
    // 1028, so the bar has to reach at least column 1024.
    QVERIFY(m_form->width() - 1 - inProgress.right() <= 4);
}

void TestForm1::menus()
{
    const QMenu *file = m_form->findChild<QMenu *>(u"Mnu_wenjian"_s);
    const QMenu *help = m_form->findChild<QMenu *>(u"mnu_help"_s);
    QCOMPARE(file->title(), u"文件"_s);
    QCOMPARE(help->title(), u"帮助"_s);
    QCOMPARE(m_form->menuBar()->actions(),
             (QList<QAction *> { file->menuAction(), help->menuAction() }));
    QCOMPARE(menuItems(file),
             (QStringList { u"mnu_open=打开提取的好友"_s, u"mnu_allgroups=提取全部分组"_s,
                            u"mnu_carddav=通过 CardDAV 导出通讯录…"_s, u"mnu_format=保存格式"_s,
                            u"mnu_line1=-"_s, u"mnu_quit=退出"_s }));
    QCOMPARE(
            menuItems(help),
            (QStringList { u"mnu_helpcontent=帮助内容"_s, u"mnu_line3=-"_s, u"mnu_aboutQQ=QQ相关"_s,
                           u"mnu_website=官方网站"_s, u"mnu_line2=-"_s, u"mnu_about=关于"_s }));
    // All groups need a logged-in session, and have a shortcut.
    const QAction *allGroups = item(m_form, "mnu_allgroups");
    QVERIFY(!allGroups->isEnabled());
    QCOMPARE(allGroups->shortcut(), QKeySequence(u"Ctrl+Shift+E"_s));
    for (const QAction *action : file->actions() + help->actions()) {
        if (action == allGroups)
            continue;
        QVERIFY(action->isEnabled());
        QVERIFY(!action->isCheckable());
        QVERIFY(action->shortcut().isEmpty());
    }
}

void TestForm1::menuCommands()
{
    // Triggered from code: these commands touch neither the focus nor the page;
    // menus opened by real clicks, and About chosen in them, are in tests/e2e.
    QVERIFY(qqf::test::writeFile(QDir(m_window->folder()).filePath(u"readme.txt"_s), "帮助"));
    item(m_form, "mnu_open")->trigger();
    item(m_form, "mnu_helpcontent")->trigger();
    item(m_form, "mnu_aboutQQ")->trigger();
    item(m_form, "mnu_website")->trigger();
    item(m_form, "mnu_quit")->trigger();
    const QString folder = QDir::toNativeSeparators(QDir(m_window->folder()).filePath(u"QQ好友"_s));
    const QString help =
            QDir::toNativeSeparators(QDir(m_window->folder()).filePath(u"readme.txt"_s));
    QCOMPARE(m_window->log.lines,
             (QStringList { u"folder "_s + folder, u"text "_s + help,
                            u"web https://soft.weihang.example/tencent"_s,
                            u"web https://www.weihang.example/"_s, u"quit"_s }));
}

void TestForm1::aboutOnceAtMost()
{
    item(m_form, "mnu_about")->trigger();
    qqf::frmAbout *first = m_form->aboutWindow();
    QVERIFY(first);
    QVERIFY(QTest::qWaitForWindowExposed(first));
    item(m_form, "mnu_about")->trigger();
    QCOMPARE(m_form->aboutWindow(), first);
    QCOMPARE(m_form->findChildren<qqf::frmAbout *>().size() + 0, 0); // no owner window
    // Having no owner, About can't be counted among the form's children; it is looked for among
    // the application's top-level widgets, where the cast gives null for any other kind of window.
    int abouts = 0;
    for (QWidget *window : QApplication::topLevelWidgets())
        abouts += qobject_cast<qqf::frmAbout *>(window) != nullptr;
    QCOMPARE(abouts, 1);
    // The main window stays usable while it is open.
    QVERIFY(!first->isModal());
}

void TestForm1::aboutTexts()
{
    // The second round shows that About can be opened again, complete, after the first one was
    // closed and destroyed.
    for (int opening = 0; opening < 2; ++opening) {
        item(m_form, "mnu_about")->trigger();
        // Becomes null by itself when the window is destroyed, which the end of the loop waits
        // for.
        QPointer<qqf::frmAbout> about = m_form->aboutWindow();
        QVERIFY(QTest::qWaitForWindowExposed(about.data()));
        QCOMPARE(about->windowTitle(), u"关于 苇航QQ好友提取器"_s);
        QCOMPARE(about->findChild<QLabel *>(u"lblVersion"_s)->text(), u"版本： 2.8.0"_s);
        QCOMPARE(about->findChild<QLabel *>(u"lblTitle"_s)->text(), u"名称： 苇航QQ好友提取器"_s);
        QCOMPARE(
                about->findChild<QLabel *>(u"lblDescription"_s)->text(),
                u"简介：本软件是提取你的QQ好友的好工具。傻瓜式操作，简单易用。提取结果包括昵称和QQ邮箱。"_s);
        QCOMPARE(about->findChild<QLabel *>(u"Label2"_s)->text(), u"网站："_s);
        QCOMPARE(about->findChild<QLabel *>(u"Label1"_s)->text(), u"www.weihang.example"_s);
        QCOMPARE(about->findChild<QPushButton *>(u"cmdSysInfo"_s)->text(), u"系统信息(&S)..."_s);
        // The engine the mail session runs in, with its Chromium version,
        // whole within the window; Qt WebEngine's version in its tooltip.
        const QLabel *engineLabel = about->findChild<QLabel *>(u"lblEngine"_s);
        const QString engine = engineLabel->text();
        QCOMPARE(engine,
                 u"浏览器内核：Chromium "_s + QLatin1StringView(qWebEngineChromiumVersion()));
        // The comparison above takes its version from the library, so it would also pass with an
        // empty or odd one; this asks for four numbers at the end of the text.
        QVERIFY2(engine.contains(QRegularExpression(u"Chromium \\d+\\.\\d+\\.\\d+\\.\\d+$"_s)),
                 qPrintable(engine));
        // The text is no wider than its label and the label ends inside the window, so nothing is
        // cut off. A failure prints the text's width.
        QVERIFY2(engineLabel->fontMetrics().horizontalAdvance(engine) <= engineLabel->width()
                         && engineLabel->geometry().right() < about->width(),
                 qPrintable(QString::number(engineLabel->fontMetrics().horizontalAdvance(engine))));
        QCOMPARE(engineLabel->toolTip(),
                 engine + u" (Qt WebEngine "_s + QLatin1StringView(qWebEngineVersion()) + u')');
        QVERIFY(!about->findChild<QLabel *>(u"Image1"_s)->pixmap().isNull());
        QCOMPARE(about->size(), QSize(389, 237));
        QVERIFY(QTest::qWaitForWindowActive(about.data()));
        QTRY_VERIFY(about->findChild<QPushButton *>(u"cmdOK"_s)->hasFocus());

        // A click on the address opens it with the scheme in front.
        // Synthetic clicks: neither the label nor the button depends on focus or
        // activation; real clicks on the About window are in tests/e2e.
        QLabel *address = about->findChild<QLabel *>(u"Label1"_s);
        QTest::mouseClick(address, Qt::LeftButton);
        // Only the last line is compared, because in the second round the log still holds the line
        // from the first.
        QCOMPARE(m_window->log.lines.last(), u"web http://www.weihang.example"_s);

        QTest::mouseClick(about->findChild<QPushButton *>(u"cmdOK"_s), Qt::LeftButton);
        // The window may be deleted only once events are handled again, so its end is waited for.
        QTRY_VERIFY(about.isNull());
    }
}

void TestForm1::hiddenBoxesHoldAnyLength()
{
    // Far past the 32,767 characters an edit control keeps, with the
    // characters an edit or text document would change.
    QString text = u"QQ网友(\u00a0\t\r\n"_s;
    // size() counts UTF-16 units. The text begins with 9 and grows by 12 a round, so it ends at
    // 100005 after 8333 rounds.
    while (text.size() < 100000)
        text += u"长标题 heading\u00a0"_s;
    for (const char *name : { "Text1", "Text5", "Text6" }) {
        auto *box = m_form->findChild<qqf::HiddenTextBox *>(QLatin1StringView(name));
        QVERIFY(box);
        static_cast<qqf::TextBox *>(box)->setText(text);
        QCOMPARE(static_cast<qqf::TextBox *>(box)->text(), text);
    }
}

void TestForm1::aboutKeys_data()
{
    // Names in the form the real input takes: X11 key names, with a modifier joined by "+".
    QTest::addColumn<QStringList>("keys");
    // In each row exactly one of the two outcomes is expected, so a key that did both, or neither,
    // fails.
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("startsSysInfo");

    QTest::newRow("Enter on 确定") << QStringList { u"Return"_s } << true << false;
    QTest::newRow("Esc") << QStringList { u"Escape"_s } << true << false;
    QTest::newRow("Enter on 系统信息") << QStringList { u"Tab"_s, u"Return"_s } << false << true;
    QTest::newRow("Enter on the number pad on 系统信息")
            << QStringList { u"Tab"_s, u"KP_Enter"_s } << false << true;
    QTest::newRow("Space on 系统信息") << QStringList { u"Tab"_s, u"space"_s } << false << true;
    // The first Tab leaves 确定 for 系统信息 and the second comes back, so Enter closes the window
    // again.
    QTest::newRow("Tab round to 确定, Enter")
            << QStringList { u"Tab"_s, u"Tab"_s, u"Return"_s } << true << false;
    QTest::newRow("Alt+S") << QStringList { u"alt+s"_s } << false << true;
}

void TestForm1::aboutKeys()
{
    QFETCH(QStringList, keys);
    QFETCH(bool, closes);
    QFETCH(bool, startsSysInfo);

    if (!m_input)
        m_input = std::make_unique<qqf::test::RealInput>();
    qqf::test::RealInput &input = *m_input;
    // Reports why real input can't be used, instead of failing later as a key that did nothing.
    QVERIFY2(input.problem().isEmpty(), qPrintable(input.problem()));
    // Without a registry that names the tool, the launcher says it is not
    // there; the box is read and closed here.
    MessageBoxCloser closer;

    item(m_form, "mnu_about")->trigger();
    QPointer<qqf::frmAbout> about = m_form->aboutWindow();
    QVERIFY(QTest::qWaitForWindowExposed(about.data()));
    // Real keys go to whichever window is active, and the Tab presses in the rows are counted from
    // 确定. Both the activation and the focus have to be there before the first key is sent.
    QVERIFY(input.activate(about));
    auto *ok = about->findChild<QPushButton *>(u"cmdOK"_s);
    QTRY_VERIFY(ok->hasFocus());
    for (const QString &key : std::as_const(keys))
        QVERIFY(input.key(key));

    // The launcher asks the desktop about the tool's file or says it is not
    // available; either way it ran.
    const auto sysInfoRan = [&] {
        return closer.closed() > 0
                || std::any_of(m_window->log.lines.cbegin(), m_window->log.lines.cend(),
                               [](const QString &line) {
                                   // "probe" is the desktop being asked about a file, "start" a
                                   // command line being run.
                                   return line.startsWith(u"probe "_s)
                                           || line.startsWith(u"start "_s);
                               });
    };
    if (closes) {
        QTRY_VERIFY(about.isNull());
    } else {
        // Waiting for the launcher first proves that the key arrived; only then does a window that
        // is still open mean something.
        QTRY_VERIFY(sysInfoRan());
        // Keys that reach nothing more are handled by now.
        QTest::qWait(200);
        QVERIFY(!about.isNull());
        QVERIFY(about->isVisible());
    }
    // Also checked after a closing key, which must not have run the launcher on its way.
    QCOMPARE(sysInfoRan(), startsSysInfo);
    // Still open in the rows that don't close it; null in the others.
    if (about)
        about->close();
}

// Under a window manager the frame is known only after the window is shown;
// the outer height still comes to 0.85 of the screen's.
void TestForm1::heightUnderWindowManager()
{
    if (!m_input)
        m_input = std::make_unique<qqf::test::RealInput>();
    QVERIFY2(m_input->problem().isEmpty(), qPrintable(m_input->problem()));
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    // Until the window manager adds its frame, the outer and inner heights are equal. Without this
    // wait the next check could pass on a window that has no frame yet.
    QTRY_VERIFY(m_form->frameGeometry().height() > m_form->geometry().height());
    const int screenHeight = m_form->screen()->geometry().height();
    // Repeated, because the height can be corrected only after the frame's size is known.
    QTRY_COMPARE(m_form->frameGeometry().height(), qRound(0.85 * screenHeight));
    QCOMPARE(m_form->width(), 1029);
}

void TestForm1::closingTheWindowClosesAbout()
{
    m_form->show();
    item(m_form, "mnu_about")->trigger();
    QPointer<qqf::frmAbout> about = m_form->aboutWindow();
    QVERIFY(QTest::qWaitForWindowExposed(about.data()));
    QVERIFY(m_form->close());
    // About has no owner that would take it along, so closing the form has to end it expressly.
    QTRY_VERIFY(about.isNull());
}

void TestForm1::messagesGoToTheBoxHandedIn()
{
    // Declared in this order because C++ destroys in reverse: the window goes first, then the box
    // it was given, then the log that the box writes to.
    Log messages;
    FakeMessageBox box(messages);
    // A second window beside the one from init, which was given no box.
    TestWindow window(u"about:blank"_s, &box);
    // A box of the window's own would be closed here, and counted.
    MessageBoxCloser ownBoxes;
    // Nothing is logged in on a blank page: step one says so, in the box given.
    window.form().findChild<QPushButton *>(u"Command4"_s)->click();
    // FakeMessageBox writes the title between the brackets and the text after them. Comparing the
    // whole list also shows that there was just one message.
    QCOMPARE(
            messages.lines,
            QStringList {
                    u"message [] 本软件通过登录QQ邮箱提取你的好友。你还没有登录，请登录后再点击此按钮！"
                    u"在本窗口点击“快速登录”，或填写QQ号码和密码登录。"_s });
    QCOMPARE(ownBoxes.closed(), 0);
}

void TestForm1::failedOpensSayWhy_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("helpFileThere");
    QTest::addColumn<QString>("message"); // %1 stands for the program's folder

    QTest::newRow("打开提取的好友") << u"mnu_open"_s << true
                                    << u"无法打开文件夹 %1/QQ好友：系统没有能打开文件夹的程序。"
                                       "请安装 xdg-utils（提供 xdg-open）和一个文件管理器。"_s;
    QTest::newRow("帮助内容") << u"mnu_helpcontent"_s << true
                              << u"无法打开帮助文字 %1/readme.txt：系统没有能打开文本文件的程序。"
                                 "请安装 xdg-utils（提供 xdg-open）和一个文本编辑器。"_s;
    QTest::newRow("帮助内容 without the help file")
            << u"mnu_helpcontent"_s << false << u"无法打开帮助文字：找不到文件 %1/readme.txt。"_s;
    QTest::newRow("QQ相关")
            << u"mnu_aboutQQ"_s << true
            << u"无法打开网页 https://soft.weihang.example/tencent：系统没有能打开网页的浏览器。"
               "请安装 xdg-utils（提供 xdg-open）和一个网页浏览器。"_s;
    QTest::newRow("官方网站")
            << u"mnu_website"_s << true
            << u"无法打开网页 https://www.weihang.example/：系统没有能打开网页的浏览器。"
               "请安装 xdg-utils（提供 xdg-open）和一个网页浏览器。"_s;
}

// A desktop that cannot open anything (no xdg-open): each menu item says so.
void TestForm1::failedOpensSayWhy()
{
    QFETCH(QString, item);
    QFETCH(bool, helpFileThere);
    QFETCH(QString, message);

    Log messages;
    FakeMessageBox box(messages);
    Log asked;
    FakeDesktop desktop(asked);
    desktop.opensSucceed = false;
    TestWindow window(u"about:blank"_s, &box, &desktop);
    if (helpFileThere)
        QVERIFY(qqf::test::writeFile(QDir(window.folder()).filePath(u"readme.txt"_s), "帮助"));
    ::item(&window.form(), item.toLatin1().constData())->trigger();
    QCOMPARE(messages.lines,
             QStringList { u"message [] "_s
                           + message.arg(QDir::toNativeSeparators(window.folder())) });
}

void TestForm1::cleanupTestCase()
{
    // Does nothing when no test that ran needed real input.
    m_input.reset();
}

int main(int argc, char *argv[])
{
    qqf::PrepareWebEngineEnvironment();
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    TestForm1 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_form1.moc"
