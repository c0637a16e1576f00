// The stand-in's pages in a real Qt WebEngine: logging in through the form,
// moving through the frames, and what select-all and copy put on the clipboard;
// the 2018 layout's copy as measured on the real one, and the new version's
// script-drawn views and list that draws only the rows in view.
//
// Every host resolves to 127.0.0.1 (Chromium's --host-resolver-rules), for the
// new version's mail.qq.com and wx.mail.qq.com.
#include "tests/mailstub/framed2018pages.h"
#include "tests/mailstub/mailstub.h"
#include "tests/mailstub/singlepagepages.h"

#include "extract/friendlistparser.h"
#include "tests/support/eventwait.h"
#include "tests/support/textextraction.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <algorithm>
#include <memory>
#include <vector>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;
using qqf::test::Generation;
using qqf::test::ListCheckbox;
using qqf::test::MailStub;
using qqf::test::StubGroup;

namespace {

// The limit holds for one wait, not for a whole test: a test that logs in, loads and copies can
// use it several times over before it fails. Waits end as soon as their condition holds, so a high
// value costs time only on failure.
constexpr int LoadTimeoutMs = 20000;

// Where two texts part, for a readable failure on texts of thousands of lines.
QByteArray firstDifference(const QString &actual, const QString &expected)
{
    // The index stops at the first unequal character or at the end of the shorter text. "abc"
    // against "abcd" stops at 3 and reports "3 of 3/4", so a copy that was merely cut short shows
    // as such.
    qsizetype i = 0;
    while (i < actual.size() && i < expected.size() && actual.at(i) == expected.at(i))
        ++i;
    // Both texts are cut around the same index, so the two excerpts line up. The excerpt starts 20
    // characters earlier, but not before 0: a difference at 100 shows from 80, one at 5 from the
    // start. Line breaks become a visible \n to keep the message on one line.
    const auto around = [i](const QString &s) {
        return s.mid(qMax<qsizetype>(0, i - 20), 60).toUtf8().replace('\n', "\\n");
    };
    return "texts part at " + QByteArray::number(i) + " of " + QByteArray::number(actual.size())
            + "/" + QByteArray::number(expected.size()) + ": actual \"" + around(actual)
            + "\" expected \"" + around(expected) + "\"";
}

// The three friends of the copy measured on a page rebuilt from the real
// service's markup.
QList<StubGroup> measuredGroups()
{
    // The last friend has no nickname on purpose: the 2018 copy must show a placeholder in its
    // place, as the expected text of the "as measured" row spells out.
    return { { 1001,
               u"我的好友"_s,
               { { u"张三"_s, u"12345678"_s },
                 { u"Tom"_s, u"87654321"_s },
                 { QString(), u"11223344"_s } } } };
}

} // namespace

// All tests share one stub, one browser view and that view's cookies, so a session opened by one
// test serves the later ones. Qt Test runs the slots in the order declared here, runs a function
// once for each row its _data twin adds, and calls cleanup() after each run. A test that changes
// the stub must leave it usable for the next, since only the generation is put back centrally.
class TstMailStubCopy : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void loginFormOpensTheMailPage();
    void navigationFramesReachTheGroupList();
    void copiedTextOfASmallGroupIsTheDocumentedText();
    void copiedTextFollowsTheGroupData_data();
    void copiedTextFollowsTheGroupData();
    void bigGroupCopiesEveryFriend();
    void nicknamesKeepSpacesAndMarkup();
    void checkboxSwapsTheToolbarWords();
    void tableCopyGivesOneTabPerFriend();

    void framed2018NavigationReachesTheGroupList();
    void framed2018CopiedText_data();
    void framed2018CopiedText();
    void framed2018TickedRowsKeepTheCopy();
    void singlePageSessionLivesInTheCookie();
    void singlePageRoutesDrawTheirViews_data();
    void singlePageRoutesDrawTheirViews();
    void singlePageListDrawsOnlyTheRowsInView_data();
    void singlePageListDrawsOnlyTheRowsInView();

private:
    // False stands for a load that reported failure as well as for one that did not finish in
    // time.
    bool load(const QUrl &url);
    bool logIn(const QString &uin, const QString &password);
    bool ensureSession();
    QVariant runJavaScript(const QString &script);
    QString copyPageText();
    QUrl groupListUrl(int groupId) const;
    // Logs in to the new version through its form, from its front page on.
    bool logInToSinglePage(const QString &uin);
    // Shows the new version's page at that hash route, logged in.
    bool openSinglePageRoute(const QString &route);
    // The text of a frame's element found by a selector, "" when there is none.
    QString frameText(const QString &frameId, const QString &selector);

    // Declared before the view, so it is destroyed after it: the browser is gone before the server
    // it talks to.
    MailStub m_stub;
    // Null until initTestCase() makes it; the helpers use it without a check.
    std::unique_ptr<QWebEngineView> m_view;
};

// A failed check here makes Qt Test skip the test functions, so they can count on a running stub
// and a visible, active window.
void TstMailStubCopy::initTestCase()
{
    QVERIFY(m_stub.start());
    m_view = std::make_unique<QWebEngineView>();
    m_view->resize(1000, 700);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    // Editing commands go to the focused frame; without an active window there is none.
    m_view->activateWindow();
    // Select-all and copy depend on this window being the active one, so a desktop that refuses to
    // activate it fails here and not later as an empty clipboard.
    QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
}

