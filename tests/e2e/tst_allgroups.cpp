// "文件" → "提取全部分组" from end to end: Form1 with the stand-in mail service,
// worked with real input on a display of the test's own (Xvfb, openbox,
// xdotool), as tst_endtoend works it. Log in through the form, open the
// address book by a click, start the walk by clicks on the menu (and once by
// Ctrl+Shift+E), read the summary and close it, and check the files: on the
// first generation's pages each group's text file, on the 2018 layout the one
// workbook (read back with openpyxl), a group whose list never comes, and
// Cancel in the progress dialog after the second group; then the new version,
// whose groups are opened by clicks. The functions run in order on one window
// and one stand-in.
#include "app/main_window.h"
#include "platform/qt/webenginebrowser.h"
#include "platform/qt/webengineenvironment.h"
#include "tests/e2e/expectedfile.h"
#include "tests/e2e/openpyxlworkbook.h"
#include "tests/e2e/pagedriver.h"
#include "tests/e2e/screenshots.h"
#include "tests/mailstub/framed2018pages.h"
#include "tests/mailstub/mailstub.h"
#include "tests/support/eventwait.h"
#include "tests/support/messageboxcloser.h"
#include "tests/support/quietdesktop.h"
#include "tests/support/realinput.h"
#include "tests/support/standinhosts.h"
#include "tests/support/testfiles.h"
#include "tests/support/testwindow.h"
#include "tests/support/virtualdesktop.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using qqf::test::MailStub;
using qqf::test::PageDriver;
using qqf::test::readAll;
using qqf::test::readWorkbook;
using qqf::test::RealInput;
using qqf::test::Screenshots;
using qqf::test::Sheet;
using CloseBy = qqf::test::MessageBoxCloser::CloseBy;

namespace {

constexpr int TimeoutMs = PageDriver::TimeoutMs;

// What a group's sheet must hold, from the stand-in's data alone: the header,
// then a row a friend whose address is a QQ number's, with the name as the
// 2018 list shows it ("(无姓名)" is no name) and the address without its
// " (N)".
Sheet expectedSheet(const QString &name, const qqf::test::StubGroup &group)
{
    Sheet sheet { name, { { u"昵称"_s, u"QQ号码"_s, u"邮箱"_s } } };
    for (const qqf::test::ShownRow &row :
         qqf::test::shownRows(group, qqf::test::Generation::Framed2018)) {
        QString address = row.address;
        address = address.first(address.indexOf(u'@') + 7);
        const QString number = address.chopped(7);
        if (!address.endsWith(u"@qq.com"_s) || number.isEmpty()
            || !std::all_of(number.cbegin(), number.cend(), [](QChar c) { return c.isDigit(); }))
            continue;
        sheet.rows.append({ row.name == u"(无姓名)"_s ? QString() : row.name, number, address });
    }
    return sheet;
}

} // namespace

class TstAllGroups : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void menuWaitsForTheLogin();
    void everyGroupOfTheFirstGeneration();
    void byTheKeyboardShortcut();
    void oneWorkbookOnThe2018Layout();
    void groupThatNeverLoads();
    void cancelAfterTheSecondGroup();
    void singlePageVersion();
    void closingWaitsForTheGroupBeingRead();

private:
    QString friendsFolder() const { return QDir(m_window->folder()).filePath(u"QQ好友"_s); }
    QStringList folderEntries() const
    {
        return QDir(friendsFolder())
                .entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                           QDir::Name);
    }
    void clearFolder();
    void logIn();
    // The address book by a click on the navigation's "通讯录".
    void openAddressBook(const QString &frameId);
    // Clicks 文件, then the item; the menu's item must be enabled.
    void clickMenuItem(const QString &objectName);
    // Runs `input`, then closes the one message box that comes with Enter;
    // its title and text ("<...>" when not one box came).
    std::pair<QString, QString> messageAfter(const std::function<void()> &input,
                                             const QString &screenshot = {});
    // The same for the summary: its text, which must come under its title.
    QString summaryAfter(const std::function<void()> &input, const QString &screenshot = {});
    // 文件 → 保存格式 → the item, by clicks; with a name, a picture of the
    // open menus for the README.
    void chooseFormat(const QString &objectName, const QString &screenshot = {});
    QString summaryHead(qsizetype groups, qsizetype files) const;

    MailStub m_stub;
    qqf::test::QuietDesktop m_desktop;
    std::unique_ptr<qqf::test::TestWindow> m_window;
    qqf::Form1 *m_form = nullptr;
    std::unique_ptr<PageDriver> m_page;
    Screenshots m_shots;
    QAction *m_allGroups = nullptr;
    bool m_boxLeftOpen = false;
};

