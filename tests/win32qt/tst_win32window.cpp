// The window program as the Windows build without a web view makes it: the
// place of the page says so, and the rest of the window works on the real
// Win32 calls (under Wine in the test command).
#include "about/aboutwindow.h"
#include "app/main_window.h"
#include "platform/ansicodec.h"
#include "platform/appfolders.h"
#include "platform/win32qt/noviewbrowser_win32.h"
#include "tests/support/testwindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <windows.h>

using namespace Qt::Literals::StringLiterals;
using namespace qqf::test;

namespace {

QAction *item(QWidget *window, const char *name)
{
    return window->findChild<QAction *>(QLatin1StringView(name));
}

const QString MsInfoKey = u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"_s;

} // namespace

class TestWin32Window : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void pageSaysThereIsNoWebView();
    void menus();
    void openFriendsFolderBesideTheProgram();
    void aboutAndSystemInformation();
    void roundedRegion();
    void ansiCodePage();

private:
    std::unique_ptr<TestWindow> m_window;
    qqf::Form1 *m_form = nullptr;
};

void TestWin32Window::init()
{
    m_window = std::make_unique<TestWindow>(u"https://mail.qq.com/"_s);
    QVERIFY(m_window->isValid());
    m_form = &m_window->form();
}

void TestWin32Window::cleanup()
{
    m_form = nullptr;
    m_window.reset();
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        delete window;
}

void TestWin32Window::pageSaysThereIsNoWebView()
{
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    qqf::NoViewBrowser *browser = m_form->browser();
    QVERIFY(browser->isVisible());
    // The window asked for the mail service; nothing was loaded.
    QCOMPARE(browser->requestedAddress(), u"https://mail.qq.com/"_s);
    QCOMPARE(browser->locationUrl(), QString());
    const auto *notice = browser->findChild<QLabel *>(u"noViewNotice"_s);
    QVERIFY(notice);
    QVERIFY(notice->isVisible());
    QVERIFY(notice->text().startsWith(u"此版本的程序没有网页视图"_s));
    QVERIFY(notice->text().contains(u"Visual Studio 2022"_s));
    QVERIFY(notice->text().contains(u"docs/windows-build.md"_s));
    // The notice fills the place of the page, not a corner of it.
    QVERIFY(browser->height() > m_form->height() / 2);
    QCOMPARE(browser->readList({}).rows.size(), 0);
    QCOMPARE(browser->readGroupPanel().size(), 0);
}

void TestWin32Window::menus()
{
    const QMenu *file = m_form->findChild<QMenu *>(u"Mnu_wenjian"_s);
    const QMenu *help = m_form->findChild<QMenu *>(u"mnu_help"_s);
    QVERIFY(file && help);
    QCOMPARE(file->title(), u"文件"_s);
    QCOMPARE(help->title(), u"帮助"_s);
    QCOMPARE(item(m_form, "mnu_open")->text(), u"打开提取的好友"_s);
    QCOMPARE(item(m_form, "mnu_quit")->text(), u"退出"_s);
    QCOMPARE(item(m_form, "mnu_helpcontent")->text(), u"帮助内容"_s);
    QCOMPARE(item(m_form, "mnu_about")->text(), u"关于"_s);
    // No session: the command for all groups waits for one.
    QVERIFY(!item(m_form, "mnu_allgroups")->isEnabled());
}

// The friends' folder and the help lie beside the program, named with
// Windows' separators.
void TestWin32Window::openFriendsFolderBesideTheProgram()
{
    const QString folder = QDir::toNativeSeparators(QDir(m_window->folder()).filePath(u"QQ好友"_s));
    const QString help =
            QDir::toNativeSeparators(QDir(m_window->folder()).filePath(u"readme.txt"_s));
    // The help opens only where its file is (else a message box says so).
    QFile readme(help);
    QVERIFY(readme.open(QIODevice::WriteOnly));
    readme.close();
    item(m_form, "mnu_open")->trigger();
    item(m_form, "mnu_helpcontent")->trigger();
    QVERIFY(folder.contains(u'\\'));
    QCOMPARE(m_window->log.lines, (QStringList { u"folder "_s + folder, u"text "_s + help }));
    QVERIFY(QFileInfo(folder).isDir());

    // The program's own folder is the one its executable lies in.
    const qqf::SystemAppFolders system;
    QCOMPARE(QDir::toNativeSeparators(system.applicationFolder()),
             QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
}

// About, and its button that starts the system information tool named in the
// registry (Wine's own here).
void TestWin32Window::aboutAndSystemInformation()
{
    const QString tool = u"C:\\qqfriends-test\\msinfo32.exe"_s;
    {
        QSettings key(MsInfoKey, QSettings::NativeFormat);
        key.setValue(u"PATH"_s, tool);
        key.sync();
        QCOMPARE(key.status(), QSettings::NoError);
    }
    const auto removeKey =
            qScopeGuard([] { QSettings(MsInfoKey, QSettings::NativeFormat).clear(); });

    item(m_form, "mnu_about")->trigger();
    qqf::frmAbout *about = m_form->aboutWindow();
    QVERIFY(about);
    QVERIFY(QTest::qWaitForWindowExposed(about));
    QCOMPARE(about->windowTitle(), u"关于 苇航QQ好友提取器"_s);
    QCOMPARE(about->findChild<QLabel *>(u"lblVersion"_s)->text(), u"版本： 2.8.0"_s);
    QCOMPARE(about->findChild<QLabel *>(u"lblEngine"_s)->text(),
             u"浏览器内核：无（此版本没有网页视图）"_s);
    auto *sysInfo = about->findChild<QPushButton *>(u"cmdSysInfo"_s);
    QCOMPARE(sysInfo->text(), u"系统信息(&S)..."_s);
    m_window->log.lines.clear();
    sysInfo->click();
    QCOMPARE(m_window->log.lines, QStringList { u"start "_s + tool });
}

void TestWin32Window::roundedRegion()
{
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    const auto window = reinterpret_cast<HWND>(m_form->winId());
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    const auto freeRegion = qScopeGuard([region] { DeleteObject(region); });
    QTRY_VERIFY(GetWindowRgn(window, region) == COMPLEXREGION);
    RECT box {};
    GetRgnBox(region, &box);
    RECT outer {};
    GetWindowRect(window, &outer);
    QCOMPARE(box.right - box.left, outer.right - outer.left);
    QCOMPARE(box.bottom - box.top, outer.bottom - outer.top);
    // The corner itself is cut off, a point a little inside it is not.
    QVERIFY(!PtInRegion(region, 0, 0));
    QVERIFY(PtInRegion(region, 8, 8));
}

// Files of the friends and pages are read and written in the system's ANSI
// code page: 936 in the test command's Chinese Wine, with the characters
// outside GBK kept as GB 18030 (54936) writes them.
void TestWin32Window::ansiCodePage()
{
    QCOMPARE(GetACP(), 936u);
    const QString names = u"张三 李四"_s;
    const QByteArray bytes = qqf::SystemAnsiCodec().encode(names);
    QCOMPARE(bytes, QByteArray("\xD5\xC5\xC8\xFD \xC0\xEE\xCB\xC4"));
    QCOMPARE(qqf::SystemAnsiCodec().decode(bytes), names);
    // 𠀀 (U+20000) has no GBK code; GB 18030 gives it four bytes.
    const QString outside = QString::fromUcs4(U"\U00020000");
    QCOMPARE(qqf::SystemAnsiCodec().encode(outside), QByteArray("\x95\x32\x82\x36"));
}

QTEST_MAIN(TestWin32Window)
#include "tst_win32window.moc"