// Runs after each test function and each data row, also after a failed one. Tests of the later
// layouts therefore set their generation themselves every time, and tests of the original layout
// need not set any.
void TstMailStubCopy::cleanup()
{
    m_stub.setGeneration(Generation::Original);
}

bool TstMailStubCopy::load(const QUrl &url)
{
    // The spy has to exist before the load starts, or a quick finish could pass unseen and the
    // wait would run to its limit.
    QSignalSpy finished(m_view.get(), &QWebEngineView::loadFinished);
    m_view->load(url);
    if (!finished.wait(LoadTimeoutMs))
        return false;
    // When the signal came more than once, the latest result counts. Its one argument says whether
    // the load succeeded.
    return finished.constLast().at(0).toBool();
}

QVariant TstMailStubCopy::runJavaScript(const QString &script)
{
    QVariant result;
    bool done = false;
    m_view->page()->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    if (!qqf::test::waitFor([&] { return done; }, LoadTimeoutMs))
        return u"<no answer>"_s;
    return result;
}

// Select-all and copy, as the program does it; empty when nothing arrived.
QString TstMailStubCopy::copyPageText()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    if (!qqf::test::waitFor([&] { return clipboard->text().isEmpty(); }, LoadTimeoutMs))
        return {};
    m_view->setFocus();
    m_view->page()->triggerAction(QWebEnginePage::SelectAll);
    // The selection arrives asynchronously; copying before it would copy nothing.
    if (!qqf::test::waitFor([&] { return m_view->hasSelection(); }, LoadTimeoutMs))
        return {};
    QSignalSpy changed(clipboard, &QClipboard::dataChanged);
    m_view->page()->triggerAction(QWebEnginePage::Copy);
    const bool arrived = qqf::test::waitFor(
            [&] { return !changed.isEmpty() && !clipboard->text().isEmpty(); }, LoadTimeoutMs);
    const QString text = arrived ? clipboard->text() : QString();
    m_view->page()->triggerAction(QWebEnginePage::Unselect);
    return text;
}

// Takes the stub's session id at the moment of the call, so ensureSession() has to come first. The
// address is that of the original layout; the 2018 tests build theirs with
// framed2018::groupListAddress.
QUrl TstMailStubCopy::groupListUrl(int groupId) const
{
    return m_stub.url(qqf::test::groupListAddress(m_stub.sessionId(), groupId));
}

// Fills in and sends the login form, from the front page on, as a user would.
bool TstMailStubCopy::logIn(const QString &uin, const QString &password)
{
    if (!load(QUrl(m_stub.baseUrl())) || !m_view->url().path().contains(u"loginpage"))
        return false;
    const QString previousSid = m_stub.sessionId();
    runJavaScript(u"document.getElementById('uin').value = '%1';"
                  "document.getElementById('pwd').value = '%2';"
                  "document.getElementById('login').click();"_s.arg(uin, password));
    return qqf::test::waitFor(
            [&] {
                return m_view->url().toString().contains(u"/cgi-bin/frame_html?sid=")
                        && m_stub.sessionId() != previousSid;
            },
            LoadTimeoutMs);
}

// Any session already open is reused, whatever account it belongs to; a login happens only when
// the stub has none. This lets a single test run alone. Tests that check the account call logIn()
// themselves.
bool TstMailStubCopy::ensureSession()
{
    return !m_stub.sessionId().isEmpty() || logIn(u"10000"_s, u"pw"_s);
}

void TstMailStubCopy::loginFormOpensTheMailPage()
{
    // Drops the requests of earlier tests, so that the first POST found below is the one sent by
    // this login.
    m_stub.clearRequests();
    QVERIFY(logIn(u"10086"_s, u"secret word"_s));
    QCOMPARE(m_stub.loggedInUin(), u"10086"_s);
    QVERIFY(!m_stub.sessionId().isEmpty());
    QCOMPARE(QUrlQuery(m_view->url()).queryItemValue(u"sid"_s), m_stub.sessionId());
    QVERIFY(QUrlQuery(m_view->url()).hasQueryItem(u"r"_s));

    const auto posts = m_stub.requests();
    // The variable holds requests of every method; the search picks the first POST among them.
    const auto login = std::find_if(posts.cbegin(), posts.cend(),
                                    [](const auto &r) { return r.method == u"POST"; });
    QVERIFY(login != posts.cend());
    QCOMPARE(login->path, u"/cgi-bin/login"_s);
    // Compared as an ordered list: the form must send these two fields, in this order and with
    // nothing added. The blank in the password shows that a value survives the form's encoding and
    // decoding.
    const QList<std::pair<QString, QString>> fields { { u"uin"_s, u"10086"_s },
                                                      { u"pwd"_s, u"secret word"_s } };
    QCOMPARE(login->formFields, fields);
}

