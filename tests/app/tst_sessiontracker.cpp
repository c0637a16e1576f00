/*
 * Feeds page addresses to a session tracker built over fakes and checks the status text, progress,
 * pictures, session value and login state that follow. The table-driven tests take their rows from
 * a _data slot, and their bodies build fresh objects for each row, so no row depends on another.
 * The fakes that take the log write to one shared list of lines, which lets a test compare the
 * order of effects and notice extra ones. The step-one test needs no tracker: it sets the fake
 * browser's location and calls RunStepOne directly.
 */
#include "app/mailservicescope.h"
#include "app/sessiontracker.h"
#include "app/stepone.h"
#include "platform/textbox.h"
#include "tests/support/fakebrowser.h"
#include "tests/support/fakemessagebox.h"
#include "tests/support/fakepictures.h"
#include "tests/support/fakeprogressbar.h"
#include "tests/support/fakestatusbar.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace qqf::test;

namespace {

// Both the start address given to the code under test and the base of the service scope. The
// expected "navigate" lines are built from it. Rows whose host is "m" lie outside that scope, so
// they exercise rules that go by address markers alone.
const QString Home = u"https://mail.example"_s;

// A tracker over fakes, with an initial session value; the mail service is
// mail.example and its subdomains.
struct Tracked
{
    // The session box can be filled beforehand, so that a test can tell a value left alone from
    // one overwritten with nothing.
    explicit Tracked(const QString &sessionId = {}) : sid(sessionId)
    {
        // The lambda owns its scope object through the init-capture, so the check stays valid
        // after the constructor returns.
        tracker.setServiceScope([scope = qqf::MailServiceScope(Home, { u"mail.example"_s })](
                                        const QUrl &url) { return scope.contains(url); });
    }
    // Members are initialised in declaration order: the log has to come before the fakes built on
    // it, and the tracker last, after everything passed to it. Reordering them would hand out
    // objects not yet constructed.
    Log log;
    FakeBrowser browser { log };
    FakeStatusBar statusBar { log };
    FakeProgressBar progressBar;
    FakePictures pictures;
    qqf::PlainTextBox sid;
    qqf::SessionTracker tracker { browser, statusBar, progressBar, pictures, sid, Home };
};

} // namespace

// Qt Test runs the private slots in declaration order; a slot ending in _data is not a test but
// fills the table for its namesake.
class TestSessionTracker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rules_data();
    void rules();
    void routeChangesTakeNoSession_data();
    void routeChangesTakeNoSession();
    void captureSessionId_data();
    void captureSessionId();
    void logout();
    void singlePageLogout();
    void downloadsKeepTheBrowserSilent();
    void loggedIn_data();
    void loggedIn();
    void stepOne_data();
    void stepOne();
};

