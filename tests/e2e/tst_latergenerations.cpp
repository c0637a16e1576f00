// The window program from end to end on the two later generations of the
// mail service, worked with real input as tst_endtoend works the first: the
// framed service as it stood around 2018, whose copied list text lacks the
// toolbar words, and the new single-page version at wx.mail.qq.com, drawn by
// its script, whose friend list draws only the rows in view. On both the list
// is read from what the page draws.
//
// Log in by typing into the form, open the address book and a group by
// clicks, click in the list, press step two, close the messages by real
// input, and check the window's state along the way and the whole list in
// the file, worked out from the stand-in's friends alone; log out by the
// green picture. A display of the test's own (Xvfb, openbox) takes the
// input; every host name leads to the stand-in on 127.0.0.1.
#include "app/main_window.h"
#include "platform/qt/webenginebrowser.h"
#include "platform/qt/webengineenvironment.h"
#include "tests/e2e/expectedfile.h"
#include "tests/e2e/messagetexts.h"
#include "tests/e2e/openpyxlworkbook.h"
#include "tests/e2e/windowtest.h"
#include "tests/mailstub/framed2018pages.h"
#include "tests/support/realinput.h"
#include "tests/support/standinhosts.h"
#include "tests/support/virtualdesktop.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>

#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace qqf::test::shown;
using qqf::test::Generation;
using qqf::test::Message;
using qqf::test::Picture;
using qqf::test::RealInput;
using qqf::test::Screenshots;
using qqf::test::StubGroup;
using qqf::test::WindowState;

namespace {

// The completion message's note on the friends left out, as shown.
QString leftOutNote(const StubGroup &group)
{
    const QStringList names = qqf::test::friendsWithoutQqAddress(group);
    if (names.isEmpty())
        return {};
    return u"\n注意："_s + QString::number(names.size()) + u" 位好友没有QQ号码的邮箱，未提取："_s
            + names.join(u"、"_s);
}

// One look at the window while step two runs: the progress bar, and how far
// the friend list is scrolled (-1 where there is none).
struct Sample
{
    float progress;
    int scrollTop;
};

} // namespace

class TstLaterGenerations : public qqf::test::WindowTest
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void framed2018LogInAndOut();
    void framed2018GroupHint();
    void framed2018Extract_data();
    void framed2018Extract();

    void singlePageLogIn();
    void singlePageGroupHint();
    void singlePageExtract_data();
    void singlePageExtract();
    void singlePageLogOut();

private:
    void inboxGuides();
    // "文件" > "保存格式" > the item, by clicks.
    void chooseSaveFormat(const QString &itemName);
    // The new version's address book, then the group, by clicks in the page.
    void openSinglePageGroup(const StubGroup &group);
    QUrl address() const { return m_form->browser()->url(); }
    QString listScript(const QString &expression) const
    {
        return u"(function(){var s=document.querySelector('.contacts-list-scroll');"
               "return s ? %1 : -1})()"_s.arg(expression);
    }
};

void TstLaterGenerations::initTestCase()
{
    QVERIFY(m_stub.start());
}

void TstLaterGenerations::cleanupTestCase()
{
    closeWindow();
    m_stub.stop();
    checkNothingLeftOver();
}

