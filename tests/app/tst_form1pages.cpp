// The window with the stand-in mail service, worked with real mouse clicks
// (xdotool under openbox): which links of a mail stay in the window, open a
// window of their own or go to the desktop's browser, and what becomes of
// windows that a page's script writes into; attachments that ask where to go;
// and a list whose heading is longer than an edit control holds.
//
// A row that could end the program runs in a process of its own (this test,
// started again for that row alone), so that a crash fails the row.
//
// Every host resolves to 127.0.0.1 (Chromium's --host-resolver-rules), so a
// page of another host that the window should never load would reach the
// stand-in and show in its requests. HOME points into a temporary folder, for
// the Downloads folder.

#include "app/hiddentextbox.h"
#include "app/main_window.h"
#include "platform/qt/browsersession.h"
#include "platform/qt/elidedlabel.h"
#include "platform/qt/popupwindow.h"
#include "platform/qt/qtclipboard.h"
#include "platform/qt/webenginebrowser.h"
#include "platform/qt/webengineenvironment.h"
#include "platform/qt/webenginepage.h"
#include "tests/mailstub/mailstub.h"
#include "tests/support/eventwait.h"
#include "tests/support/messageboxcloser.h"
#include "tests/support/realinput.h"
#include "tests/support/standinhosts.h"
#include "tests/support/testfiles.h"
#include "tests/support/testwindow.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace qqf::test;

namespace {

constexpr int Timeout = 30000;
// A page that never gets a document of its own is dropped after this wait
// (ten seconds in the program): long enough for the page whose opener sends
// it on after a second.
constexpr auto NewWindowWait = std::chrono::seconds(4);
constexpr int DropTimeout = 20000;

QString g_home;
// Set in the process that runs one row apart.
const char ApartVariable[] = "QQFRIENDS_TEST_ROW_APART";

QVariant evaluate(QWebEngineView *view, const QString &script)
{
    auto answer = std::make_shared<std::optional<QVariant>>();
    view->page()->runJavaScript(script, [answer](const QVariant &value) { *answer = value; });
    if (!waitFor([&] { return answer->has_value(); }, Timeout))
        return {};
    return **answer;
}

// The middle of an element of the mail frame (or of the top document), in the
// view's coordinates; nothing while it is not drawn.
std::optional<QPoint> elementCenter(QWebEngineView *view, const QString &frameId, const QString &id)
{
    const QVariantList box = evaluate(view, uR"((function () {
        var doc = document, dx = 0, dy = 0;
        if ('%1') {
            var frame = document.getElementById('%1');
            if (!frame || !frame.contentDocument) return null;
            var f = frame.getBoundingClientRect();
            dx = f.left + frame.clientLeft; dy = f.top + frame.clientTop;
            doc = frame.contentDocument;
        }
        var e = '%2' ? doc.getElementById('%2') : document.getElementById('%1');
        if (!e) return null;
        var r = e.getBoundingClientRect();
        if (r.width == 0 || doc.readyState != 'complete') return null;
        return [dx + r.left + r.width / 2, dy + r.top + r.height / 2];
    })())"_s.arg(frameId, id))
                                     .toList();
    if (box.size() != 2)
        return std::nullopt;
    return QPoint(qRound(box[0].toDouble()), qRound(box[1].toDouble()));
}

} // namespace

class TestForm1Pages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void linksInAMail_data();
    void linksInAMail();
    void attachmentAsksWhereToSave_data();
    void attachmentAsksWhereToSave();
    void attachmentOffersTheDownloadsFolder_data();
    void attachmentOffersTheDownloadsFolder();
    void longHeadingKeptWhole();

private:
    // Logs in (once), shows the mail frame page and opens the mail in it.
    bool openMail();
    bool clickInPage(const QString &frameId, const QString &id);
    bool stubWasAskedFor(const QString &path) const;
    // The whole text of the download status while it shows.
    QString downloadStatus() const;
    // Runs the current row in a new process of this test and fails it when
    // that process fails or dies.
    void runRowApart();

    MailStub m_stub;
    std::unique_ptr<TestWindow> m_window;
    qqf::Form1 *m_form = nullptr;
    std::unique_ptr<RealInput> m_input;
};