// Each row is a single finished load on a fresh tracker, with the complete visible state expected
// after it.
void TestSessionTracker::rules_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("topLevel");
    QTest::addColumn<QString>("status");
    QTest::addColumn<float>("progress");
    QTest::addColumn<int>("picture"); // 0 none, 1 grey, 2 green
    QTest::addColumn<QString>("sessionId");

    // The same text that rules() puts in the session box at the start, so a row expecting it fails
    // on any write, even of an empty value.
    const QString none = u"(unchanged)"_s;
    QTest::newRow("login page") << u"https://m/cgi-bin/loginpage?x"_s << true << u"请登录！"_s
                                << 0.0f << 1 << none;
    QTest::newRow("mail frame, top level") << u"https://m/cgi-bin/frame_html?sid=AbC&r=9"_s << true
                                           << u"请调出好友！"_s << 0.0f << 2 << u"AbC"_s;
    QTest::newRow("mail frame in a frame: no capture")
            << u"https://m/cgi-bin/frame_html?sid=AbC&r=9"_s << false << u"请调出好友！"_s << 0.0f
            << 2 << none;
    // The address holds both the login and the mail frame marker; the green picture and the mail
    // frame's status must be what remains.
    QTest::newRow("login page and mail frame: rule 2 wins")
            << u"https://m/loginpage/frame_html?sid=1"_s << false << u"请调出好友！"_s << 0.0f << 2
            << none;
    QTest::newRow("address book") << u"https://m/cgi-bin/contact_list?sid=1"_s << false
                                  << u"调出好友"_s << 39.0f << 1 << none;
    QTest::newRow("group list: contact and group")
            << u"https://m/cgi-bin/contact_list?category=qq&groupid=1001"_s << false
            << u"调出好友"_s << 39.0f << 1 << none;
    // The address has a group number but no "contact", so status and progress change while neither
    // picture is shown.
    QTest::newRow("group marker alone keeps pictures")
            << u"https://m/x?t=qq&groupid=1002"_s << false << u"调出好友"_s << 39.0f << 0 << none;
    QTest::newRow("markers are case-sensitive")
            << u"https://m/LoginPage/Contact"_s << true << u""_s << 0.0f << 0 << none;
    QTest::newRow("no marker") << u"https://m/other"_s << true << u""_s << 0.0f << 0 << none;
    QTest::newRow("no address") << QString() << true << u""_s << 0.0f << 0 << none;

    // The later single-page service: its mail page is the mail frame.
    QTest::newRow("single page, top level")
            << u"https://wx.mail.example/home/index?sid=AbC&r=9#/list/1/1"_s << true
            << u"请调出好友！"_s << 0.0f << 2 << u"AbC"_s;
    // Here sid is not the first parameter and no "&r=" follows it: the value runs from after
    // "sid=" to the "#", giving X_y-Z.
    QTest::newRow("single page: the value ends at #")
            << u"https://wx.mail.example/home/index?t=1&sid=X_y-Z#/list/1/1"_s << true
            << u"请调出好友！"_s << 0.0f << 2 << u"X_y-Z"_s;
    QTest::newRow("single page in a frame: nothing")
            << u"https://wx.mail.example/home/index?sid=AbC#/list/1/1"_s << false << u""_s << 0.0f
            << 0 << none;
    // The host mail.example.net begins with mail.example but is not a subdomain of it, so a prefix
    // comparison of hosts would fail this row.
    QTest::newRow("single page outside the service: nothing")
            << u"https://mail.example.net/home/index?sid=AbC"_s << true << u""_s << 0.0f << 0
            << none;
    // Two near misses in one address: "sidx" is another parameter name, and "sid=2" stands after
    // the "#", outside the query.
    QTest::newRow("single page without a value: nothing")
            << u"https://wx.mail.example/home/index?sidx=1#/x?sid=2"_s << true << u""_s << 0.0f << 0
            << none;
    // The path must match to its end: "indexes" merely begins with "index".
    QTest::newRow("single page, another path: nothing")
            << u"https://wx.mail.example/home/indexes?sid=AbC"_s << true << u""_s << 0.0f << 0
            << none;
    // Its login page is the login page, though its address lacks the marker.
    QTest::newRow("single page's login page") << u"https://wx.mail.example/login/login?s=index"_s
                                              << true << u"请登录！"_s << 0.0f << 1 << none;
    QTest::newRow("single page's login page in a frame: nothing")
            << u"https://wx.mail.example/login/login?s=index"_s << false << u""_s << 0.0f << 0
            << none;
    QTest::newRow("a login page outside the service: nothing")
            << u"https://mail.example.net/login/login"_s << true << u""_s << 0.0f << 0 << none;
    // A route of the page that names contacts is the address book, as before.
    QTest::newRow("single page, contacts route")
            << u"https://wx.mail.example/home/index?sid=S1#/contacts"_s << true << u"调出好友"_s
            << 39.0f << 1 << u"S1"_s;
}

