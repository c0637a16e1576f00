// The "保存格式" submenu, driven as a user drives it: the mouse through the X
// server (xdotool) opens "文件", then "保存格式", and picks a kind of file;
// "第二步：提取好友" then writes that kind of file, the completion message
// names it, and the choice is there again in the next window. A settings file
// that cannot be read at once leaves the window with the defaults. Needs a
// window manager on the display; the test starts openbox when none runs.

#include "app/main_window.h"
#include "app/saveformatmenu.h"
#include "extract/saveformat.h"
#include "platform/qt/webenginebrowser.h"
#include "platform/qt/webengineenvironment.h"
#include "tests/reliability/localpageserver.h"
#include "tests/support/messageboxcloser.h"
#include "tests/support/quietdesktop.h"
#include "tests/support/realinput.h"
#include "tests/support/tempappfolders.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString PageText =
        u"工具新建组通讯录QQ网友(2)测试组姓名↓邮箱↓张三111@qq.com 李四222@qq.com"_s;

using qqf::test::MessageBoxCloser;
using qqf::test::RealInput;

// A real click at the middle of `rect` of `widget`, through the X server.
bool clickAt(QWidget *widget, const QRect &rect)
{
    return RealInput::click(widget, rect.center());
}

bool clickWidget(QWidget *widget)
{
    return clickAt(widget, widget->rect());
}

// Watches a FIFO for a reader: whoever opens it to read waits for a writer,
// so the watch counts them and lets each go with an empty read.
class FifoWatch
{
public:
    explicit FifoWatch(const QString &path)
        : m_path(QFile::encodeName(path)), m_thread([this] { watch(); })
    {
    }
    ~FifoWatch()
    {
        m_stop = true;
        m_thread.join();
    }
    int readers() const { return m_readers; }

private:
    void watch()
    {
        while (!m_stop) {
            // Opening the writing end without waiting works only while a
            // reader waits at the other.
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ++m_readers;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    const QByteArray m_path;
    std::atomic<bool> m_stop = false;
    std::atomic<int> m_readers = 0;
    std::thread m_thread;
};

} // namespace

class TestSaveFormatMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void defaultIsTheTextFile_data();
    void defaultIsTheTextFile();
    void chosenFormatIsWrittenAndRemembered_data();
    void chosenFormatIsWrittenAndRemembered();

private:
    std::unique_ptr<qqf::Form1> newWindow();
    void chooseFormat(qqf::Form1 &form, const char *itemName);

    qqf::test::LocalPageServer m_server; // the stand-in mail service's host
    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    std::unique_ptr<RealInput> m_input;
    qqf::test::QuietDesktop m_desktop;
    std::unique_ptr<qqf::test::TempAppFolders> m_folders;
};

void TestSaveFormatMenu::initTestCase()
{
    QVERIFY(m_config.isValid() && m_dir.isValid());
    // The user's own settings stay out of reach.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    // A window manager gives the windows focus as on a desktop.
    m_input = std::make_unique<RealInput>();
    QVERIFY2(m_input->problem().isEmpty(), qPrintable(m_input->problem()));

    // The group's page comes from the mail service's own host: the window
    // shows nothing else.
    m_server.setPage(u"/"_s,
                     qqf::test::LocalPage(
                             (u"<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>"_s
                              + PageText + u"</body></html>"_s)
                                     .toUtf8()));
    QVERIFY(m_server.start());
    m_folders = std::make_unique<qqf::test::TempAppFolders>(m_dir.filePath(u"app"_s));
    QVERIFY(QDir().mkpath(m_folders->applicationFolder()));
}

void TestSaveFormatMenu::cleanupTestCase()
{
    m_input.reset();
}

std::unique_ptr<qqf::Form1> TestSaveFormatMenu::newWindow()
{
    auto form = std::make_unique<qqf::Form1>(m_desktop, *m_folders, m_server.baseUrl());
    QSignalSpy loaded(form->browser(), &QWebEngineView::loadFinished);
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        return nullptr;
    if (!m_input->activate(form.get()) || !loaded.wait(20000))
        return nullptr;
    return form;
}

void TestSaveFormatMenu::chooseFormat(qqf::Form1 &form, const char *itemName)
{
    auto *file = form.findChild<QMenu *>(u"Mnu_wenjian"_s);
    auto *formats = form.findChild<QMenu *>(u"mnu_format"_s);
    auto *item = form.findChild<QAction *>(QLatin1StringView(itemName));
    QVERIFY(file && formats && item);

    QVERIFY(clickAt(form.menuBar(), form.menuBar()->actionGeometry(file->menuAction())));
    QTRY_VERIFY(file->isVisible());
    QVERIFY(clickAt(file, file->actionGeometry(formats->menuAction())));
    QTRY_VERIFY(formats->isVisible());
    QTest::qWait(300); // the submenu settles where it opens
    QVERIFY(clickAt(formats, formats->actionGeometry(item)));
    QTRY_VERIFY(!file->isVisible());
    QTRY_VERIFY(item->isChecked());
}

void TestSaveFormatMenu::defaultIsTheTextFile_data()
{
    QTest::addColumn<bool>("fifo");
    QTest::newRow("nothing stored") << false;
    // Stands where the settings file goes; a reader of it would wait for a
    // writer for ever.
    QTest::newRow("a FIFO in place of the settings file") << true;
}