void TestForm1Pages::initTestCase()
{
    QVERIFY(m_stub.start());
    m_input = std::make_unique<RealInput>();
    QVERIFY2(m_input->problem().isEmpty(), qPrintable(m_input->problem()));
    m_window = std::make_unique<TestWindow>(m_stub.baseUrl());
    QVERIFY(m_window->isValid());
    m_form = &m_window->form();
    m_form->browser()->session()->setNewWindowWait(NewWindowWait);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));

    // Logging in is the end-to-end test's business; here the form is sent
    // by script.
    QWebEngineView *view = m_form->browser();
    QTRY_VERIFY_WITH_TIMEOUT(elementCenter(view, {}, u"uin"_s).has_value(), Timeout);
    evaluate(view,
             u"document.getElementById('uin').value = '10001';"
             "document.getElementById('loginform').submit();"_s);
    QTRY_VERIFY_WITH_TIMEOUT(!m_stub.sessionId().isEmpty(), Timeout);
    QTRY_COMPARE_WITH_TIMEOUT(m_form->sessionId(), m_stub.sessionId(), Timeout);
}

void TestForm1Pages::cleanupTestCase()
{
    m_form = nullptr;
    m_window.reset();
    m_input.reset();
}

void TestForm1Pages::init()
{
    m_window->log.lines.clear();
}

void TestForm1Pages::cleanup()
{
    for (QWidget *window : m_form->browser()->session()->windows())
        delete window;
}

bool TestForm1Pages::openMail()
{
    QWebEngineView *view = m_form->browser();
    const QString sid = m_stub.sessionId();
    QSignalSpy loads(view->page(), &QWebEnginePage::loadFinished);
    m_form->browser()->navigate(m_stub.baseUrl() + u"/cgi-bin/frame_html?sid="_s + sid + u"&r=1"_s);
    if (!waitFor([&] { return !loads.isEmpty(); }, Timeout)
        || !waitFor([&] { return elementCenter(view, u"mainFrame"_s, {}).has_value(); }, Timeout))
        return false;
    evaluate(view,
             u"document.getElementById('mainFrame').src = '/cgi-bin/readmail?sid=%1';"_s.arg(sid));
    const bool shown = waitFor(
            [&] { return elementCenter(view, u"mainFrame"_s, u"attachment"_s).has_value(); },
            Timeout);
    m_stub.clearRequests();
    m_window->log.lines.clear();
    return shown;
}

bool TestForm1Pages::clickInPage(const QString &frameId, const QString &id)
{
    QWebEngineView *view = m_form->browser();
    const auto point = elementCenter(view, frameId, id);
    return point && m_input->activate(m_form) && m_input->click(view, *point);
}

bool TestForm1Pages::stubWasAskedFor(const QString &path) const
{
    for (const StubRequest &request : m_stub.requests()) {
        if (request.path == path)
            return true;
    }
    return false;
}

QString TestForm1Pages::downloadStatus() const
{
    const auto *label = m_form->findChild<qqf::ElidedLabel *>(u"downloadStatus"_s);
    return label && label->isVisible() ? label->wholeText() : QString();
}

void TestForm1Pages::runRowApart()
{
    QProcess row;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ApartVariable), u"1"_s);
    row.setProcessEnvironment(environment);
    row.setProcessChannelMode(QProcess::MergedChannels);
    row.start(QCoreApplication::applicationFilePath(),
              { QString::fromLatin1(QTest::currentTestFunction()) + u':'
                + QString::fromUtf8(QTest::currentDataTag()) });
    QVERIFY(row.waitForStarted());
    const bool ended =
            waitFor([&] { return row.state() == QProcess::NotRunning; }, 3 * Timeout + DropTimeout);
    if (!ended) {
        row.kill();
        row.waitForFinished();
    }
    const QByteArray output = row.readAll().right(4000);
    QVERIFY2(ended, output.constData());
    QVERIFY2(row.exitStatus() == QProcess::NormalExit,
             QByteArray("the program died: " + output).constData());
    QVERIFY2(row.exitCode() == 0, output.constData());
}