void TstMailStubCopy::navigationFramesReachTheGroupList()
{
    QVERIFY(ensureSession());
    const QString sid = m_stub.sessionId();
    QVERIFY(load(m_stub.url(u"/cgi-bin/frame_html?sid="_s + sid + u"&r=1"_s)));
    // The frames load on their own; wait until the left one can be clicked.
    QTRY_COMPARE_WITH_TIMEOUT(
            runJavaScript(u"(function(){var d=document.getElementById('leftFrame').contentDocument;"
                          "return d && d.getElementById('contacts') ? d.body.innerText : ''})()"_s)
                    .toString()
                    .contains(u"全部"),
            true, LoadTimeoutMs);

    m_stub.clearRequests();
    // The script reaches into the frame's document, which a browser allows only because frame and
    // top page have the same origin.
    runJavaScript(u"document.getElementById('leftFrame').contentDocument"
                  ".getElementById('contacts').click()"_s);
    // The click returns before the frame has moved on. Until the new document holds the group's
    // link the script gives an empty string, and the check is tried again.
    QTRY_COMPARE_WITH_TIMEOUT(
            runJavaScript(u"(function(){var d=document.getElementById('mainFrame').contentDocument;"
                          "return d && d.getElementById('group1002') ? 'ready' : ''})()"_s)
                    .toString(),
            u"ready"_s, LoadTimeoutMs);
    QCOMPARE(runJavaScript(u"document.getElementById('mainFrame').contentWindow.location.href"_s)
                     .toString(),
             m_stub.url(u"/cgi-bin/contact_list?sid="_s + sid).toString());

    runJavaScript(u"document.getElementById('mainFrame').contentDocument"
                  ".getElementById('group1002').click()"_s);
    // The script gives the frame's address only once the group page's heading exists, so a match
    // means that the page was drawn and not just requested.
    QTRY_COMPARE_WITH_TIMEOUT(
            runJavaScript(u"(function(){var d=document.getElementById('mainFrame').contentDocument;"
                          "return d && d.getElementById('heading') ? d.location.href : ''})()"_s)
                    .toString(),
            m_stub.url(u"/cgi-bin/contact_list?sid="_s + sid + u"&category=qq&groupid=1002"_s)
                    .toString(),
            LoadTimeoutMs);
    // The top page stays where it was: both moves happened inside the main frame.
    QVERIFY(m_view->url().toString().contains(u"/cgi-bin/frame_html?sid="));
}

// The expected text is written out in full, while the data-driven tests take theirs from the stub.
// This fixes the format independently: nickname and address follow each other without a separator,
// and the last line has no line break.
void TstMailStubCopy::copiedTextOfASmallGroupIsTheDocumentedText()
{
    QVERIFY(ensureSession());
    QVERIFY(load(groupListUrl(1002)));
    QCOMPARE(copyPageText(),
             u"工具新建组通讯录\n"
             "QQ网友(2)同事/朋友姓名↓邮箱↓\n"
             "王经理31415926@qq.com\n"
             "赵会计27182818@qq.com"_s);
}

void TstMailStubCopy::copiedTextFollowsTheGroupData_data()
{
    QTest::addColumn<int>("groupId");
    QTest::newRow("mixed nicknames") << 1001;
    QTest::newRow("slash in the name") << 1002;
    // With no friends the copy has to end after the heading lines, without a stray row.
    QTest::newRow("no friends") << 1004;
}

void TstMailStubCopy::copiedTextFollowsTheGroupData()
{
    QFETCH(int, groupId);
    QVERIFY(ensureSession());
    QVERIFY(load(groupListUrl(groupId)));
    const QString copied = copyPageText();
    const QString expected = m_stub.expectedCopiedText(groupId);
    QVERIFY2(copied == expected, firstDifference(copied, expected).constData());
}

void TstMailStubCopy::bigGroupCopiesEveryFriend()
{
    QVERIFY(ensureSession());
    QVERIFY(load(groupListUrl(1003)));
    const QString copied = copyPageText();
    // One address per friend, so a list cut short shows up in the count. The fixed first and last
    // rows then pin both ends by hand before the whole text is compared with the stub's own.
    QCOMPARE(copied.count(u"@qq.com"), 5000);
    QVERIFY(copied.startsWith(
            u"工具新建组通讯录\nQQ网友(5000)五千好友姓名↓邮箱↓\n网友1号200000000@qq.com\n"));
    QVERIFY(copied.endsWith(u"\n网友5000号200184963@qq.com"));
    const QString expected = m_stub.expectedCopiedText(1003);
    QVERIFY2(copied == expected, firstDifference(copied, expected).constData());
}

// Groups a test sets itself: spaces that HTML would fold and characters that
// are markup must come through as they are.
void TstMailStubCopy::nicknamesKeepSpacesAndMarkup()
{
    QVERIFY(ensureSession());
    const QList<qqf::test::StubGroup> defaults = m_stub.groups();
    // The names cover a blank at the end, two at the start, two in the middle, and markup. The
    // last one holds the literal text &amp;, which the page must escape once more; put in
    // unescaped, it would be copied as a bare &.
    m_stub.setGroups({ { 1005,
                         u"<b>组&名</b>"_s,
                         { { u"Tom "_s, u"12345"_s },
                           { u"  前导"_s, u"10010"_s },
                           { u"中间  两格"_s, u"10011"_s },
                           { u"a<b>&amp;c"_s, u"10012"_s } } } });
    QVERIFY(load(groupListUrl(1005)));
    const QString copied = copyPageText();
    // Put back before the comparison, because a failing QCOMPARE leaves the function at once and
    // the next tests would find this group in place of the defaults.
    m_stub.setGroups(defaults);
    QCOMPARE(copied,
             u"工具新建组通讯录\n"
             "QQ网友(4)<b>组&名</b>姓名↓邮箱↓\n"
             "Tom 12345@qq.com\n"
             "  前导10010@qq.com\n"
             "中间  两格10011@qq.com\n"
             "a<b>&amp;c10012@qq.com"_s);
}