// Runs one row: one documentComplete call, then every output is compared, including those the row
// expects to stay as they were.
void TestSessionTracker::rules()
{
    QFETCH(QString, address);
    QFETCH(bool, topLevel);
    QFETCH(QString, status);
    QFETCH(float, progress);
    QFETCH(int, picture);
    QFETCH(QString, sessionId);

    Tracked t(u"(unchanged)"_s);
    t.tracker.documentComplete(topLevel, address);

    QCOMPARE(t.statusBar.statusText(), status);
    QCOMPARE(t.progressBar.value(), progress);
    // Both pictures are checked in every row, so showing one without hiding the other fails.
    QCOMPARE(t.pictures.image1Visible, picture == 1);
    QCOMPARE(t.pictures.image2Visible, picture == 2);
    // The address book shows the grey picture too, so the status text picks out the login rows,
    // where its tooltip is checked.
    if (picture == 1 && status == u"请登录！")
        QCOMPARE(t.pictures.image1ToolTip, u"退出"_s);
    if (picture == 2)
        QCOMPARE(t.pictures.image2ToolTip, u"退出"_s);
    QCOMPARE(t.sid.text(), sessionId);
    // Finishing a load may update the display but must not send the browser anywhere.
    QVERIFY(t.log.lines.filter(u"navigate"_s).isEmpty());
}

// The rows fix where the value starts and ends when it is cut from a framed mail page's address.
void TestSessionTracker::captureSessionId_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("sessionId");

    QTest::newRow("up to &r=") << u"https://m/cgi-bin/frame_html?sid=abc123&r=xyz"_s << u"abc123"_s;
    QTest::newRow("no &r=: the rest") << u"https://m/cgi-bin/frame_html?sid=abc"_s << u"abc"_s;
    // Parameters other than "&r=" do not end the value, so "&lang=zh" stays part of it.
    QTest::newRow("other pairs stay in")
            << u"https://m/cgi-bin/frame_html?sid=abc&lang=zh&r=1"_s << u"abc&lang=zh"_s;
    // A second marker ends the value as well: the text between the two markers is "one&x=", and
    // the later "two" is not used.
    QTest::newRow("marker twice")
            << u"https://m/cgi-bin/frame_html?sid=one&x=cgi-bin/frame_html?sid=two&r=3"_s
            << u"one&x="_s;
    // The end is looked for after the marker only. Taking the first "&r=" of the address would put
    // the end before the start.
    QTest::newRow("&r= before the marker plays no part")
            << u"https://m/?a=1&r=2/cgi-bin/frame_html?sid=s9"_s << u"s9"_s;
    QTest::newRow("ends with the marker: empty") << u"https://m/cgi-bin/frame_html?sid="_s << u""_s;
}

void TestSessionTracker::captureSessionId()
{
    QFETCH(QString, address);
    QFETCH(QString, sessionId);
    const auto sid = qqf::CaptureSessionId(address);
    // QVERIFY leaves the test on failure, so the optional is not dereferenced when empty. An empty
    // string still counts as a value, as the last row needs.
    QVERIFY(sid.has_value());
    QCOMPARE(*sid, sessionId);
}

// An address that a page gives itself without a load (a route of a page drawn
// by its scripts, or a history entry it wrote) shows in the status line and
// the pictures like any other, but never sets the session value: a page could
// name any session it liked.
void TestSessionTracker::routeChangesTakeNoSession_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("picture"); // 1 grey, 2 green

    QTest::newRow("mail frame address")
            << u"https://m/cgi-bin/frame_html?sid=PUSHED&r=2"_s << u"请调出好友！"_s << 2;
    // The marker is recognised in the fragment too, which is why a route alone can produce the
    // mail frame's status.
    QTest::newRow("mail frame address in the fragment")
            << u"https://wx.mail.example/home/index#cgi-bin/frame_html?sid=PUSHED"_s
            << u"请调出好友！"_s << 2;
    QTest::newRow("single page's mail page")
            << u"https://wx.mail.example/home/index?sid=PUSHED#/list/1/1"_s << u"请调出好友！"_s
            << 2;
    QTest::newRow("contacts route")
            << u"https://wx.mail.example/home/index?sid=PUSHED#/contacts"_s << u"调出好友"_s << 1;
}