void TstAllGroups::initTestCase()
{
    QVERIFY(m_stub.start());
    m_window = std::make_unique<qqf::test::TestWindow>(m_stub.baseUrl(), nullptr, &m_desktop);
    QVERIFY(m_window->isValid());
    m_form = &m_window->form();
    m_page = std::make_unique<PageDriver>(m_form->browser());
    m_allGroups = m_form->findChild<QAction *>(u"mnu_allgroups"_s);
    QVERIFY(m_allGroups);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    QVERIFY(QTest::qWaitForWindowActive(m_form));
    QTRY_COMPARE_WITH_TIMEOUT(RealInput::windowOrigin(m_form), m_form->mapToGlobal(QPoint(0, 0)),
                              TimeoutMs);
}

void TstAllGroups::cleanupTestCase()
{
    m_page.reset();
    m_form = nullptr;
    m_window.reset();
    m_stub.stop();
    QVERIFY2(!m_boxLeftOpen, "a message box was not closed by the test's input");
}

void TstAllGroups::clearFolder()
{
    for (const QString &name : folderEntries())
        QVERIFY(QFile::remove(QDir(friendsFolder()).filePath(name)));
}

void TstAllGroups::logIn()
{
    QVERIFY(m_page->waitForElement({}, u"uin"_s));
    QVERIFY(m_page->click({}, u"uin"_s));
    QTRY_COMPARE_WITH_TIMEOUT(m_page->evaluate(u"document.activeElement.id"_s).toString(), u"uin"_s,
                              TimeoutMs);
    m_page->type(u"10086"_s);
    QVERIFY(m_page->click({}, u"pwd"_s));
    QTRY_COMPARE_WITH_TIMEOUT(m_page->evaluate(u"document.activeElement.id"_s).toString(), u"pwd"_s,
                              TimeoutMs);
    m_page->type(u"pw"_s);
    QVERIFY(m_page->click({}, u"login"_s));
    QTRY_VERIFY_WITH_TIMEOUT(!m_stub.sessionId().isEmpty(), TimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_form->sessionId(), m_stub.sessionId(), TimeoutMs);
}

void TstAllGroups::openAddressBook(const QString &frameId)
{
    const QString sid = m_stub.sessionId();
    const QString book = m_stub.generation() == qqf::test::Generation::Original
            ? m_stub.url(u"/cgi-bin/contact_list?sid="_s + sid).toString()
            : m_stub.url(qqf::test::framed2018::addressBookAddress(sid)).toString();
    QVERIFY(m_page->waitForElement(frameId, u"contacts"_s));
    // Away first: the page shown may be the address book already.
    QVERIFY(m_page->click(frameId, u"inbox"_s));
    QTRY_VERIFY_WITH_TIMEOUT(m_page->location(u"mainFrame"_s).contains(u"today"_s), TimeoutMs);
    QVERIFY(m_page->click(frameId, u"contacts"_s));
    QTRY_COMPARE_WITH_TIMEOUT(m_page->location(u"mainFrame"_s), book, TimeoutMs);
    QVERIFY(m_page->waitForElement(u"mainFrame"_s, u"group1001"_s));
}