void TstMailStubCopy::checkboxSwapsTheToolbarWords()
{
    QVERIFY(ensureSession());
    QVERIFY(load(groupListUrl(1001)));
    // Ticking the box replaces the toolbar words at the top of the copied text, so in this layout
    // the same list copies differently depending on the checkbox.
    runJavaScript(u"document.getElementById('selectAll').click()"_s);
    QCOMPARE(runJavaScript(u"document.getElementById('selectAll').checked"_s).toBool(), true);
    const QString ticked = copyPageText();
    QVERIFY2(ticked.contains(u"写信添加到通讯录"), qPrintable(ticked.left(80)));
    QVERIFY2(!ticked.contains(u"工具新建组通讯录"), qPrintable(ticked.left(80)));
    QCOMPARE(ticked, m_stub.expectedCopiedText(1001, ListCheckbox::Ticked));

    // The second click has to restore the first wording completely; a toolbar that kept the ticked
    // words would fail the last comparison.
    runJavaScript(u"document.getElementById('selectAll').click()"_s);
    QCOMPARE(runJavaScript(u"document.getElementById('selectAll').checked"_s).toBool(), false);
    QCOMPARE(copyPageText(), m_stub.expectedCopiedText(1001, ListCheckbox::Unticked));
}

// A list drawn as a table: the browser puts a TAB between a row's cells. The
// parser ends the nickname at that TAB, keeps every number whole, and the file
// the command-line tool writes has one TAB per friend's line.
void TstMailStubCopy::tableCopyGivesOneTabPerFriend()
{
    QVERIFY(ensureSession());
    const QList<qqf::test::StubGroup> defaults = m_stub.groups();
    const qqf::test::StubGroup table { 1006,
                                       u"表格组"_s,
                                       { { u"小明2008"_s, u"87654321"_s },
                                         { u"老王"_s, u"88888888"_s },
                                         { u"12345678"_s, u"12345678"_s },
                                         { u"Amy"_s, u"12341234"_s },
                                         { u"x"_s, u"520520"_s },
                                         { u"张三"_s, u"10001"_s } } };
    m_stub.setGroups({ table });
    QVERIFY(load(m_stub.url(qqf::test::groupTableAddress(m_stub.sessionId(), table.id))));
    const QString copied = copyPageText();
    m_stub.setGroups(defaults);
    QVERIFY2(copied.contains(u"小明2008\t87654321@qq.com"_s), qPrintable(copied));

    const qqf::FriendList list = qqf::ParseFriendList(copied, {});
    QCOMPARE(list.groupName, u"表格组"_s);
    QCOMPARE(list.records.size(), size_t(table.friends.size() + 1));
    for (qsizetype i = 0; i < table.friends.size(); ++i) {
        const qqf::FriendRecord record = list.records[size_t(i)];
        const QString nickname = record.nickname.toString();
        // Each friend's row starts on a line of its own.
        QCOMPARE(nickname.sliced(nickname.lastIndexOf(u'\n') + 1), table.friends[i].nickname);
        QCOMPARE(record.number.toString(), table.friends[i].qqNumber);
        QCOMPARE(record.recordText().count(u'\t'), 1);
    }

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const qqf::ExtractionResult result = qqf::test::RunExtractionOnText(copied, dir.path());
    QCOMPARE(int(result.outcome), int(qqf::ExtractionOutcome::Saved));
    QFile file(result.filePath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringDecoder gb18030("GB18030");
    const QStringList lines = QString(gb18030.decode(file.readAll())).split(u"\r\n"_s);
    QStringList friendLines;
    for (const QString &line : lines) {
        if (line.contains(u"@qq.com"_s))
            friendLines.append(line.sliced(line.lastIndexOf(u'\n') + 1));
    }
    QStringList expected;
    for (const qqf::test::StubFriend &f : table.friends)
        expected.append(f.nickname + u'\t' + f.qqNumber + u"@qq.com"_s);
    QCOMPARE(friendLines, expected);
}

QString TstMailStubCopy::frameText(const QString &frameId, const QString &selector)
{
    // Gives an empty string in three cases: no such frame, a document still loading, or no
    // matching element. Waiting for readyState keeps a poll from reading a half-built page. Frame
    // id and selector land in single-quoted strings, so neither may contain a single quote.
    return runJavaScript(uR"((function () {
        var frame = document.getElementById('%1');
        var doc = frame ? frame.contentDocument : null;
        if (!doc || doc.readyState != 'complete') return '';
        var e = doc.querySelector('%2');
        return e ? e.textContent : '';
    })())"_s.arg(frameId, selector))
            .toString();
}

void TstMailStubCopy::framed2018NavigationReachesTheGroupList()
{
    m_stub.setGeneration(Generation::Framed2018);
    // A fresh login and not ensureSession(), since the top bar is compared with this very account.
    QVERIFY(logIn(u"10086"_s, u"pw"_s));
    const QString sid = m_stub.sessionId();
    // The top bar shows the account; the navigation is in the top document.
    QTRY_COMPARE_WITH_TIMEOUT(
            runJavaScript(u"(function(){var e=document.getElementById('useraddr');"
                          "return e ? e.textContent : ''})()"_s)
                    .toString(),
            u"10086@qq.com"_s, LoadTimeoutMs);

    runJavaScript(u"document.getElementById('contacts').click()"_s);
    QTRY_COMPARE_WITH_TIMEOUT(frameText(u"mainFrame"_s, u".grp-cur"_s), u"全部(0)"_s,
                              LoadTimeoutMs);
    QCOMPARE(runJavaScript(u"document.getElementById('mainFrame').contentWindow.location.href"_s)
                     .toString(),
             m_stub.url(u"/cgi-bin/laddr_list?sid="_s + sid
                        + u"&operate=view&t=contact&view=normal&loc=frame_html,,,23"_s)
                     .toString());
    // The address book opens with no friends listed. An element that is missing altogether would
    // give the same empty text, so this check speaks only of the rows.
    QCOMPARE(frameText(u"mainFrame"_s, u"#friendList"_s).trimmed(), QString());

    runJavaScript(u"document.getElementById('mainFrame').contentDocument"
                  ".getElementById('group1002').click()"_s);
    QTRY_COMPARE_WITH_TIMEOUT(frameText(u"mainFrame"_s, u"h2"_s), u"同事/朋友"_s, LoadTimeoutMs);
    QCOMPARE(runJavaScript(u"document.getElementById('mainFrame').contentWindow.location.href"_s)
                     .toString(),
             m_stub.url(u"/cgi-bin/laddr_list?sid="_s + sid
                        + u"&operate=view&t=contact&view=qq&groupid=1002"_s)
                     .toString());
    // The open group is marked in the panel with its name and count, while the heading checked
    // above has the name alone.
    QCOMPARE(frameText(u"mainFrame"_s, u".grp-cur"_s), u"同事/朋友(2)"_s);
    QVERIFY(m_view->url().toString().contains(u"/cgi-bin/frame_html?sid="));
}