// Sends the same address twice, first as a route change and then as a top-level load, so that the
// way it arrived is the only difference.
void TestSessionTracker::routeChangesTakeNoSession()
{
    QFETCH(QString, address);
    QFETCH(QString, status);
    QFETCH(int, picture);

    Tracked t(u"LOADED"_s);
    t.tracker.addressChanged(address);
    QCOMPARE(t.statusBar.statusText(), status);
    QCOMPARE(t.pictures.image1Visible, picture == 1);
    QCOMPARE(t.pictures.image2Visible, picture == 2);
    QCOMPARE(t.sid.text(), u"LOADED"_s);
    // The box holds LOADED because the fixture put it there; sessionId() stays empty because the
    // tracker has captured nothing.
    QCOMPARE(t.tracker.sessionId(), QString());

    // The same address loaded as the top-level document does set it.
    t.tracker.documentComplete(true, address);
    // The value ends at "&r=" in the first row, at the end of the address in the second and at "#"
    // in the others; all give PUSHED.
    QCOMPARE(t.tracker.sessionId(), u"PUSHED"_s);
}

// Logs out before and after a capture and compares the whole log, so an extra status or navigation
// line would fail.
void TestSessionTracker::logout()
{
    Tracked t;
    // Before any capture the session value is simply empty.
    t.tracker.logout();
    // The captured value is "S1&k=v", and it goes into the logout address exactly as captured,
    // without escaping the "&".
    t.tracker.documentComplete(true, u"https://m/cgi-bin/frame_html?sid=S1&k=v&r=2"_s);
    t.tracker.logout();
    QCOMPARE(
            t.log.lines,
            (QStringList {
                    u"navigate https://mail.example/cgi-bin/logout?sid=&loc=frame_html,,,5"_s,
                    u"status 请调出好友！"_s,
                    u"navigate https://mail.example/cgi-bin/logout?sid=S1&k=v&loc=frame_html,,,5"_s }));
    // Logging out leaves the session value as it was.
    QCOMPARE(t.sid.text(), u"S1&k=v"_s);
}

void TestSessionTracker::singlePageLogout()
{
    Tracked t;
    t.tracker.documentComplete(true, u"https://wx.mail.example/home/index?sid=N1#/list/1/1"_s);
    QVERIFY(t.tracker.loggedIn());
    // Emptied in place, since the fakes go on writing to this same object; it drops the status
    // line of the login above.
    t.log = {};
    t.tracker.logout();
    // No logout address is known there: the session is forgotten first.
    QCOMPARE(t.log.lines,
             (QStringList { u"delete session data"_s, u"navigate "_s + Home,
                            u"status 请登录！"_s }));
    // No load is reported after the logout, so the pictures and the login state must change within
    // the call itself.
    QVERIFY(t.pictures.image1Visible);
    QVERIFY(!t.pictures.image2Visible);
    QCOMPARE(t.pictures.image1ToolTip, u"退出"_s);
    QVERIFY(!t.tracker.loggedIn());

    // After the framed mail page, its logout address again.
    t.tracker.documentComplete(true, u"https://wx.mail.example/home/index?sid=N2"_s);
    // The latest mail page decides: F1 replaces N2, and logout goes back to the framed service's
    // address.
    t.tracker.documentComplete(true, u"https://mail.example/cgi-bin/frame_html?sid=F1&r=2"_s);
    t.log = {};
    t.tracker.logout();
    QCOMPARE(t.log.lines,
             QStringList {
                     u"navigate https://mail.example/cgi-bin/logout?sid=F1&loc=frame_html,,,5"_s });
}

// Every notification silences the browser again, not just the first.
void TestSessionTracker::downloadsKeepTheBrowserSilent()
{
    Tracked t;
    t.tracker.downloadNotification();
    t.tracker.downloadNotification();
    QCOMPARE(t.log.lines, (QStringList { u"silent 1"_s, u"silent 1"_s }));
}