void TestForm1Pages::linksInAMail_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("handedOver"); // the desktop's browser opens this
    QTest::addColumn<QString>("window");     // a window of its own shows this
    QTest::addColumn<QString>("top");        // the window's browser then shows this
    // A script wrote a document into an empty window first.
    QTest::addColumn<bool>("written");

    // %1 stands for the stand-in's port, %2 for the session id.
    const QString mailFrame = u"http://127.0.0.1:%1/cgi-bin/frame_html?sid=%2&r=1"_s;
    const QString addressBook = u"http://res.mail.qq.com:%1/cgi-bin/contact_list?sid=%2"_s;
    QTest::newRow("link to another host, new window")
            << u"outsideLink"_s << u"http://www.example.com:%1/news?from=mail"_s << QString()
            << mailFrame << false;
    QTest::newRow("link to another host, same window")
            << u"outsideTopLink"_s << u"http://www.example.com:%1/news?from=top"_s << QString()
            << mailFrame << false;
    QTest::newRow("script opens a window to another host")
            << u"outsideScript"_s << u"http://www.example.com:%1/popup"_s << QString() << mailFrame
            << false;
    QTest::newRow("link to a subdomain, new window")
            << u"subdomainLink"_s << QString() << addressBook << mailFrame << false;
    QTest::newRow("link to a subdomain, same window")
            << u"subdomainTopLink"_s << QString() << QString()
            << u"http://res.mail.qq.com:%1/cgi-bin/readmail?sid=%2"_s << false;
    // Qt WebEngine 6.4 crashes when such a window is shown: these rows run
    // apart, and the program must live through them.
    QTest::newRow("script writes into an empty window")
            << u"emptyWindowWrite"_s << QString() << QString() << mailFrame << true;
    QTest::newRow("script writes into an empty window, then sends it into the service")
            << u"emptyWindowWriteThenGo"_s << QString() << addressBook << mailFrame << true;
    // The click was in the mail, not in the advertisement's frame, which
    // opens no window of its own.
    QTest::newRow("frame of another site tries to write into an empty window")
            << u"advertisement"_s << QString() << QString() << mailFrame << false;
}

void TestForm1Pages::linksInAMail()
{
    QFETCH(QString, element);
    QFETCH(QString, handedOver);
    QFETCH(QString, window);
    QFETCH(QString, top);
    QFETCH(bool, written);
    if (written && !qEnvironmentVariableIsSet(ApartVariable)) {
        runRowApart();
        return;
    }
    const QString port = QString::number(QUrl(m_stub.baseUrl()).port());
    const QString sid = m_stub.sessionId();
    for (QString *address : { &handedOver, &window, &top })
        address->replace(u"%1"_s, port).replace(u"%2"_s, sid);

    QVERIFY(openMail());
    const QString statusBefore = m_form->statusText();
    QCOMPARE(statusBefore, u"请调出好友！"_s);
    qqf::BrowserSession *session = m_form->browser()->session();
    QVERIFY(clickInPage(u"mainFrame"_s, element));
    if (written)
        QTRY_VERIFY_WITH_TIMEOUT(stubWasAskedFor(WrittenPath.toString()), Timeout);
    if (element == u"advertisement"_s)
        QTRY_VERIFY_WITH_TIMEOUT(stubWasAskedFor(AdvertisementPath.toString()), Timeout);

    if (!handedOver.isEmpty()) {
        QTRY_COMPARE_WITH_TIMEOUT(m_window->log.lines, QStringList { u"web "_s + handedOver },
                                  Timeout);
    } else if (!window.isEmpty()) {
        QTRY_COMPARE_WITH_TIMEOUT(session->windows().size(), 1, Timeout);
        auto *popup = qobject_cast<qqf::PopupWindow *>(session->windows().first());
        QVERIFY(popup);
        QTRY_COMPARE_WITH_TIMEOUT(popup->page()->url().toString(), window, Timeout);
        // The stand-in knew the session there: the address book, not the login page.
        QTRY_VERIFY_WITH_TIMEOUT(stubWasAskedFor(ContactListPath.toString()), Timeout);
        QTRY_VERIFY2_WITH_TIMEOUT(
                evaluate(popup->view(), u"document.body.innerText"_s)
                        .toString()
                        .contains(u"QQ好友"_s),
                qPrintable(
                        evaluate(popup->view(), u"document.documentElement.outerHTML"_s).toString()),
                Timeout);
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        QCOMPARE(popup->page()->profile(), m_form->browser()->page()->profile());
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_form->browser()->url().toString(), top, Timeout);
    // A page that the window moved to came from the stand-in, reached by its
    // subdomain's name.
    if (QUrl(top).host() == SubdomainHost)
        QTRY_VERIFY_WITH_TIMEOUT(stubWasAskedFor(QUrl(top).path()), Timeout);

    // Whatever else the click could have done has happened by now.
    QTest::qWait(1000);
    QCOMPARE(m_form->browser()->url().toString(), top);
    QCOMPARE(session->windows().size(), window.isEmpty() ? 0 : 1);
    if (handedOver.isEmpty())
        QCOMPARE(m_window->log.lines, QStringList());
    else
        QCOMPARE(m_window->log.lines.size(), 1);
    if (!written)
        QVERIFY(!stubWasAskedFor(WrittenPath.toString()));
    // Nothing of another host was loaded, in any window.
    QVERIFY2(!stubWasAskedFor(u"/news"_s) && !stubWasAskedFor(u"/popup"_s),
             qPrintable(m_stub.requests().isEmpty() ? QString() : m_stub.requests().last().path));
    // The window follows its own browser only: the address book in another
    // window is not "调出好友".
    if (!window.isEmpty())
        QCOMPARE(m_form->statusText(), statusBefore);
    // A page that never got a window of its own does not stay for the rest of
    // the run.
    QTRY_COMPARE_WITH_TIMEOUT(
            session->findChildren<qqf::WebEnginePage *>(Qt::FindDirectChildrenOnly).size(), 0,
            DropTimeout);
}