void TstMailStubCopy::framed2018CopiedText_data()
{
    QTest::addColumn<QList<StubGroup>>("groups"); // none: the 2018 defaults
    QTest::addColumn<int>("groupId");
    QTest::addColumn<QString>("expected"); // none: worked out from the groups

    // The group panel is part of the copied text, so each group's name and count come before the
    // open group's heading. The friend without a nickname is copied as (无姓名).
    QTest::newRow("as measured") << measuredGroups() << 1001
                                 << u"搜索全部联系人\n新建组通讯录\n全部(0)\n其他联系人\n"
                                    "历史联系人(0)\nQQ好友\n我的好友(3)\n我的好友\n姓名↓邮箱\n"
                                    "张三12345678@qq.com\nTom87654321@qq.com\n"
                                    "(无姓名)11223344@qq.com"_s;
    // Two groups, with the second one open: the panel must list both with their counts, but only
    // the friend of group 1002 may follow the heading.
    QList<StubGroup> two = measuredGroups();
    two.append({ 1002, u"同事/朋友"_s, { { u"王经理"_s, u"31415926"_s } } });
    QTest::newRow("other groups in the panel")
            << two << 1002
            << u"搜索全部联系人\n新建组通讯录\n全部(0)\n其他联系人\n历史联系人(0)\nQQ好友\n"
               "我的好友(3)\n同事/朋友(1)\n同事/朋友\n姓名↓邮箱\n王经理31415926@qq.com"_s;
    QTest::newRow("names of every kind") << QList<StubGroup>() << 1005 << QString();
    QTest::newRow("no friends") << QList<StubGroup>() << 1004 << QString();
    QTest::newRow("5,000 friends") << QList<StubGroup>() << 1003 << QString();
}

void TstMailStubCopy::framed2018CopiedText()
{
    QFETCH(QList<StubGroup>, groups);
    QFETCH(int, groupId);
    QFETCH(QString, expected);

    // Set before the groups, so that a row with an empty list is served the groups that stand once
    // the generation is chosen.
    m_stub.setGeneration(Generation::Framed2018);
    if (!groups.isEmpty())
        m_stub.setGroups(groups);
    // Has to follow the two settings above, because the text is worked out from the stub as it is
    // now set.
    if (expected.isEmpty())
        expected = m_stub.expectedCopiedText(groupId);
    QVERIFY(ensureSession());
    QVERIFY(load(m_stub.url(qqf::test::framed2018::groupListAddress(m_stub.sessionId(), groupId))));
    const QString copied = copyPageText();
    QVERIFY2(copied == expected, firstDifference(copied, expected).constData());
}

// Ticked rows swap the toolbar's buttons, which the copy skips all the same.
void TstMailStubCopy::framed2018TickedRowsKeepTheCopy()
{
    m_stub.setGeneration(Generation::Framed2018);
    m_stub.setGroups(measuredGroups());
    QVERIFY(ensureSession());
    QVERIFY(load(m_stub.url(qqf::test::framed2018::groupListAddress(m_stub.sessionId(), 1001))));
    // Serves as the reference: in this layout ticking a row must leave the copy exactly the same,
    // unlike the checkbox of the original one.
    const QString unticked = copyPageText();
    QVERIFY(unticked.startsWith(u"搜索全部联系人\n新建组通讯录\n"));
    // An element hidden by display: none, itself or through a parent, has no offsetParent. "true
    // false" thus means that the tools menu is shown and the write button is not.
    const QString shown = u"[document.getElementById('toolsMenu').offsetParent !== null,"
                          " document.getElementById('writeMail').offsetParent !== null]"
                          ".join(' ')"_s;
    QCOMPARE(runJavaScript(shown).toString(), u"true false"_s);

    runJavaScript(u"document.querySelector('#friendList .row-check').click()"_s);
    QCOMPARE(runJavaScript(shown).toString(), u"false true"_s);
    QCOMPARE(copyPageText(), unticked);

    runJavaScript(u"document.querySelector('#friendList .row-check').click()"_s);
    QCOMPARE(runJavaScript(shown).toString(), u"true false"_s);
}