void TstAllGroups::clickMenuItem(const QString &objectName)
{
    QMenu *file = m_form->findChild<QMenu *>(u"Mnu_wenjian"_s);
    QAction *item = m_form->findChild<QAction *>(objectName);
    QVERIFY(file && item);
    QMenuBar *bar = m_form->menuBar();
    QTRY_VERIFY_WITH_TIMEOUT(bar->isEnabled(), TimeoutMs);
    RealInput::click(RealInput::onScreen(bar, bar->actionGeometry(file->menuAction()).center()));
    QTRY_VERIFY_WITH_TIMEOUT(file->isVisible(), TimeoutMs);
    QVERIFY(item->isEnabled());
    RealInput::click(RealInput::onScreen(file, file->actionGeometry(item).center()));
    QTRY_VERIFY_WITH_TIMEOUT(!file->isVisible(), TimeoutMs);
}

std::pair<QString, QString> TstAllGroups::messageAfter(const std::function<void()> &input,
                                                       const QString &screenshot)
{
    QString title;
    qqf::test::MessageBoxCloser closer(
            CloseBy::EnterKey,
            [&](QMessageBox &box) {
                title = box.windowTitle();
                if (!screenshot.isEmpty() && m_shots.enabled())
                    QVERIFY(m_shots.save(Screenshots::grabSettled(m_form), screenshot));
            },
            std::chrono::minutes(3));
    input();
    (void)qqf::test::waitFor(
            [&] { return closer.closed() >= 1 && !QApplication::activeModalWidget(); },
            3 * 60 * 1000);
    // Time for a box that should not come.
    QTest::qWait(300);
    closer.stop();
    m_boxLeftOpen |= closer.timedOut();
    // The window takes its commands back once the box is gone.
    (void)qqf::test::waitFor([this] { return m_form->menuBar()->isEnabled(); }, TimeoutMs);
    if (closer.texts().size() != 1)
        return {
            {}, u"<%1 messages: %2>"_s.arg(closer.texts().size()).arg(closer.texts().join(u" | "_s))
        };
    return { title, closer.texts().first() };
}

QString TstAllGroups::summaryAfter(const std::function<void()> &input, const QString &screenshot)
{
    const auto [title, text] = messageAfter(input, screenshot);
    return title == u"提取全部分组"_s ? text : u"<title "_s + title + u"> "_s + text;
}

void TstAllGroups::chooseFormat(const QString &objectName, const QString &screenshot)
{
    QMenu *file = m_form->findChild<QMenu *>(u"Mnu_wenjian"_s);
    QMenu *formats = m_form->findChild<QMenu *>(u"mnu_format"_s);
    QAction *item = m_form->findChild<QAction *>(objectName);
    QVERIFY(file && formats && item);
    QMenuBar *bar = m_form->menuBar();
    RealInput::click(RealInput::onScreen(bar, bar->actionGeometry(file->menuAction()).center()));
    QTRY_VERIFY_WITH_TIMEOUT(file->isVisible(), TimeoutMs);
    RealInput::click(
            RealInput::onScreen(file, file->actionGeometry(formats->menuAction()).center()));
    QTRY_VERIFY_WITH_TIMEOUT(formats->isVisible(), TimeoutMs);
    if (!screenshot.isEmpty() && m_shots.enabled()) {
        // The menus and the top of the window, below its title bar.
        const QImage window = Screenshots::grabSettled(m_form);
        const int top = m_form->geometry().top() - m_form->frameGeometry().top();
        const int left = m_form->geometry().left() - m_form->frameGeometry().left();
        QVERIFY(m_shots.save(window.copy(left, top, m_form->width(), 300), screenshot));
    }
    RealInput::click(RealInput::onScreen(formats, formats->actionGeometry(item).center()));
    QTRY_VERIFY_WITH_TIMEOUT(!file->isVisible(), TimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(item->isChecked(), TimeoutMs);
}

QString TstAllGroups::summaryHead(qsizetype groups, qsizetype files) const
{
    return u"提取完毕！共 %1 个分组，保存了 %2 个文件，在“%3”目录下。可点击菜单“文件”-“打开提取的好友”查看。"_s
            .arg(groups)
            .arg(files)
            .arg(QDir::toNativeSeparators(friendsFolder()));
}

// Without a session there is no address book: the item is greyed, and its
// shortcut does nothing.
void TstAllGroups::menuWaitsForTheLogin()
{
    QVERIFY(m_page->waitForElement({}, u"loginform"_s));
    QVERIFY(!m_allGroups->isEnabled());
    QCOMPARE(m_allGroups->text(), u"提取全部分组"_s);
    QCOMPARE(m_allGroups->shortcut(), QKeySequence(u"Ctrl+Shift+E"_s));
    // Right after "打开提取的好友".
    const QList<QAction *> items = m_form->findChild<QMenu *>(u"Mnu_wenjian"_s)->actions();
    QCOMPARE(items.indexOf(m_allGroups),
             items.indexOf(m_form->findChild<QAction *>(u"mnu_open"_s)) + 1);
    RealInput::key(u"ctrl+shift+e"_s);
    QTest::qWait(1000);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!m_form->findChild<QProgressDialog *>());

    logIn();
    QTRY_VERIFY_WITH_TIMEOUT(m_allGroups->isEnabled(), TimeoutMs);
    // The choice of format is remembered from run to run.
    chooseFormat(u"mnu_formatXls"_s, u"menu-file"_s);
}