void TestForm1Pages::attachmentAsksWhereToSave_data()
{
    QTest::addColumn<QString>("chosen"); // the answer, in the folder; empty: the user says no
    QTest::addColumn<QString>("status"); // %1 stands for the folder
    QTest::addColumn<QStringList>("files");

    // The folder holds a file "blocker" and a folder "folder".
    const QString longName = QString(90, u'长') + u".txt"_s;
    QTest::newRow("the user picks a place")
            << u"saved.txt"_s << u"已下载“saved.txt”，保存在 %1/saved.txt"_s
            << QStringList { u"blocker"_s, u"saved.txt"_s };
    QTest::newRow("the user says no") << QString() << u"没有下载“附件 1.txt”：未选择保存位置。"_s
                                      << QStringList { u"blocker"_s };
    QTest::newRow("the place is a file")
            << u"blocker/saved.txt"_s << u"下载“saved.txt”失败：无法在 %1/blocker 中保存文件。"_s
            << QStringList { u"blocker"_s };
    // 274 bytes: more than a file name holds.
    QTest::newRow("the name the user gave is too long")
            << longName << u"下载“"_s + longName + u"”失败：文件名太长。"_s
            << QStringList { u"blocker"_s };
    // Qt WebEngine finds out, and says why in its own terms.
    QTest::newRow("a folder has that name")
            << u"folder"_s << u"下载“folder”失败：保存文件时出错。"_s
            << QStringList { u"blocker"_s };
}