bool TstMailStubCopy::logInToSinglePage(const QString &uin)
{
    if (!load(QUrl(m_stub.singlePageHomeUrl())))
        return false;
    // A browser still logged in goes to the mail page instead; log in anew.
    const QString login = m_stub.singlePageBaseUrl() + u"/login/login?s=index"_s;
    if (m_view->url().toString() != login && !load(QUrl(login)))
        return false;
    const QString previousSid = m_stub.sessionId();
    runJavaScript(u"document.getElementById('uin').value = '%1';"
                  "document.getElementById('pwd').value = 'pw';"
                  "document.getElementById('login').click();"_s.arg(uin));
    return qqf::test::waitFor(
            [&] {
                return m_stub.sessionId() != previousSid
                        && m_view->url().toString()
                        == m_stub.singlePageBaseUrl() + u"/home/index?sid="_s + m_stub.sessionId()
                                + u"#/list/1/1"_s;
            },
            LoadTimeoutMs);
}

bool TstMailStubCopy::openSinglePageRoute(const QString &route)
{
    m_stub.setGeneration(Generation::SinglePage);
    const QString home = m_stub.singlePageBaseUrl() + u"/home/index?sid="_s;
    if (!m_view->url().toString().startsWith(home + m_stub.sessionId())
        && !logInToSinglePage(u"10086"_s))
        return false;
    // The page moves on at once from a route it does not know: the route
    // was opened when the address held it, if only for a moment.
    QSignalSpy moved(m_view.get(), &QWebEngineView::urlChanged);
    runJavaScript(u"location.hash = '%1'"_s.arg(route));
    const auto shows = [&](const QUrl &url) { return url.fragment() == route.mid(1); };
    return qqf::test::waitFor(
            [&] {
                return shows(m_view->url())
                        || std::any_of(moved.cbegin(), moved.cend(),
                                       [&](const QList<QVariant> &change) {
                                           return shows(change.value(0).toUrl());
                                       });
            },
            LoadTimeoutMs);
}

// The session is the cookie the login sets for mail.qq.com and the sid
// together: the front page on mail.qq.com knows the browser by it, the page's
// script cannot read it, and without it the browser is logged out.
void TstMailStubCopy::singlePageSessionLivesInTheCookie()
{
    m_stub.setGeneration(Generation::SinglePage);
    m_stub.clearRequests();
    QVERIFY(logInToSinglePage(u"10086"_s));
    QCOMPARE(m_stub.loggedInUin(), u"10086"_s);
    const QString home = m_stub.singlePageBaseUrl() + u"/home/index?sid="_s + m_stub.sessionId()
            + u"#/list/1/1"_s;
    // The three mails appear only after the list data has arrived, so the request looked for below
    // is already on record.
    QTRY_COMPARE_WITH_TIMEOUT(
            runJavaScript(u"document.querySelectorAll('.mail-list-page-item').length"_s).toInt(), 3,
            LoadTimeoutMs);
    // The data came by form POST with the sid and a random r.
    const QList<qqf::test::StubRequest> requests = m_stub.requests();
    const auto data = std::find_if(requests.cbegin(), requests.cend(),
                                   [](const auto &r) { return r.path == u"/list/maillist"; });
    QVERIFY(data != requests.cend());
    QCOMPARE(data->method, u"POST"_s);
    QCOMPARE(data->host, u"wx.mail.qq.com"_s);
    QVERIFY(std::any_of(data->formFields.cbegin(), data->formFields.cend(), [&](const auto &f) {
        return f.first == u"sid" && f.second == m_stub.sessionId();
    }));
    QVERIFY(std::any_of(data->formFields.cbegin(), data->formFields.cend(),
                        [](const auto &f) { return f.first == u"r" && !f.second.isEmpty(); }));
    QCOMPARE(runJavaScript(u"document.cookie"_s).toString(), QString());

    // Visiting the front page again must end at the same address with the same session id, which
    // shows that the cookie was recognised and no new login took place.
    QVERIFY(load(QUrl(m_stub.singlePageHomeUrl())));
    QCOMPARE(m_view->url().toString(), home);

    // The removal is reported asynchronously. The spy is set up before the cookies are deleted, so
    // the report cannot be missed.
    QSignalSpy deleted(m_view->page()->profile()->cookieStore(),
                       &QWebEngineCookieStore::cookieRemoved);
    m_view->page()->profile()->cookieStore()->deleteAllCookies();
    QVERIFY(deleted.wait(LoadTimeoutMs));
    // The page's next data request finds no session and leaves for the login.
    runJavaScript(u"location.hash = '#/contacts'"_s);
    // A session lost in the middle of use leads to the login with errtype=sid, while a plain visit
    // to the front page, checked next, leads there with s=index.
    QTRY_COMPARE_WITH_TIMEOUT(m_view->url().toString(),
                              m_stub.singlePageBaseUrl() + u"/login/login?errtype=sid"_s,
                              LoadTimeoutMs);
    QVERIFY(load(QUrl(m_stub.singlePageHomeUrl())));
    QCOMPARE(m_view->url().toString(), m_stub.singlePageBaseUrl() + u"/login/login?s=index"_s);
}