// Every group of the first generation's address book, each into its text
// file with the bytes step two writes for it; the empty group gets none.
void TstAllGroups::everyGroupOfTheFirstGeneration()
{
    openAddressBook(u"leftFrame"_s);
    if (QTest::currentTestFailed())
        return;
    QList<QString> labels;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (auto *dialog = m_form->findChild<QProgressDialog *>(u"qqfGroupProgress"_s);
            dialog && dialog->isVisible() && !labels.contains(dialog->labelText()))
            labels.append(dialog->labelText());
    });
    watch.start(5);
    const QString summary =
            summaryAfter([this] { clickMenuItem(u"mnu_allgroups"_s); }, u"all-groups-summary"_s);
    watch.stop();
    QCOMPARE(summary.split(u'\n'),
             (QStringList { summaryHead(4, 3), u"我的好友：6 位好友，已保存到“我的好友.xls”。"_s,
                            u"同事/朋友：2 位好友，已保存到“同事_朋友.xls”。"_s,
                            u"五千好友：5000 位好友，已保存到“五千好友.xls”。"_s,
                            u"黑名单：没有好友，未保存。"_s }));
    QCOMPARE(folderEntries(),
             (QStringList { u"五千好友.xls"_s, u"同事_朋友.xls"_s, u"我的好友.xls"_s }));
    for (const auto &[id, file] :
         { std::pair { 1001, u"我的好友.xls"_s }, std::pair { 1002, u"同事_朋友.xls"_s },
           std::pair { 1003, u"五千好友.xls"_s } }) {
        const auto expected = qqf::test::expectedFriendListFile(m_stub.group(id));
        QVERIFY(expected);
        QVERIFY2(readAll(QDir(friendsFolder()).filePath(file)) == *expected, qPrintable(file));
    }
    // The dialog named each group as it was read (those it showed long enough).
    QVERIFY2(!labels.isEmpty(), "no progress dialog was seen");
    for (const QString &label : labels)
        QVERIFY2(label.startsWith(u"正在读取分组“"_s) && label.endsWith(u"个）…"_s),
                 qPrintable(label));
    QVERIFY(!m_form->findChild<QProgressDialog *>());
    QCOMPARE(m_form->statusText(), u"准备提取"_s);
    QCOMPARE(m_form->progressValue(), 0.0f);
    QVERIFY(m_form->findChild<QPushButton *>(u"Command6"_s)->isEnabled());
}