// Whether someone is logged in, after each address in turn; the changes are
// told as they come ("+" logged in, "-" out).
void TestSessionTracker::loggedIn_data()
{
    QTest::addColumn<QStringList>("addresses"); // "top " or "frame " and the address
    QTest::addColumn<QString>("states");        // after each address: "1" in, "0" out
    QTest::addColumn<QString>("told");

    // The address book pages keep the login, so the states read 0, 1, 1, 1, 0, while only the two
    // changes are told.
    QTest::newRow("login, mail frame, address book, login page again")
            << QStringList { u"top https://m/cgi-bin/loginpage"_s,
                             u"top https://m/cgi-bin/frame_html?sid=S&r=1"_s,
                             u"frame https://m/cgi-bin/contact_list?sid=S"_s,
                             u"frame https://m/cgi-bin/contact_list?sid=S&groupid=1001"_s,
                             u"top https://m/cgi-bin/loginpage?s=logout"_s }
            << u"01110"_s << u"+-"_s;
    // An expired session shows the login page inside a frame.
    QTest::newRow("login page in a frame")
            << QStringList { u"top https://m/cgi-bin/frame_html?sid=S&r=1"_s,
                             u"frame https://m/cgi-bin/loginpage?errtype=sid"_s }
            << u"10"_s << u"+-"_s;
    // The framed page does not count. The two top-level loads after it both leave the state at 1,
    // but "+" is told once.
    QTest::newRow("single page, top level only")
            << QStringList { u"frame https://wx.mail.example/home/index?sid=S#/list/1/1"_s,
                             u"top https://wx.mail.example/home/index?sid=S#/list/1/1"_s,
                             u"top https://wx.mail.example/home/index?sid=S#/contacts"_s }
            << u"011"_s << u"+"_s;
    // A "sid=" in the address is not enough for a login; the page must be a mail page.
    QTest::newRow("other pages change nothing")
            << QStringList { u"top https://m/"_s, u"top https://m/cgi-bin/today?sid=S"_s }
            << u"00"_s << QString();
}

void TestSessionTracker::loggedIn()
{
    QFETCH(QStringList, addresses);
    QFETCH(QString, states);
    QFETCH(QString, told);

    Tracked t;
    QString changes;
    // Set before the first address, so that no change is missed.
    t.tracker.setLoginChanged([&changes](bool in) { changes += in ? u'+' : u'-'; });
    QString seen;
    for (const QString &line : addresses) {
        const qsizetype space = line.indexOf(u' ');
        t.tracker.documentComplete(line.first(space) == u"top", line.sliced(space + 1));
        seen += t.tracker.loggedIn() ? u'1' : u'0';
    }
    QCOMPARE(seen, states);
    QCOMPARE(changes, told);
}

// The login check of this step goes by the location text alone, apart from the tracker's state.
void TestSessionTracker::stepOne_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("loggedIn");

    QTest::newRow("mail frame") << u"https://m/cgi-bin/frame_html?sid=1&r=2"_s << true;
    // "inside" contains "sid", and that is enough, wherever it stands in the address.
    QTest::newRow("sid inside a word") << u"https://m/inside/x"_s << true;
    QTest::newRow("capitals only") << u"https://m/SID/x"_s << false;
    QTest::newRow("nothing loaded") << QString() << false;
}

void TestSessionTracker::stepOne()
{
    QFETCH(QString, location);
    QFETCH(bool, loggedIn);
    Log log;
    FakeBrowser browser(log);
    browser.location = location;
    FakeStatusBar statusBar(log);
    FakeMessageBox messages(log);
    // The location has to be set before this call, which chooses its message by it.
    qqf::RunStepOne(statusBar, browser, messages, Home);

    const QString guide =
            u"请按照下面步骤调出你的QQ好友：\r首先，点击左侧导航栏中的“通讯录”。点击后右侧会出现一个新的导航栏。\r然后，在右侧出现的导航栏中找到“QQ好友”，点击其下方你要提取的好友所在分组，如“我的好友”。\r完成以上操作后，点击软件工具栏“第二步：提取好友”。"_s;
    const QString notLoggedIn =
            u"本软件通过登录QQ邮箱提取你的好友。你还没有登录，请登录后再点击此按钮！在本窗口点击“快速登录”，或填写QQ号码和密码登录。"_s;
    if (loggedIn) {
        // The list ends with the message: someone logged in is not sent to the start page.
        QCOMPARE(log.lines, (QStringList { u"status 调出好友"_s, u"message [] "_s + guide }));
    } else {
        // The way home starts only once the message is closed.
        QCOMPARE(log.lines,
                 (QStringList { u"status 调出好友"_s, u"message [] "_s + notLoggedIn,
                                u"navigate "_s + Home }));
    }
}

// Creates no application object, so the tests and fakes here must do without widgets and an event
// loop.
QTEST_APPLESS_MAIN(TestSessionTracker)
#include "tst_sessiontracker.moc"