// What each hash route draws, read from the page by a script.
void TstMailStubCopy::singlePageRoutesDrawTheirViews_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expected");

    const QString accounts = u"[...document.querySelectorAll('%1')].map(function (e) {"
                             " return e.querySelector('.cmp-account-nick').textContent + '/'"
                             " + e.querySelector('.cmp-account-email').textContent; }).join('|')"_s;
    // Filled in two steps: the account script first gets its selector, then goes in as the third
    // part. Group 1002 gives its element id, its title and its friends, separated by blanks.
    const QString group = u"[document.querySelector('.contacts-group-item.is-active').id,"
                          " document.querySelector('.contacts-list-title').textContent,"
                          " %1].join(' ')"_s.arg(accounts.arg(u".contacts-list-item"_s));

    QTest::newRow("account in the top bar")
            << u"#/list/1/1"_s << accounts.arg(u"#topAccount"_s) << u"鹅小企/10086@qq.com"_s;
    // Each entry reads "id:name:count". A missing id or count joins as an empty string, so the
    // drafts folder gives "4:草稿箱:" and the address book, which is no mail folder, ":通讯录:". The
    // empty object stands in for a missing count element, so that reading its text does not throw.
    QTest::newRow("sidebar")
            << u"#/list/1/1"_s
            << u"[...document.querySelectorAll('.frame-sidebar-menu')].map(function (e) {"
               " return [e.getAttribute('data-sidebar-dir-id'),"
               " e.querySelector('.sidebar-menu-text').textContent,"
               " (e.querySelector('.sidebar-menu-total') || {}).textContent].join(':');"
               " }).join('|')"_s
            << u"1:收件箱:1|4:草稿箱:|3:已发送:|5:已删除:|6:垃圾箱:|:通讯录:"_s;
    QTest::newRow("inbox") << u"#/list/1/1"_s
                           << accounts.arg(u".mail-list-page-item[data-mailid]"_s)
                           << u"QQ邮箱团队/10000@qq.com|张三/10001@qq.com|Tom Lee/55667788@qq.com"_s;
    QTest::newRow("empty folder") << u"#/list/3/1"_s
                                  << u"document.querySelector('.frame-main').innerText"_s
                                  << u"已发送（共 0 封）\n文件夹里没有邮件"_s;
    QTest::newRow("compose") << u"#/compose/new"_s
                             << u"document.querySelector('#composeTo') ? 'form' : ''"_s
                             << u"form"_s;
    QTest::newRow("address book, no group open")
            << u"#/contacts"_s
            << u"[...document.querySelectorAll('.contacts-group-title, .contacts-group-item')]"
               ".map(function (e) { return e.textContent; }).join('|')"
               " + ' rows ' + document.querySelectorAll('.contacts-list-item').length"_s
            << u"QQ好友|我的好友(6)|同事/朋友(2)|五千好友(5000)|黑名单(0)|各样好友(9) rows 0"_s;
    QTest::newRow("a group open") << u"#/contacts/qq/1002"_s << group
                                  << u"contactsGroup1002 同事/朋友 王经理/31415926@qq.com|"
                                     "赵会计/27182818@qq.com"_s;
    // Here a nameless friend stays empty, with no placeholder as in the 2018 copy. Tom's address
    // is not made from a number, and the markup in the last name must show as text.
    QTest::newRow("names of every kind")
            << u"#/contacts/qq/1005"_s << group
            << u"contactsGroup1005 各样好友 老  王/10086@qq.com|Amy Chen/20230101@qq.com|"
               "阿强99/99887766@qq.com|/11223344@qq.com|🐼熊猫😀/66668888@qq.com|"
               "张小三/31313131@qq.com|李四/41414141@qq.com|Tom/tom.lee@qq.com|"
               "<i>猫&狗</i>/70707070@qq.com"_s;
    // Rows with neither a remark nor a phone give a bare "/" and are filtered out, which leaves
    // three of the nine friends.
    QTest::newRow("remark and phone cells")
            << u"#/contacts/qq/1005"_s
            << u"[...document.querySelectorAll('.contacts-list-item')].map(function (e) {"
               " return e.querySelector('.contacts-item-remark').textContent + '/'"
               " + e.querySelector('.contacts-item-phone').textContent; })"
               ".filter(function (t) { return t != '/'; }).join('|')"_s
            << u"/13800138000|三哥/|/021-12345678"_s;
    // No friends join to an empty string, but the blank before it stays, hence the one at the end
    // of the expected text.
    QTest::newRow("empty group") << u"#/contacts/qq/1004"_s << group
                                 << u"contactsGroup1004 黑名单 "_s;
    QTest::newRow("unknown group")
            << u"#/contacts/qq/1099"_s
            << u"document.querySelector('.contacts-list-panel').textContent"_s << u"分组不存在"_s;
    // The page replaces a route it does not know with the inbox route, so the hash itself is what
    // is checked.
    QTest::newRow("unknown route") << u"#/nowhere"_s << u"location.hash"_s << u"#/list/1/1"_s;
}

void TstMailStubCopy::singlePageRoutesDrawTheirViews()
{
    QFETCH(QString, route);
    QFETCH(QString, script);
    QFETCH(QString, expected);

    QVERIFY(openSinglePageRoute(route));
    // Until a view is drawn, querySelector gives null and reading from it throws. The wrapper
    // turns that into an empty string, which no row expects, so the check is simply tried again.
    const QString guarded = u"(function () { try { return %1; } catch (e) { return ''; } })()"_s;
    QTRY_COMPARE_WITH_TIMEOUT(runJavaScript(guarded.arg(script)).toString(), expected,
                              LoadTimeoutMs);
}

// The list of 5,000 holds a screenful of rows and a few more, placed where
// they belong in a spacer as high as all of them; scrolling the container
// re-uses the same row elements for the rows that come into view.
void TstMailStubCopy::singlePageListDrawsOnlyTheRowsInView_data()
{
    QTest::addColumn<int>("firstInView");
    QTest::newRow("top") << 0;
    QTest::newRow("middle") << 2500;
    // The last position that still has a full screen below it. Scrolling to RowHeight times this
    // value is the furthest the container goes, as it equals the scroll height less the visible
    // height.
    QTest::newRow("end") << qqf::test::BigGroupSize - qqf::test::singlepage::RowsInView;
}