// Ctrl+Shift+E from the page, with the address book shown again.
void TstAllGroups::byTheKeyboardShortcut()
{
    clearFolder();
    openAddressBook(u"leftFrame"_s);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(m_page->click(u"mainFrame"_s, u"group1001"_s));
    QTRY_VERIFY_WITH_TIMEOUT(m_page->location(u"mainFrame"_s).contains(u"groupid=1001"_s),
                             TimeoutMs);
    // A group's list alone shows no panel of groups.
    const auto [title, hint] = messageAfter([] { RealInput::key(u"ctrl+shift+e"_s); });
    QCOMPARE(title, u"苇航QQ好友提取器"_s);
    QCOMPARE(hint,
             u"没有在页面上找到“QQ好友”下面的分组。请先点击左侧导航栏中的“通讯录”，"
             u"然后再点击菜单“文件”-“提取全部分组”！"_s);
    QVERIFY(folderEntries().isEmpty());

    openAddressBook(u"leftFrame"_s);
    const QString summary = summaryAfter([] { RealInput::key(u"ctrl+shift+e"_s); });
    QCOMPARE(summary.split(u'\n').first(), summaryHead(4, 3));
    QCOMPARE(folderEntries(),
             (QStringList { u"五千好友.xls"_s, u"同事_朋友.xls"_s, u"我的好友.xls"_s }));
}

// The 2018 layout with the workbook chosen: one workbook, a sheet a group,
// read back by openpyxl.
void TstAllGroups::oneWorkbookOnThe2018Layout()
{
    clearFolder();
    // Out of the first generation's session by its own link, into the 2018 one.
    QVERIFY(m_page->click({}, u"logout"_s));
    QTRY_VERIFY_WITH_TIMEOUT(!m_allGroups->isEnabled(), TimeoutMs);
    m_stub.setGeneration(qqf::test::Generation::Framed2018);
    logIn();
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(m_allGroups->isEnabled(), TimeoutMs);
    openAddressBook({});
    if (QTest::currentTestFailed())
        return;

    chooseFormat(u"mnu_formatXlsx"_s);
    const QString summary = summaryAfter([this] { clickMenuItem(u"mnu_allgroups"_s); });
    QCOMPARE(summary.split(u'\n'),
             (QStringList {
                     u"提取完毕！共 5 个分组，其中 4 个保存到了“全部分组.xlsx”中，在“%1”目录下。"
                     u"可点击菜单“文件”-“打开提取的好友”查看。"_s.arg(
                             QDir::toNativeSeparators(friendsFolder())),
                     u"我的好友：6 位好友，已保存到“全部分组.xlsx”的工作表“我的好友”。"_s,
                     u"同事/朋友：2 位好友，已保存到“全部分组.xlsx”的工作表“同事_朋友”。"_s,
                     u"五千好友：5000 位好友，已保存到“全部分组.xlsx”的工作表“五千好友”。"_s,
                     u"黑名单：没有好友，未保存。"_s,
                     u"各样好友：8 位好友，已保存到“全部分组.xlsx”的工作表“各样好友”。"
                     u"另有 1 位好友没有QQ号码的邮箱，未提取：Tom。"_s }));
    QCOMPARE(folderEntries(), QStringList { u"全部分组.xlsx"_s });

    QString problem;
    const QList<Sheet> sheets =
            readWorkbook(QDir(friendsFolder()).filePath(u"全部分组.xlsx"_s), &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(sheets,
             (QList<Sheet> { expectedSheet(u"我的好友"_s, m_stub.group(1001)),
                             expectedSheet(u"同事_朋友"_s, m_stub.group(1002)),
                             expectedSheet(u"五千好友"_s, m_stub.group(1003)),
                             expectedSheet(u"各样好友"_s, m_stub.group(1005)) }));
    chooseFormat(u"mnu_formatXls"_s);
}

// A group whose list never comes: its line says so once the wait is over
// (shortened here), and the groups around it are written.
void TstAllGroups::groupThatNeverLoads()
{
    clearFolder();
    m_form->setGroupLoadTimeout(std::chrono::seconds(3));
    m_stub.holdGroupList(1005);
    openAddressBook({});
    const QString summary = summaryAfter([this] { clickMenuItem(u"mnu_allgroups"_s); });
    m_stub.stopHoldingGroupLists();
    QCOMPARE(summary.split(u'\n'),
             (QStringList { summaryHead(5, 3), u"我的好友：6 位好友，已保存到“我的好友.xls”。"_s,
                            u"同事/朋友：2 位好友，已保存到“同事_朋友.xls”。"_s,
                            u"五千好友：5000 位好友，已保存到“五千好友.xls”。"_s,
                            u"黑名单：没有好友，未保存。"_s,
                            u"各样好友：好友列表在 3 秒内没有打开，未保存。"_s }));
    QCOMPARE(folderEntries(),
             (QStringList { u"五千好友.xls"_s, u"同事_朋友.xls"_s, u"我的好友.xls"_s }));
    for (const auto &[id, file] :
         { std::pair { 1001, u"我的好友.xls"_s }, std::pair { 1002, u"同事_朋友.xls"_s },
           std::pair { 1003, u"五千好友.xls"_s } }) {
        const auto expected = qqf::test::expectedRowsFile(m_stub.group(id), m_stub.generation());
        QVERIFY(expected);
        QVERIFY2(readAll(QDir(friendsFolder()).filePath(file)) == *expected, qPrintable(file));
    }
}

// Cancel, clicked in the progress dialog while the third group loads: the two
// files written stay, nothing else is written, not even in part.
void TstAllGroups::cancelAfterTheSecondGroup()
{
    clearFolder();
    m_form->setGroupLoadTimeout(std::chrono::seconds(60));
    m_stub.holdGroupList(1003);
    openAddressBook({});
    bool clicked = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        auto *dialog = m_form->findChild<QProgressDialog *>(u"qqfGroupProgress"_s);
        if (clicked || !dialog || !dialog->isVisible()
            || !dialog->labelText().contains(u"第 3 个"_s))
            return;
        auto *cancel = dialog->findChild<QPushButton *>();
        if (!cancel)
            return;
        clicked = true;
        watch.stop();
        if (m_shots.enabled())
            QVERIFY(m_shots.save(Screenshots::grabSettled(m_form), u"all-groups-progress"_s));
        QCOMPARE(cancel->text(), u"取消"_s);
        RealInput::click(RealInput::centreOf(cancel));
    });
    watch.start(50);
    const QString summary = summaryAfter([this] { clickMenuItem(u"mnu_allgroups"_s); });
    watch.stop();
    m_stub.stopHoldingGroupLists();
    QVERIFY(clicked);
    QCOMPARE(summary.split(u'\n'),
             (QStringList { u"已取消。取消前读完的 2 个分组已保存，其余 3 个分组没有读取。"
                            u"文件在“%1”目录下。可点击菜单“文件”-“打开提取的好友”查看。"_s.arg(
                                    QDir::toNativeSeparators(friendsFolder())),
                            u"我的好友：6 位好友，已保存到“我的好友.xls”。"_s,
                            u"同事/朋友：2 位好友，已保存到“同事_朋友.xls”。"_s,
                            u"五千好友：已取消，未读取。"_s, u"黑名单：已取消，未读取。"_s,
                            u"各样好友：已取消，未读取。"_s }));
    QCOMPARE(folderEntries(), (QStringList { u"同事_朋友.xls"_s, u"我的好友.xls"_s }));
}