// The 2018 layout keeps the session rules of the pages the program was made
// for: the frame page's address carries the session, the green picture opens
// the logout address with it.
void TstLaterGenerations::framed2018LogInAndOut()
{
    m_stub.setGeneration(Generation::Framed2018);
    openWindow(m_stub.baseUrl());
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE_WITH_TIMEOUT(state(), (WindowState { u"请登录！"_s, 0, Picture::Grey, QString() }),
                              TimeoutMs);
    QCOMPARE(address().path(), u"/cgi-bin/loginpage"_s);

    logIn(u"10086"_s, u"secret word"_s, u"/cgi-bin/login"_s);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(address().path(), u"/cgi-bin/frame_html"_s);
    QVERIFY(m_page->waitForElement({}, u"contacts"_s));

    const QString sid = m_stub.sessionId();
    m_stub.clearRequests();
    RealInput::click(RealInput::centreOf(m_image2));
    QTRY_VERIFY_WITH_TIMEOUT(!m_stub.requests().isEmpty(), TimeoutMs);
    const qqf::test::StubRequest logout = m_stub.requests().constFirst();
    QCOMPARE(logout.method, u"GET"_s);
    QCOMPARE(logout.path, u"/cgi-bin/logout"_s);
    QCOMPARE(logout.query.toString(QUrl::FullyDecoded), u"sid="_s + sid + u"&loc=frame_html,,,5"_s);
    QVERIFY(m_stub.sessionId().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(state(), (WindowState { u"请登录！"_s, 0, Picture::Grey, sid }),
                              TimeoutMs);
    QVERIFY(m_page->waitForElement({}, u"loginform"_s));

    // In again, for the lists.
    logIn(u"10086"_s, u"secret word"_s, u"/cgi-bin/login"_s);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(m_stub.sessionId() != sid);
    QVERIFY(m_page->waitForElement({}, u"contacts"_s));
    // Step two on the inbox: what to open.
    inboxGuides();
}

// Step two on a page without a list: the guide's words, nothing written.
void TstLaterGenerations::inboxGuides()
{
    const WindowState guided { u"提取好友"_s, 0, Picture::Green, m_stub.sessionId() };
    const QStringList files = friendListFiles();
    QCOMPARE(clickAndCloseMessages(m_command6),
             (QList<Message> { { ApplicationTitle, NoListGuide, QMessageBox::Ok, guided } }));
    QCOMPARE(state(), guided);
    QCOMPARE(friendListFiles(), files);
}

// The address book as "通讯录" opens it: the group panel, "全部" open, an
// empty list. Its copied text holds "全部", but the hint names the group to
// open, and nothing is written.
void TstLaterGenerations::framed2018GroupHint()
{
    const QString sid = m_stub.sessionId();
    QVERIFY(m_page->click({}, u"contacts"_s));
    QTRY_COMPARE_WITH_TIMEOUT(m_page->location(u"mainFrame"_s),
                              m_stub.url(qqf::test::framed2018::addressBookAddress(sid)).toString(),
                              TimeoutMs);
    QVERIFY(m_page->waitForElement(u"mainFrame"_s, u"group1005"_s));
    QTRY_COMPARE_WITH_TIMEOUT(state(), (WindowState { u"调出好友"_s, 39, Picture::Grey, sid }),
                              TimeoutMs);
    QVERIFY(m_page->click(u"mainFrame"_s, u"listTitle"_s));
    QTRY_COMPARE_WITH_TIMEOUT(focusedFrame(), u"mainFrame"_s, TimeoutMs);

    const WindowState hinted { u"提取好友"_s, 39, Picture::Grey, sid };
    QCOMPARE(clickAndCloseMessages(m_command6),
             (QList<Message> { { ApplicationTitle, GroupHint, QMessageBox::Ok, hinted } }));
    QCOMPARE(state(), hinted);
    QVERIFY(friendListFiles().isEmpty());
}

void TstLaterGenerations::framed2018Extract_data()
{
    QTest::addColumn<int>("groupId");
    QTest::newRow("runs of spaces, digits, no name, emoji, nickname, two addresses, an alias")
            << qqf::test::VariedGroupId;
    QTest::newRow("a name that is its number, digits at the end") << 1001;
}

// The group from the panel by a click, a click in the list beside its
// heading, step two: every friend in the file, the one without a QQ number's
// address named in the completion message.
void TstLaterGenerations::framed2018Extract()
{
    QFETCH(int, groupId);
    const StubGroup group = m_stub.group(groupId);
    const QString sid = m_stub.sessionId();
    const QString groupLink = u"group"_s + QString::number(groupId);

    QVERIFY(m_page->click({}, u"contacts"_s));
    QTRY_COMPARE_WITH_TIMEOUT(m_page->location(u"mainFrame"_s),
                              m_stub.url(qqf::test::framed2018::addressBookAddress(sid)).toString(),
                              TimeoutMs);
    QVERIFY(m_page->waitForElement(u"mainFrame"_s, groupLink));
    QVERIFY(m_page->click(u"mainFrame"_s, groupLink));
    QTRY_COMPARE_WITH_TIMEOUT(
            m_page->location(u"mainFrame"_s),
            m_stub.url(qqf::test::framed2018::groupListAddress(sid, groupId)).toString(),
            TimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(
            m_page->evaluate(u"document.getElementById('mainFrame').contentDocument"
                             ".getElementById('listTitle').textContent"_s)
                    .toString(),
            group.name, TimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(state(), (WindowState { u"调出好友"_s, 39, Picture::Grey, sid }),
                              TimeoutMs);
    QVERIFY(m_page->click(u"mainFrame"_s, u"listTitle"_s));
    QTRY_COMPARE_WITH_TIMEOUT(focusedFrame(), u"mainFrame"_s, TimeoutMs);

    QCOMPARE(clickAndCloseMessages(m_command6),
             (QList<Message> { { CompletionTitle,
                                 completionMessage(group.name) + leftOutNote(group),
                                 QMessageBox::Ok,
                                 { u"提取完成"_s, 100, Picture::Grey, sid } } }));
    QCOMPARE(state(), (WindowState { u"准备提取"_s, 0, Picture::Grey, sid }));
    checkFile(group.name + u".xls"_s, qqf::test::expectedRowsFile(group, Generation::Framed2018));
}

// The new version: its front page on mail.qq.com sends the browser to the
// login page on wx.mail.qq.com; after the login the page that the script
// draws, /home/index?sid=…#/list/1/1, carries the session.
void TstLaterGenerations::singlePageLogIn()
{
    closeWindow();
    m_stub.setGeneration(Generation::SinglePage);
    openWindow(m_stub.singlePageHomeUrl());
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE_WITH_TIMEOUT(address().path(), u"/login/login"_s, TimeoutMs);
    QCOMPARE(address().host(), u"wx.mail.qq.com"_s);
    QVERIFY(m_page->waitForElement({}, u"loginform"_s));
    QTRY_COMPARE_WITH_TIMEOUT(state(), (WindowState { u"请登录！"_s, 0, Picture::Grey, QString() }),
                              TimeoutMs);

    logIn(u"10086"_s, u"secret word"_s, u"/login/login"_s);
    if (QTest::currentTestFailed())
        return;
    const QUrl home = address();
    QCOMPARE(home.host(), u"wx.mail.qq.com"_s);
    QCOMPARE(home.path(), u"/home/index"_s);
    QCOMPARE(home.query(), u"sid="_s + m_stub.sessionId());
    QCOMPARE(home.fragment(), u"/list/1/1"_s);
    QVERIFY(m_page->waitFor({}, u".mail-list-page-item"_s));
    QCOMPARE(state(), (WindowState { u"请调出好友！"_s, 0, Picture::Green, m_stub.sessionId() }));
    inboxGuides();
}

// "通讯录" in the sidebar: the groups, none open, no list. The hint names the
// group to open; the route's address counts as the address book's.
void TstLaterGenerations::singlePageGroupHint()
{
    const QString sid = m_stub.sessionId();
    QVERIFY(m_page->click({}, u"sidebarContacts"_s));
    QTRY_COMPARE_WITH_TIMEOUT(address().fragment(), u"/contacts"_s, TimeoutMs);
    QVERIFY(m_page->waitForElement({}, u"contactsGroup1005"_s));
    QTRY_COMPARE_WITH_TIMEOUT(state(), (WindowState { u"调出好友"_s, 39, Picture::Grey, sid }),
                              TimeoutMs);
    QVERIFY(m_page->clickOn({}, u".contacts-list-panel"_s));

    const WindowState hinted { u"提取好友"_s, 39, Picture::Grey, sid };
    QCOMPARE(clickAndCloseMessages(m_command6),
             (QList<Message> { { ApplicationTitle, GroupHint, QMessageBox::Ok, hinted } }));
    QCOMPARE(state(), hinted);
    QVERIFY(friendListFiles().isEmpty());
}

void TstLaterGenerations::singlePageExtract_data()
{
    QTest::addColumn<int>("groupId");
    QTest::addColumn<QString>("formatItem"); // "文件" > "保存格式" > this item
    QTest::addColumn<int>("wheelNotches");   // the list scrolled by the wheel first
    QTest::addColumn<QString>("screenshot"); // of the list with the completion message

    QTest::newRow("names of every kind, text file")
            << qqf::test::VariedGroupId << u"mnu_formatXls"_s << 0 << u"new-version-completion"_s;
    QTest::newRow("5000 friends, a screenful drawn at a time, scrolled down")
            << qqf::test::BigGroupId << u"mnu_formatXls"_s << 8 << QString();
    QTest::newRow("names of every kind, workbook")
            << qqf::test::VariedGroupId << u"mnu_formatXlsx"_s << 0 << QString();
}

// The kind of file from the menu, the group from the address book, a click
// in the list, step two: every friend of the group in the file. A list that
// draws only the rows in view is read whole, the progress bar moving while
// the list is scrolled through, and it is back where the user left it.
void TstLaterGenerations::singlePageExtract()
{
    QFETCH(int, groupId);
    QFETCH(QString, formatItem);
    QFETCH(int, wheelNotches);
    QFETCH(QString, screenshot);
    const StubGroup group = m_stub.group(groupId);
    const QString sid = m_stub.sessionId();
    const bool workbook = formatItem == u"mnu_formatXlsx";

    chooseSaveFormat(formatItem);
    if (QTest::currentTestFailed())
        return;
    openSinglePageGroup(group);
    if (QTest::currentTestFailed())
        return;

    int userTop = 0;
    if (wheelNotches > 0) {
        const auto box = m_page->rectOf({}, u".contacts-list-scroll"_s);
        QVERIFY(box);
        RealInput::wheel(m_page->onScreen(box->center().toPoint()), wheelNotches);
        QTRY_VERIFY_WITH_TIMEOUT(m_page->evaluate(listScript(u"s.scrollTop"_s)).toInt() > 0,
                                 TimeoutMs);
        // Where the wheel left it, once it stands still.
        QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    const int before = m_page->evaluate(listScript(u"s.scrollTop"_s)).toInt();
                    QTest::qWait(200);
                    userTop = m_page->evaluate(listScript(u"s.scrollTop"_s)).toInt();
                    return userTop == before;
                }(),
                TimeoutMs);
    }
    QVERIFY(m_page->clickOn({}, u".contacts-list-title"_s));

    // While step two runs, the window and the list are looked at now and then:
    // the bar as the window shows it at that moment, the list's place once the
    // page answers, which on a busy machine may be much later, never earlier.
    // An answer may come after this function has returned.
    const auto samples = std::make_shared<std::vector<Sample>>();
    QTimer sampler;
    const QString scrollTop = listScript(u"s.scrollTop"_s);
    QObject::connect(&sampler, &QTimer::timeout, this, [&] {
        const float progress = m_form->progressValue();
        m_form->browser()->page()->runJavaScript(scrollTop,
                                                 [samples, progress](const QVariant &top) {
                                                     samples->push_back({ progress, top.toInt() });
                                                 });
    });
    sampler.start(50);
    const QList<Message> messages =
            clickAndCloseMessages(m_command6, 1, CloseBy::OkClick, screenshot);
    sampler.stop();
    const QString fileName = group.name + (workbook ? u".xlsx"_s : u".xls"_s);
    QCOMPARE(messages,
             (QList<Message> {
                     { CompletionTitle,
                       completionMessage(workbook ? fileName : group.name) + leftOutNote(group),
                       QMessageBox::Ok,
                       { u"提取完成"_s, 100, Picture::Grey, sid } } }));
    QCOMPARE(state(), (WindowState { u"准备提取"_s, 0, Picture::Grey, sid }));

    if (wheelNotches > 0) {
        // The bar went forward while the list was away from the user's place.
        QList<float> reading;
        for (const Sample &s : *samples) {
            if (s.scrollTop != userTop && s.progress > 0 && s.progress < 100
                && !reading.contains(s.progress))
                reading.append(s.progress);
        }
        QVERIFY2(reading.size() >= 3 && *std::max_element(reading.cbegin(), reading.cend()) >= 50,
                 qPrintable(u"the bar showed %1 while the list was scrolled through"_s.arg(
                         QString::number(reading.size()))));
        QTRY_COMPARE_WITH_TIMEOUT(m_page->evaluate(scrollTop).toInt(), userTop, TimeoutMs);
    }

    if (!workbook) {
        checkFile(fileName, qqf::test::expectedRowsFile(group, Generation::SinglePage));
        return;
    }
    qqf::test::Sheet sheet { group.name, { { u"昵称"_s, u"QQ号码"_s, u"邮箱"_s } } };
    for (const qqf::test::StubFriend &f : group.friends) {
        if (qqf::test::hasQqAddress(f))
            sheet.rows.append({ f.nickname.trimmed(), f.qqNumber, f.qqNumber + u"@qq.com"_s });
    }
    QString problem;
    QCOMPARE(qqf::test::readWorkbook(QDir(friendsFolder()).filePath(fileName), &problem),
             QList<qqf::test::Sheet> { sheet });
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

// Back to the inbox, where the picture is green again; a click on it: the
// browser forgets the session (its cookie) and shows the front page, which
// leads to the login page. The service was not asked to end it.
void TstLaterGenerations::singlePageLogOut()
{
    const QString sid = m_stub.sessionId();
    QVERIFY(m_page->clickOn({}, u".frame-sidebar-menu[data-sidebar-dir-id='1']"_s));
    QTRY_COMPARE_WITH_TIMEOUT(address().fragment(), u"/list/1/1"_s, TimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(state(), (WindowState { u"请调出好友！"_s, 0, Picture::Green, sid }),
                              TimeoutMs);
    // Drawn, so its data has come.
    QVERIFY(m_page->waitFor({}, u".mail-list-page-item"_s));

    m_stub.clearRequests();
    RealInput::click(RealInput::centreOf(m_image2));
    QTRY_COMPARE_WITH_TIMEOUT(address().path(), u"/login/login"_s, TimeoutMs);
    QVERIFY(m_page->waitForElement({}, u"loginform"_s));
    QTRY_COMPARE_WITH_TIMEOUT(state(), (WindowState { u"请登录！"_s, 0, Picture::Grey, sid }),
                              TimeoutMs);
    QStringList asked;
    for (const qqf::test::StubRequest &r : m_stub.requests())
        asked.append(r.method + u' ' + r.host + r.path);
    QCOMPARE(asked, (QStringList { u"GET mail.qq.com/"_s, u"GET wx.mail.qq.com/login/login"_s }));
    QVERIFY(!m_stub.sessionId().isEmpty());
}

void TstLaterGenerations::chooseSaveFormat(const QString &itemName)
{
    auto *file = m_form->findChild<QMenu *>(u"Mnu_wenjian"_s);
    auto *formats = m_form->findChild<QMenu *>(u"mnu_format"_s);
    auto *item = m_form->findChild<QAction *>(itemName);
    QVERIFY(file && formats && item);
    QMenuBar *bar = m_form->menuBar();
    RealInput::click(RealInput::onScreen(bar, bar->actionGeometry(file->menuAction()).center()));
    QTRY_VERIFY_WITH_TIMEOUT(file->isVisible(), TimeoutMs);
    RealInput::click(
            RealInput::onScreen(file, file->actionGeometry(formats->menuAction()).center()));
    QTRY_VERIFY_WITH_TIMEOUT(formats->isVisible(), TimeoutMs);
    RealInput::click(RealInput::onScreen(formats, formats->actionGeometry(item).center()));
    QTRY_VERIFY_WITH_TIMEOUT(!file->isVisible() && !formats->isVisible(), TimeoutMs);
    QVERIFY(item->isChecked());
}

void TstLaterGenerations::openSinglePageGroup(const StubGroup &group)
{
    const QString sid = m_stub.sessionId();
    const QString entry = u"contactsGroup"_s + QString::number(group.id);
    QVERIFY(m_page->click({}, u"sidebarContacts"_s));
    QVERIFY(m_page->waitForElement({}, entry));
    QVERIFY(m_page->click({}, entry));
    QTRY_COMPARE_WITH_TIMEOUT(address().fragment(), u"/contacts/qq/"_s + QString::number(group.id),
                              TimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(
            m_page->evaluate(u"(function(){var t=document.querySelector('.contacts-list-title');"
                             "return t ? t.textContent : ''})()"_s)
                    .toString(),
            group.name, TimeoutMs);
    QVERIFY(m_page->waitFor({}, u".contacts-list-item"_s));
    QTRY_COMPARE_WITH_TIMEOUT(state(), (WindowState { u"调出好友"_s, 39, Picture::Grey, sid }),
                              TimeoutMs);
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
    // The remembered kind of file starts afresh on every run.
    QTemporaryDir config;
    if (!config.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    qputenv("QT_QPA_PLATFORM", "xcb");
    qqf::PrepareWebEngineEnvironment();
    // Every host name leads to the stand-in.
    qqf::test::StandInHostArguments arguments(argc, argv);
    QApplication app(arguments.count(), arguments.values());
    app.setQuitOnLastWindowClosed(false);
    TstLaterGenerations test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_latergenerations.moc"