void TestForm1Pages::attachmentAsksWhereToSave()
{
    QFETCH(QString, chosen);
    QFETCH(QString, status);
    QFETCH(QStringList, files);
    QTemporaryDir place;
    QVERIFY(place.isValid());
    QVERIFY(writeFile(place.filePath(u"blocker"_s), "not a folder"));
    QVERIFY(QDir(place.path()).mkdir(u"folder"_s));
    QStringList asked;
    m_form->browser()->session()->setSaveQuestion([&](QWidget *parent, const QString &suggested) {
        asked << suggested;
        return parent == m_form && !chosen.isEmpty() ? place.filePath(chosen) : QString();
    });
    const auto restore = qScopeGuard([this] {
        m_form->browser()->session()->setSaveQuestion(
                [](QWidget *parent, const QString &suggested) {
                    return QFileDialog::getSaveFileName(parent, u"保存文件"_s, suggested);
                });
    });

    QVERIFY(openMail());
    QVERIFY(clickInPage(u"mainFrame"_s, u"attachment"_s));
    const QString downloads = QDir(g_home).filePath(u"Downloads"_s);
    QTRY_COMPARE_WITH_TIMEOUT(asked, QStringList { QDir(downloads).filePath(u"附件 1.txt"_s) },
                              Timeout);
    status.replace(u"%1"_s, QDir::toNativeSeparators(place.path()));
    QTRY_COMPARE_WITH_TIMEOUT(downloadStatus(), status, Timeout);
    // The news stays (a failed download is cancelled after it failed).
    QTest::qWait(500);
    QCOMPARE(downloadStatus(), status);

    // Nothing anywhere but where the user said.
    QCOMPARE(QDir(place.path()).entryList(QDir::Files | QDir::Hidden), files);
    QCOMPARE(readAll(place.filePath(u"blocker"_s)), QByteArray("not a folder"));
    if (files.contains(u"saved.txt"_s))
        QCOMPARE(readAll(place.filePath(u"saved.txt"_s)), attachmentBytes(u"附件 1.txt"_s));
    QCOMPARE(QDir(place.filePath(u"folder"_s))
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
    QCOMPARE(QDir(downloads).entryList(QDir::Files | QDir::Hidden), QStringList());
    // The mail stays.
    QCOMPARE(m_form->browser()->url().path(), u"/cgi-bin/frame_html"_s);
}

void TestForm1Pages::attachmentOffersTheDownloadsFolder_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("suggested"); // by the server
    QTest::addColumn<QString>("offered");   // empty: a shortened form of the suggested

    QTest::newRow("ordinary name") << u"attachment"_s << u"附件 1.txt"_s << u"附件 1.txt"_s;
    QTest::newRow("right-to-left override")
            << u"overrideAttachment"_s << OverrideAttachmentName.toString() << u"inv_txt.exe"_s;
    QTest::newRow("longer than a file name may be")
            << u"longAttachment"_s << longAttachmentName() << QString();
}

void TestForm1Pages::attachmentOffersTheDownloadsFolder()
{
    QFETCH(QString, element);
    QFETCH(QString, suggested);
    QFETCH(QString, offered);
    const QString downloads = QDir(g_home).filePath(u"Downloads"_s);
    QVERIFY(QDir().mkpath(downloads));
    QVERIFY(openMail());
    // The dialog runs inside the click's handling: it is looked at and
    // answered with the keyboard from there, as a user would.
    bool seen = false;
    bool answered = false;
    QString offeredFolder;
    QString offeredName;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || seen)
            return;
        seen = true;
        watch.stop();
        offeredFolder = dialog->directory().absolutePath();
        const auto *name = dialog->findChild<QLineEdit *>(u"fileNameEdit"_s);
        offeredName = name ? name->text() : QString();
        answered = m_input->activate(dialog) && m_input->key(u"Return"_s);
        if (!answered)
            dialog->reject();
    });
    watch.start(20);
    QVERIFY(clickInPage(u"mainFrame"_s, element));
    QTRY_VERIFY_WITH_TIMEOUT(seen, Timeout);
    QVERIFY(answered);
    QCOMPARE(offeredFolder, downloads);
    const bool shortened = offered.isEmpty();
    if (shortened) {
        // The start of the name and its extension.
        QVERIFY2(offeredName.size() < suggested.size() && offeredName.endsWith(u".txt"_s)
                         && suggested.startsWith(offeredName.chopped(4)),
                 qPrintable(offeredName));
        offered = offeredName;
    }
    QCOMPARE(offeredName, offered);
    const QString saved = QDir(downloads).filePath(offered);
    const QString news = u"已下载“"_s + offered + u"”，保存在 "_s + QDir::toNativeSeparators(saved);
    QTRY_COMPARE_WITH_TIMEOUT(downloadStatus(), news, Timeout);
    QCOMPARE(readAll(saved), attachmentBytes(suggested));
    QCOMPARE(QDir(downloads).entryList(QDir::Files | QDir::Hidden), QStringList { offered });
    QVERIFY(QFile::remove(saved));

    // The status line shows what fits of the news, its beginning and its end,
    // and the whole of it in its tooltip.
    const auto *label = m_form->findChild<qqf::ElidedLabel *>(u"downloadStatus"_s);
    const QString shown = label->text();
    QVERIFY2(label->fontMetrics().horizontalAdvance(shown) <= label->contentsRect().width()
                     && label->geometry().right() <= label->parentWidget()->width(),
             qPrintable(shown));
    QVERIFY(label->toolTip().contains(news));
    if (shortened)
        QVERIFY(shown != news);
    if (shown != news) {
        const qsizetype cut = shown.indexOf(u'…');
        QVERIFY2(cut > 3 && cut < shown.size() - 3, qPrintable(shown));
        QVERIFY(news.startsWith(shown.first(cut)));
        QVERIFY(news.endsWith(shown.sliced(cut + 1)));
    }
}