// The new version draws its address book itself: each group is opened by a
// click on its entry, and its list, which draws only the rows in view, is
// scrolled through.
void TstAllGroups::singlePageVersion()
{
    clearFolder();
    m_form->setGroupLoadTimeout(std::chrono::seconds(20));
    QVERIFY(m_page->click(u""_s, u"logout"_s));
    QTRY_VERIFY_WITH_TIMEOUT(!m_allGroups->isEnabled(), TimeoutMs);
    m_stub.setGeneration(qqf::test::Generation::SinglePage);
    // Not logged in, step one's message sends the browser to the front page,
    // which the new version answers with its own login page.
    auto *stepOne = m_form->findChild<QPushButton *>(u"Command4"_s);
    QVERIFY(stepOne);
    const auto [title, text] =
            messageAfter([stepOne] { RealInput::click(RealInput::centreOf(stepOne)); });
    QVERIFY2(text.startsWith(u"本软件通过登录QQ邮箱提取你的好友。"_s), qPrintable(text));
    QTRY_COMPARE_WITH_TIMEOUT(m_form->browser()->url().host(), u"wx.mail.qq.com"_s, TimeoutMs);
    logIn();
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(m_allGroups->isEnabled(), TimeoutMs);
    QVERIFY(m_page->waitForElement({}, u"sidebarContacts"_s));
    QVERIFY(m_page->click({}, u"sidebarContacts"_s));
    QVERIFY(m_page->waitForElement({}, u"contactsGroup1005"_s));

    const QString summary = summaryAfter([this] { clickMenuItem(u"mnu_allgroups"_s); });
    QCOMPARE(summary.split(u'\n'),
             (QStringList { summaryHead(5, 4), u"我的好友：6 位好友，已保存到“我的好友.xls”。"_s,
                            u"同事/朋友：2 位好友，已保存到“同事_朋友.xls”。"_s,
                            u"五千好友：5000 位好友，已保存到“五千好友.xls”。"_s,
                            u"黑名单：没有好友，未保存。"_s,
                            u"各样好友：8 位好友，已保存到“各样好友.xls”。"
                            u"另有 1 位好友没有QQ号码的邮箱，未提取：Tom。"_s }));
    for (const auto &[id, file] :
         { std::pair { 1001, u"我的好友.xls"_s }, std::pair { 1002, u"同事_朋友.xls"_s },
           std::pair { 1003, u"五千好友.xls"_s } }) {
        const auto expected = qqf::test::expectedRowsFile(m_stub.group(id), m_stub.generation());
        QVERIFY(expected);
        QVERIFY2(readAll(QDir(friendsFolder()).filePath(file)) == *expected, qPrintable(file));
    }
}

