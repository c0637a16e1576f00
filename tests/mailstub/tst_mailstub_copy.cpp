// The stand-in's pages in a real Qt WebEngine: logging in through the form,
// moving through the frames, and what select-all and copy put on the clipboard.
#include "tests/mailstub/mailstub.h"

#include "extract/friendlistparser.h"
#include "extract/headlessextraction.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <memory>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;
using qqf::test::ListCheckbox;
using qqf::test::MailStub;

namespace {

constexpr int LoadTimeoutMs = 20000;

// Where two texts part, for a readable failure on texts of thousands of lines.
QByteArray firstDifference(const QString &actual, const QString &expected)
{
    qsizetype i = 0;
    while (i < actual.size() && i < expected.size() && actual.at(i) == expected.at(i))
        ++i;
    const auto around = [i](const QString &s) {
        return s.mid(qMax<qsizetype>(0, i - 20), 60).toUtf8().replace('\n', "\\n");
    };
    return "texts part at " + QByteArray::number(i) + " of " + QByteArray::number(actual.size())
            + "/" + QByteArray::number(expected.size()) + ": actual \"" + around(actual)
            + "\" expected \"" + around(expected) + "\"";
}

} // namespace

class TstMailStubCopy : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void loginFormOpensTheMailPage();
    void navigationFramesReachTheGroupList();
    void copiedTextOfASmallGroupIsTheDocumentedText();
    void copiedTextFollowsTheGroupData_data();
    void copiedTextFollowsTheGroupData();
    void bigGroupCopiesEveryFriend();
    void nicknamesKeepSpacesAndMarkup();
    void checkboxSwapsTheToolbarWords();
    void tableCopyGivesOneTabPerFriend();

private:
    bool load(const QUrl &url);
    bool logIn(const QString &uin, const QString &password);
    bool ensureSession();
    QVariant runJavaScript(const QString &script);
    QString copyPageText();
    QUrl groupListUrl(int groupId) const;

    MailStub m_stub;
    std::unique_ptr<QWebEngineView> m_view;
};

void TstMailStubCopy::initTestCase()
{
    QVERIFY(m_stub.start());
    m_view = std::make_unique<QWebEngineView>();
    m_view->resize(1000, 700);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    // Editing commands go to the focused frame; without an active window there is none.
    m_view->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
}

bool TstMailStubCopy::load(const QUrl &url)
{
    QSignalSpy finished(m_view.get(), &QWebEngineView::loadFinished);
    m_view->load(url);
    if (!finished.wait(LoadTimeoutMs))
        return false;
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
    if (!QTest::qWaitFor([&] { return done; }, LoadTimeoutMs))
        return u"<no answer>"_s;
    return result;
}

// Select-all and copy, as the program does it; empty when nothing arrived.
QString TstMailStubCopy::copyPageText()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    if (!QTest::qWaitFor([&] { return clipboard->text().isEmpty(); }, LoadTimeoutMs))
        return {};
    m_view->setFocus();
    m_view->page()->triggerAction(QWebEnginePage::SelectAll);
    // The selection arrives asynchronously; copying before it would copy nothing.
    if (!QTest::qWaitFor([&] { return m_view->hasSelection(); }, LoadTimeoutMs))
        return {};
    QSignalSpy changed(clipboard, &QClipboard::dataChanged);
    m_view->page()->triggerAction(QWebEnginePage::Copy);
    const bool arrived = QTest::qWaitFor(
            [&] { return !changed.isEmpty() && !clipboard->text().isEmpty(); }, LoadTimeoutMs);
    const QString text = arrived ? clipboard->text() : QString();
    m_view->page()->triggerAction(QWebEnginePage::Unselect);
    return text;
}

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
    return QTest::qWaitFor(
            [&] {
                return m_view->url().toString().contains(u"/cgi-bin/frame_html?sid=")
                        && m_stub.sessionId() != previousSid;
            },
            LoadTimeoutMs);
}

bool TstMailStubCopy::ensureSession()
{
    return !m_stub.sessionId().isEmpty() || logIn(u"10000"_s, u"pw"_s);
}

void TstMailStubCopy::loginFormOpensTheMailPage()
{
    m_stub.clearRequests();
    QVERIFY(logIn(u"10086"_s, u"secret word"_s));
    QCOMPARE(m_stub.loggedInUin(), u"10086"_s);
    QVERIFY(!m_stub.sessionId().isEmpty());
    QCOMPARE(QUrlQuery(m_view->url()).queryItemValue(u"sid"_s), m_stub.sessionId());
    QVERIFY(QUrlQuery(m_view->url()).hasQueryItem(u"r"_s));

    const auto posts = m_stub.requests();
    const auto login = std::find_if(posts.cbegin(), posts.cend(),
                                    [](const auto &r) { return r.method == u"POST"; });
    QVERIFY(login != posts.cend());
    QCOMPARE(login->path, u"/cgi-bin/login"_s);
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
    runJavaScript(u"document.getElementById('leftFrame').contentDocument"
                  ".getElementById('contacts').click()"_s);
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
    m_stub.setGroups({ { 1005,
                         u"<b>组&名</b>"_s,
                         { { u"Tom "_s, u"12345"_s },
                           { u"  前导"_s, u"10010"_s },
                           { u"中间  两格"_s, u"10011"_s },
                           { u"a<b>&amp;c"_s, u"10012"_s } } } });
    QVERIFY(load(groupListUrl(1005)));
    const QString copied = copyPageText();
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
    runJavaScript(u"document.getElementById('selectAll').click()"_s);
    QCOMPARE(runJavaScript(u"document.getElementById('selectAll').checked"_s).toBool(), true);
    const QString ticked = copyPageText();
    QVERIFY2(ticked.contains(u"写信添加到通讯录"), qPrintable(ticked.left(80)));
    QVERIFY2(!ticked.contains(u"工具新建组通讯录"), qPrintable(ticked.left(80)));
    QCOMPARE(ticked, m_stub.expectedCopiedText(1001, ListCheckbox::Ticked));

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
    const qqf::ExtractionResult result = qqf::RunHeadlessExtraction(copied, dir.path());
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

int main(int argc, char *argv[])
{
#ifdef Q_OS_UNIX
    // Chromium will not start its sandbox as root.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TstMailStubCopy test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mailstub_copy.moc"