void TestForm1Pages::longHeadingKeptWhole()
{
    // The heading runs from the list's toolbar to its column headers; the
    // group name is what follows the member count "(2)", whole.
    QString longPart;
    while (longPart.size() < 40000)
        longPart += u"很长的分组说明 note "_s;
    StubGroup group { 1099,
                      longPart + u"长标题组"_s,
                      { { u"小明"_s, u"10001"_s }, { u"Amy "_s, u"20002"_s } } };
    QList<StubGroup> groups = m_stub.groups();
    groups.append(group);
    m_stub.setGroups(groups);

    QWebEngineView *view = m_form->browser();
    m_form->browser()->navigate(
            m_stub.url(groupListAddress(m_stub.sessionId(), group.id)).toString());
    QTRY_VERIFY_WITH_TIMEOUT(elementCenter(view, {}, u"groupName"_s).has_value(), Timeout);

    // A user who opened the list has clicked in it; step two copies the
    // document clicked in last.
    QVERIFY(clickInPage({}, u"groupName"_s));
    MessageBoxCloser closer;
    auto *command6 = m_form->findChild<QPushButton *>(u"Command6"_s);
    QVERIFY(m_input->activate(m_form));
    QVERIFY(m_input->click(command6, command6->rect().center()));
    QTRY_VERIFY_WITH_TIMEOUT(!closer.texts().isEmpty(), Timeout);
    QTRY_COMPARE_WITH_TIMEOUT(m_form->statusText(), u"准备提取"_s, Timeout);
    // The name is far too long for a file name: the file has a shortened one.
    const QStringList files = QDir(m_form->friendsFolder()).entryList({ u"*.xls"_s }, QDir::Files);
    QVERIFY2(files.size() == 1, qPrintable(closer.texts().join(u'\n')));
    const QString written = QDir(m_form->friendsFolder()).filePath(files.first());
    QVERIFY(files.first().startsWith(u"很长的分组说明 note "_s));

    // The window kept the whole heading.
    const QString pageText = qqf::QtClipboard().text();
    const QString heading = m_form->findChild<qqf::HiddenTextBox *>(u"Text6"_s)->text();
    QVERIFY2(heading.size() > 40000, qPrintable(QString::number(heading.size())));
    QVERIFY(heading.contains(longPart));
    QVERIFY(pageText.contains(heading));
    QCOMPARE(m_form->findChild<qqf::HiddenTextBox *>(u"Text5"_s)->text(), group.name);

    // The command-line tool, given the same page text, writes the same file.
    QTemporaryDir out;
    QVERIFY(out.isValid());
    const QString textFile = out.filePath(u"page.txt"_s);
    QVERIFY(writeFile(textFile, pageText.toUtf8()));
    QProcess extract;
    extract.start(QStringLiteral(QQFRIENDS_EXTRACT_BIN), { u"--out"_s, out.path(), textFile });
    QVERIFY(extract.waitForFinished(Timeout));
    QCOMPARE(extract.exitCode(), 0);
    const QByteArray expected = readAll(QDir(out.path()).filePath(files.first()));
    QVERIFY(expected.contains("20002@qq.com"));
    QCOMPARE(readAll(written), expected);
}

int main(int argc, char **argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    g_home = home.path();
    qputenv("HOME", QFile::encodeName(g_home));
    for (const char *name : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME" })
        qputenv(name, QFile::encodeName(g_home + u"/."_s + QString::fromLatin1(name).toLower()));
    qqf::PrepareWebEngineEnvironment();
    // Every host name leads to the stand-in.
    qqf::test::StandInHostArguments arguments(argc, argv);
    QApplication app(arguments.count(), arguments.values());
    app.setQuitOnLastWindowClosed(false);
    TestForm1Pages test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_form1pages.moc"