void TestSaveFormatMenu::defaultIsTheTextFile()
{
    QFETCH(bool, fifo);
    QSettings(QSettings::NativeFormat, QSettings::UserScope, u"qqfriends"_s, u"qqfriends"_s).clear();
    const QString settingsFile = m_config.filePath(u"qqfriends/qqfriends.conf"_s);
    std::unique_ptr<FifoWatch> watch;
    if (fifo) {
        QFile::remove(settingsFile);
        QVERIFY(QDir().mkpath(QFileInfo(settingsFile).path()));
        QVERIFY(::mkfifo(QFile::encodeName(settingsFile).constData(), 0600) == 0);
        watch = std::make_unique<FifoWatch>(settingsFile);
    }
    const auto removeFifo = qScopeGuard([&] {
        if (fifo)
            QFile::remove(settingsFile);
    });

    const std::unique_ptr<qqf::Form1> form = newWindow();
    QVERIFY(form);
    // Nobody waited at the FIFO for the window to come.
    if (fifo)
        QCOMPARE(watch->readers(), 0);
    auto *file = form->findChild<QMenu *>(u"Mnu_wenjian"_s);
    auto *formats = form->findChild<QMenu *>(u"mnu_format"_s);
    QVERIFY(file && formats);
    QCOMPARE(formats->title(), u"保存格式"_s);
    QStringList items;
    for (const QAction *action : formats->actions())
        items << action->text() + (action->isChecked() ? u" *"_s : QString());
    QCOMPARE(items,
             (QStringList { u"文本表格 (.xls) *"_s, u"Excel 工作簿 (.xlsx)"_s,
                            u"vCard 联系人 (.vcf)"_s }));
    QVERIFY(formats->actions().first()->actionGroup()->isExclusive());
    // One item a kind of file the program knows, in the table's order.
    QStringList rows, shownItems;
    for (const qqf::SaveFormatRow &row : qqf::SaveFormats())
        rows << QLatin1StringView(row.menuItem) + u' ' + row.caption;
    for (const QAction *action : formats->actions())
        shownItems << action->objectName() + u' ' + action->text();
    QCOMPARE(shownItems, rows);

    if (fifo) {
        // A choice holds in this window, and the FIFO stays untouched.
        chooseFormat(*form, "mnu_formatVcf");
        QVERIFY(QFileInfo::exists(settingsFile) && !QFileInfo(settingsFile).isFile());
        QCOMPARE(watch->readers(), 0);
    }
}

void TestSaveFormatMenu::chosenFormatIsWrittenAndRemembered_data()
{
    QTest::addColumn<QByteArray>("itemName");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("settingValue");
    QTest::newRow("xlsx") << QByteArray("mnu_formatXlsx") << u"测试组.xlsx"_s << u"xlsx"_s;
    QTest::newRow("vcf") << QByteArray("mnu_formatVcf") << u"测试组.vcf"_s << u"vcf"_s;
    QTest::newRow("back to xls") << QByteArray("mnu_formatXls") << u"测试组.xls"_s << u"xls"_s;
}

void TestSaveFormatMenu::chosenFormatIsWrittenAndRemembered()
{
    QFETCH(QByteArray, itemName);
    QFETCH(QString, fileName);
    QFETCH(QString, settingValue);
    const QString folder = m_folders->applicationFolder() + u"/QQ好友"_s;
    QDir(folder).removeRecursively();

    {
        const std::unique_ptr<qqf::Form1> form = newWindow();
        QVERIFY(form);
        chooseFormat(*form, itemName.constData());
        const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, u"qqfriends"_s,
                                 u"qqfriends"_s);
        QCOMPARE(settings.value(u"saveFormat"_s).toString(), settingValue);
        QCOMPARE(settings.allKeys(), QStringList { u"saveFormat"_s });

        MessageBoxCloser clicker(MessageBoxCloser::CloseBy::OkClick);
        QVERIFY(clickWidget(form->findChild<QPushButton *>(u"Command6"_s)));
        QTRY_COMPARE_WITH_TIMEOUT(clicker.texts().size(), 1, 30000);
        QTRY_COMPARE(form->statusText(), u"准备提取"_s);
        QVERIFY2(clicker.texts().first().startsWith(
                         u"提取完毕！以好友分组名称“"_s
                         + (settingValue == u"xls" ? u"测试组"_s : fileName) + u"”保存到了“"_s),
                 qPrintable(clicker.texts().first()));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList { fileName });
        QVERIFY(QFileInfo(QDir(folder).filePath(fileName)).size() > 0);
        QCOMPARE(form->progressValue(), 0.0f);
    }

    // The next window starts with the choice.
    const std::unique_ptr<qqf::Form1> again = newWindow();
    QVERIFY(again);
    QVERIFY(again->findChild<QAction *>(QLatin1StringView(itemName))->isChecked());
    int checked = 0;
    for (const QAction *action : again->findChild<QMenu *>(u"mnu_format"_s)->actions())
        checked += action->isChecked();
    QCOMPARE(checked, 1);
}

int main(int argc, char *argv[])
{
    qqf::PrepareWebEngineEnvironment();
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    TestSaveFormatMenu test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_saveformatmenu.moc"
