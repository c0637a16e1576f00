// While the file passes of step two let the window handle events, the window
// holds back its commands, and a click that still gets through does not start
// a second extraction whose lines would mix with the first one's.

#include "app/main_window.h"
#include "platform/qt/webenginebrowser.h"
#include "platform/qt/webengineenvironment.h"
#include "platform/qt/webenginepage.h"
#include "tests/reliability/localpageserver.h"
#include "tests/support/messageboxcloser.h"
#include "tests/support/quietdesktop.h"
#include "tests/support/testwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace qqf::test;

namespace {

constexpr int Timeout = 30000;
constexpr int Friends = 5000;

// Whether this process has a file open inside `folder`: the group's file is
// being written.
bool writingInto(const QString &folder)
{
    const QDir fds(u"/proc/self/fd"_s);
    for (const QString &fd : fds.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        if (QFile::symLinkTarget(fds.filePath(fd)).startsWith(folder + u'/'))
            return true;
    }
    return false;
}

} // namespace

class TestWindowReentrancy : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commandsHeldBackWhileWriting();
};

void TestWindowReentrancy::commandsHeldBackWhileWriting()
{
    QString body = u"<p>工具新建组通讯录QQ网友(1)大组姓名↓邮箱↓</p>"_s;
    for (int i = 0; i < Friends; ++i)
        body += u"<div>好友%1 %2@qq.com</div>"_s.arg(i).arg(100000 + i);
    LocalPageServer server;
    server.setPage(u"/list"_s,
                   { (u"<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>"_s + body
                      + u"</body></html>"_s)
                             .toUtf8() });
    QVERIFY(server.start());

    QuietDesktop desktop;
    TestWindow window(server.baseUrl() + u"/list"_s, nullptr, &desktop);
    QVERIFY(window.isValid());
    qqf::Form1 &form = window.form();
    QSignalSpy loads(form.browser()->webPage(), &QWebEnginePage::loadFinished);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTRY_VERIFY_WITH_TIMEOUT(!loads.isEmpty(), Timeout);
    QVERIFY(loads.first().first().toBool());

    auto *command4 = form.findChild<QPushButton *>(u"Command4"_s);
    auto *command6 = form.findChild<QPushButton *>(u"Command6"_s);
    QVERIFY(command4 && command6);
    const QString folder = form.friendsFolder();

    // Looks at the window once the file is being written, and clicks again.
    struct Seen
    {
        bool writing = false;
        bool command4 = true;
        bool command6 = true;
        bool menus = true;
    } seen;
    QTimer probe;
    connect(&probe, &QTimer::timeout, this, [&] {
        if (seen.writing || !writingInto(folder))
            return;
        seen = { true, command4->isEnabled(), command6->isEnabled(), form.menuBar()->isEnabled() };
        // A real click on a disabled button does nothing; this one is let
        // through as if the button had not been held back.
        QTest::mouseClick(command6, Qt::LeftButton);
        Q_EMIT command6->clicked(false);
    });
    probe.start(0);

    // From code, as this test has no window manager to give a box the
    // keyboard; tests/e2e closes them by real clicks and keys.
    MessageBoxCloser closer;
    // Synthetic clicks: the second one must land while the file is written,
    // which only a timer in this process can hit; step two by real clicks and
    // keys, with the focus they move, is in tests/e2e.
    QTest::mouseClick(command6, Qt::LeftButton);
    probe.stop();

    QVERIFY2(seen.writing, "the window handled no event while the file was written");
    QVERIFY(!seen.command4);
    QVERIFY(!seen.command6);
    QVERIFY(!seen.menus);
    QVERIFY(command4->isEnabled() && command6->isEnabled() && form.menuBar()->isEnabled());
    // One extraction, one message, one file.
    QCOMPARE(closer.texts().size(), 1);
    QVERIFY2(closer.texts().first().startsWith(u"提取完毕！以好友分组名称“大组”"_s),
             qPrintable(closer.texts().first()));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList { u"大组.xls"_s });
    QFile file(folder + u"/大组.xls"_s);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray first = file.readAll();
    file.close();
    QCOMPARE(first.count("@qq.com\r\n"), Friends);

    // A run on its own writes the same bytes: nothing of a second run is mixed
    // into the first.
    QTest::mouseClick(command6, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(closer.texts().size(), 2, Timeout);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), first);
}

int main(int argc, char **argv)
{
    qqf::PrepareWebEngineEnvironment();
    QApplication app(argc, argv);
    TestWindowReentrancy test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowreentrancy.moc"