// Closed while a group loads, the window stays until that group is done (its
// list never comes: until its wait is over), then closes without a summary;
// no later group is opened. Last: the window is gone afterwards.
void TstAllGroups::closingWaitsForTheGroupBeingRead()
{
    clearFolder();
    m_form->setGroupLoadTimeout(std::chrono::seconds(4));
    m_stub.holdGroupList(1002);
    m_stub.clearRequests();
    qqf::test::MessageBoxCloser unexpected(CloseBy::Code);
    bool closing = false;
    bool shownAfterClose = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        auto *dialog = m_form->findChild<QProgressDialog *>(u"qqfGroupProgress"_s);
        if (closing || !dialog || !dialog->isVisible()
            || !dialog->labelText().contains(u"第 2 个"_s))
            return;
        closing = true;
        // As a person closes it: the window's title bar, then Alt+F4.
        const QRect frame = m_form->frameGeometry();
        RealInput::click(QPoint(frame.center().x(), frame.top() + 8));
        RealInput::key(u"alt+F4"_s);
        QTest::qWait(1000);
        shownAfterClose = m_form->isVisible();
    });
    watch.start(50);
    clickMenuItem(u"mnu_allgroups"_s);
    QTRY_VERIFY_WITH_TIMEOUT(!m_form->isVisible(), 60000);
    watch.stop();
    unexpected.stop();
    m_stub.stopHoldingGroupLists();
    QVERIFY(closing);
    QVERIFY(shownAfterClose);
    QCOMPARE(unexpected.texts(), QStringList());
    QCOMPARE(folderEntries(), QStringList { u"我的好友.xls"_s });
    QStringList asked;
    for (const qqf::test::StubRequest &request : m_stub.requests()) {
        if (request.path != u"/contact/friendlist")
            continue;
        for (const auto &[key, value] : request.formFields) {
            if (key == u"groupid")
                asked.append(value);
        }
    }
    QCOMPARE(asked, (QStringList { u"1001"_s, u"1002"_s }));
}

int main(int argc, char *argv[])
{
    qqf::test::VirtualDesktop desktop;
    if (!desktop.start()) {
        std::fprintf(stderr, "FAIL: no desktop for real input: %s\n", qPrintable(desktop.error()));
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    qqf::PrepareWebEngineEnvironment();
    // Every host name leads to the stand-in.
    qqf::test::StandInHostArguments arguments(argc, argv);
    QApplication app(arguments.count(), arguments.values());
    app.setQuitOnLastWindowClosed(false);
    TstAllGroups test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_allgroups.moc"