void TstMailStubCopy::singlePageListDrawsOnlyTheRowsInView()
{
    QFETCH(int, firstInView);
    using qqf::test::singlepage::RowHeight;
    using qqf::test::singlepage::RowsInView;

    QVERIFY(openSinglePageRoute(u"#/contacts/qq/1003"_s));
    QTRY_VERIFY_WITH_TIMEOUT(
            runJavaScript(u"document.querySelectorAll('.contacts-list-item').length"_s).toInt() > 0,
            LoadTimeoutMs);
    // The visible height must be a whole number of rows; the index sums below rely on it. The
    // scroll height is that of the complete list although few rows exist.
    QCOMPARE(
            runJavaScript(u"(function () { var s = document.querySelector('.contacts-list-scroll');"
                          " return [s.clientHeight, s.scrollHeight].join(' '); })()"_s)
                    .toString(),
            u"%1 %2"_s.arg(RowHeight * RowsInView).arg(RowHeight * qqf::test::BigGroupSize));
    // Keeps hold of a row element before the list moves, so that the end of the test can tell
    // whether it was used again or thrown away.
    runJavaScript(u"window.firstRowElement = document.querySelector('.contacts-list-item');"
                  "document.querySelector('.contacts-list-scroll').scrollTop = %1;"_s.arg(
                          RowHeight * firstInView));
    const QString drawn = u"[...document.querySelectorAll('.contacts-list-item')].map(function (e)"
                          " { return [e.getAttribute('data-index'), e.style.top,"
                          " e.querySelector('.cmp-account-nick').textContent,"
                          " e.querySelector('.cmp-account-email').textContent].join('\\t'); })"
                          ".join('\\n')"_s;
    // The line break and the TAB fence the number in, so that 0 is not found in "10". The same
    // line break is put before the drawn text to let its first row match too.
    const QString first = u"\n"_s + QString::number(firstInView) + u"\t"_s;
    QTRY_VERIFY_WITH_TIMEOUT(QString(u"\n"_s + runJavaScript(drawn).toString()).contains(first),
                             LoadTimeoutMs);

    const QStringList rows = runJavaScript(drawn).toString().split(u'\n');
    // Too few rows would leave part of the view blank; three screens or more would mean that the
    // list draws far beyond the view.
    QVERIFY2(rows.size() >= RowsInView && rows.size() < 3 * RowsInView,
             qPrintable(QString::number(rows.size())));
    const StubGroup big = m_stub.group(qqf::test::BigGroupId);
    const QList<qqf::test::ShownRow> shown = qqf::test::shownRows(big, Generation::SinglePage);
    // Stands for "no row seen yet". After the first row each index must be one higher than the
    // last, so gaps, repeats and rows out of order all fail.
    int previous = -1;
    for (const QString &row : rows) {
        const QStringList cells = row.split(u'\t');
        QCOMPARE(cells.size(), 4);
        const int index = cells[0].toInt();
        if (previous >= 0)
            QCOMPARE(index, previous + 1);
        previous = index;
        // Every row is placed by its index in the full list, not by its place among the drawn
        // ones: row 2500 sits at 2500 times the row height.
        QCOMPARE(cells[1], u"%1px"_s.arg(RowHeight * index));
        QCOMPARE(cells[2], shown[index].name);
        QCOMPARE(cells[3], shown[index].address);
    }
    QVERIFY(rows.first().section(u'\t', 0, 0).toInt() <= firstInView);
    // The last visible row is firstInView + RowsInView - 1. Together with the check above, and
    // with no gaps between the rows, this shows that the whole view is covered.
    QVERIFY(previous >= firstInView + RowsInView - 1);
    // The first row element drawn at the top is still in use, for another row
    // when the list moved.
    QCOMPARE(runJavaScript(u"window.firstRowElement.isConnected"_s).toBool(), true);
    // After a move to 2500 or to the end, an element still in use must show a far row. At the top
    // its index stays low, so that case is left out.
    if (firstInView > 20) {
        QVERIFY(runJavaScript(u"window.firstRowElement.getAttribute('data-index')"_s)
                        .toString()
                        .toInt()
                > 20);
    }
}

int main(int argc, char *argv[])
{
#ifdef Q_OS_UNIX
    // Chromium will not start its sandbox as root.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
    // Has to be set before the application object is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Qt WebEngine takes Chromium's switches from the application's arguments
    // after --webEngineArgs; the test's own arguments go to the test alone.
    std::vector<char *> arguments(argv, argv + argc);
    // Writable arrays, because argv holds plain char pointers. QApplication goes on using its
    // arguments, so these and the vector have to live until main returns.
    char marker[] = "--webEngineArgs";
    char rules[] = "--host-resolver-rules=MAP * 127.0.0.1";
    arguments.push_back(marker);
    arguments.push_back(rules);
    // Counted before the closing null pointer is added: a plain start with one argument gives 3.
    // QApplication takes the count by reference, so it must be a variable that outlives the
    // application object.
    int appArgc = int(arguments.size());
    arguments.push_back(nullptr);
    QApplication app(appArgc, arguments.data());
    // Created after the application and destroyed before it, as the browser view it owns may exist
    // only while there is a QApplication.
    TstMailStubCopy test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mailstub_copy.moc"
