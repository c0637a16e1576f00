// 文件 → 通过 CardDAV 导出通讯录… from end to end: Form1 (not logged in) on a
// display of the test's own, worked with real input (Xvfb, openbox,
// xdotool), against Radicale over TLS on 127.0.0.1 with a test authority that
// only this process trusts. Open the dialog from the menu, type the server,
// the number and the code, confirm, read the summary and close it, check the
// files; then a wrong code. The code must be in no file afterwards.
#include "app/carddavexportcommand.h"
#include "app/main_window.h"
#include "platform/qt/carddavclient.h"
#include "platform/qt/webengineenvironment.h"
#include "platform/qt/widgetmessagebox.h"
#include "platform/secretstore.h"
#include "platform/usersettings.h"
#include "tests/carddav/carddavservers.h"
#include "tests/e2e/screenshots.h"
#include "tests/mailstub/mailstub.h"
#include "tests/support/messageboxcloser.h"
#include "tests/support/quietdesktop.h"
#include "tests/support/realinput.h"
#include "tests/support/standinhosts.h"
#include "tests/support/testwindow.h"
#include "tests/support/virtualdesktop.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSslConfiguration>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using qqf::test::MessageBoxCloser;
using qqf::test::RealInput;
using qqf::test::Screenshots;

namespace {

constexpr int TimeoutMs = 20000;
const QString User = u"10001"_s;
const QString Code = u"qwertyuiopasdfgh"_s;

QByteArray card(const QByteArray &uid, const QByteArray &body)
{
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\n" + body + "END:VCARD\r\n";
}

// The keyring, in memory, with what it was asked.
class MemorySecretStore final : public qqf::SecretStore
{
public:
    std::optional<QString> read(const QString &key) override
    {
        asked.append(u"read "_s + key);
        return secrets.contains(key) ? std::optional(secrets.value(key)) : std::nullopt;
    }
    bool write(const QString &key, const QString &secret, QString *) override
    {
        asked.append(u"write "_s + key);
        secrets.insert(key, secret);
        return true;
    }
    bool remove(const QString &key) override
    {
        asked.append(u"remove "_s + key);
        secrets.remove(key);
        return true;
    }
    QMap<QString, QString> secrets;
    QStringList asked;
};

} // namespace

class TstCardDavExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void exportsEveryGroup();
    void wrongCode();
    void codeKeptOnlyWhenTicked();
    void cancelWhileReading();
    void codeIsInNoFile();

private:
    // Clicks 文件, then the menu item.
    void clickMenuItem();
    // Has `fill` work the dialog once it is shown.
    void whenDialogShows(std::function<void(QDialog *)> fill);
    void typeInto(QWidget *field, const QString &text);
    // Runs `input`, then closes the message box that comes and gives its text.
    QString messageAfter(const std::function<void()> &input, const QString &screenshot = {});

    QTemporaryDir m_dir;
    std::unique_ptr<qqf::test::TestCertificates> m_certificates;
    std::unique_ptr<qqf::test::CardDavServer> m_radicale;
    qqf::test::MailStub m_stub;
    qqf::test::QuietDesktop m_desktop;
    std::unique_ptr<qqf::test::TestWindow> m_window;
    qqf::Form1 *m_form = nullptr;
    Screenshots m_shots;
    bool m_boxLeftOpen = false;
};

void TstCardDavExport::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // What an earlier run of the test left in its settings.
    if (const std::unique_ptr<QSettings> settings = qqf::OpenUserSettings())
        settings->remove(u"carddav"_s);
    QDir().mkpath(m_dir.filePath(u"ca"_s));
    m_certificates = std::make_unique<qqf::test::TestCertificates>(m_dir.filePath(u"ca"_s));
    QVERIFY(m_certificates->ok());
    qqf::test::SeedBook book { u"contacts"_s, u"联系人"_s, {} };
    book.cards = {
        { u"a.vcf"_s, card("a", "FN:张三\r\nEMAIL:11111111@qq.com\r\nCATEGORIES:同学\r\n") },
        { u"b.vcf"_s, card("b", "FN:李四\r\nEMAIL:22222222@qq.com\r\nCATEGORIES:同学,家人\r\n") },
        { u"c.vcf"_s, card("c", "FN:王五\r\nEMAIL:33333333@qq.com\r\n") },
        { u"d.vcf"_s, card("d", "FN:外人\r\nEMAIL:someone@example.com\r\nCATEGORIES:同学\r\n") },
    };
    m_radicale = qqf::test::CardDavServer::radicale(m_dir.filePath(u"radicale"_s), User, Code,
                                                    { book }, m_certificates->serverCert(),
                                                    m_certificates->serverKey());
    QVERIFY2(m_radicale->error().isEmpty(), qPrintable(m_radicale->error()));
    // The test's authority, for this process alone.
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.addCaCertificate(m_certificates->authority());
    QSslConfiguration::setDefaultConfiguration(ssl);

    QVERIFY(m_stub.start());
    m_window = std::make_unique<qqf::test::TestWindow>(m_stub.baseUrl(), nullptr, &m_desktop);
    QVERIFY(m_window->isValid());
    m_form = &m_window->form();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    QVERIFY(QTest::qWaitForWindowActive(m_form));
    QTRY_COMPARE_WITH_TIMEOUT(RealInput::windowOrigin(m_form), m_form->mapToGlobal(QPoint(0, 0)),
                              TimeoutMs);
}

void TstCardDavExport::cleanupTestCase()
{
    m_form = nullptr;
    m_window.reset();
    m_stub.stop();
    QVERIFY2(!m_boxLeftOpen, "a message box was not closed by the test's input");
}

void TstCardDavExport::typeInto(QWidget *field, const QString &text)
{
    RealInput::click(RealInput::centreOf(field));
    QTRY_VERIFY_WITH_TIMEOUT(field->hasFocus(), TimeoutMs);
    RealInput::key(u"ctrl+a"_s);
    RealInput::key(u"BackSpace"_s);
    RealInput::type(text);
}

void TstCardDavExport::clickMenuItem()
{
    QMenu *file = m_form->findChild<QMenu *>(u"Mnu_wenjian"_s);
    QAction *item = m_form->findChild<QAction *>(u"mnu_carddav"_s);
    QVERIFY(file && item && item->isEnabled());
    QMenuBar *bar = m_form->menuBar();
    QTRY_VERIFY_WITH_TIMEOUT(bar->isEnabled(), TimeoutMs);
    RealInput::click(RealInput::onScreen(bar, bar->actionGeometry(file->menuAction()).center()));
    QTRY_VERIFY_WITH_TIMEOUT(file->isVisible(), TimeoutMs);
    RealInput::click(RealInput::onScreen(file, file->actionGeometry(item).center()));
}

void TstCardDavExport::whenDialogShows(std::function<void(QDialog *)> fill)
{
    // The dialog runs its own loop inside the menu's click: it is filled in
    // from a timer of that loop, as a person would once it is there.
    auto *poll = new QTimer(this);
    poll->setInterval(100);
    QElapsedTimer waited;
    waited.start();
    connect(poll, &QTimer::timeout, this, [poll, waited, fill = std::move(fill)]() mutable {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (dialog && dialog->objectName() == u"qqfCardDavDialog" && dialog->isActiveWindow()) {
            poll->stop();
            poll->deleteLater();
            fill(dialog);
        } else if (waited.elapsed() > TimeoutMs) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start();
}

QString TstCardDavExport::messageAfter(const std::function<void()> &input,
                                       const QString &screenshot)
{
    MessageBoxCloser closer(
            MessageBoxCloser::CloseBy::EnterKey,
            [&](QMessageBox &) {
                if (!screenshot.isEmpty() && m_shots.enabled())
                    QVERIFY(m_shots.save(Screenshots::grabSettled(m_form), screenshot));
            },
            std::chrono::minutes(2));
    input();
    (void)QTest::qWaitFor(
            [&] { return closer.closed() >= 1 && !QApplication::activeModalWidget(); }, 120000);
    QTest::qWait(300);
    closer.stop();
    m_boxLeftOpen |= closer.timedOut();
    (void)QTest::qWaitFor([this] { return m_form->menuBar()->isEnabled(); }, TimeoutMs);
    return closer.texts().size() == 1 ? closer.texts().first()
                                      : u"<%1 messages>"_s.arg(closer.texts().size());
}

void TstCardDavExport::exportsEveryGroup()
{
    QStringList problems;
    const auto check = [&problems](bool ok, const char *what) {
        if (!ok)
            problems.append(QString::fromUtf8(what));
    };
    bool filled = false;
    whenDialogShows([&](QDialog *dialog) {
        auto *server = dialog->findChild<QLineEdit *>(u"qqfCardDavServer"_s);
        auto *user = dialog->findChild<QLineEdit *>(u"qqfCardDavUser"_s);
        auto *code = dialog->findChild<QLineEdit *>(u"qqfCardDavCode"_s);
        auto *remember = dialog->findChild<QCheckBox *>(u"qqfCardDavRemember"_s);
        if (!server || !user || !code || !remember)
            return check(false, "the dialog's fields");
        check(server->text() == u"https://dav.qq.com", "the default server");
        check(code->echoMode() == QLineEdit::Password, "the code hidden");
        check(!remember->isChecked(), "记住授权码 off");
        const QString url = u"https://127.0.0.1:%1/"_s.arg(m_radicale->port());
        typeInto(server, url);
        typeInto(user, User);
        typeInto(code, Code);
        check(QTest::qWaitFor([&] { return server->text() == url && code->text() == Code; },
                              TimeoutMs),
              "the typed text");
        if (m_shots.enabled())
            check(m_shots.save(Screenshots::grabSettled(dialog), u"carddav-dialog"_s),
                  "the screenshot");
        QPushButton *ok = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        check(ok->isEnabled(), "OK enabled");
        filled = true;
        RealInput::click(RealInput::centreOf(ok));
    });
    const QString summary = messageAfter([this] { clickMenuItem(); }, u"carddav-summary"_s);
    QVERIFY(filled);
    QCOMPARE(problems, QStringList());
    QVERIFY2(summary.startsWith(u"提取完毕！共 3 个分组，保存了 3 个文件"_s), qPrintable(summary));
    QVERIFY2(summary.contains(u"外人"_s), qPrintable(summary));

    const QDir folder(m_form->friendsFolder());
    const auto lines = [&folder](const QString &name) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return QStringList { u"<missing>"_s };
        QStringDecoder gb18030("GB18030");
        QStringList got =
                QString(gb18030.decode(file.readAll())).split(u"\r\n"_s, Qt::SkipEmptyParts);
        got.sort();
        return got;
    };
    QCOMPARE(lines(u"同学.xls"_s),
             (QStringList { u"张三\t11111111@qq.com"_s, u"李四\t22222222@qq.com"_s }));
    QCOMPARE(lines(u"家人.xls"_s), (QStringList { u"李四\t22222222@qq.com"_s }));
    QCOMPARE(lines(u"未分组.xls"_s), (QStringList { u"王五\t33333333@qq.com"_s }));
}

void TstCardDavExport::wrongCode()
{
    QStringList problems;
    bool filled = false;
    whenDialogShows([&](QDialog *dialog) {
        auto *server = dialog->findChild<QLineEdit *>(u"qqfCardDavServer"_s);
        auto *user = dialog->findChild<QLineEdit *>(u"qqfCardDavUser"_s);
        auto *code = dialog->findChild<QLineEdit *>(u"qqfCardDavCode"_s);
        // The server and the number are kept; the code is not.
        if (server->text() != u"https://127.0.0.1:%1/"_s.arg(m_radicale->port()))
            problems.append(u"server kept: "_s + server->text());
        if (user->text() != User)
            problems.append(u"number kept: "_s + user->text());
        if (!code->text().isEmpty())
            problems.append(u"the code was kept"_s);
        typeInto(code, u"wrongwrongwrongw"_s);
        if (!QTest::qWaitFor([&] { return code->text() == u"wrongwrongwrongw"; }, TimeoutMs))
            problems.append(u"the typed code"_s);
        filled = true;
        RealInput::click(RealInput::centreOf(
                dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)));
    });
    const QString message = messageAfter([this] { clickMenuItem(); }, u"carddav-wrong-code"_s);
    QVERIFY(filled);
    QCOMPARE(problems, QStringList());
    QCOMPARE(message, u"QQ号码或授权码不正确，请检查后重试。"_s);
}

// "记住授权码" ticked keeps the code in the keyring, and the next dialog has
// it; unticked, it goes from the keyring.
void TstCardDavExport::codeKeptOnlyWhenTicked()
{
    MemorySecretStore keyring;
    qqf::WidgetMessageBox messages(u"title"_s, m_form);
    qqf::CardDavExportCommand command(m_form, messages, keyring,
                                      [] { return std::make_unique<qqf::QtCardDavClient>(); });
    const QString key = u"carddav 127.0.0.1 "_s + User;
    const auto run = [&](bool expectFilled) {
        QStringList problems;
        bool filled = false;
        whenDialogShows([&](QDialog *dialog) {
            auto *code = dialog->findChild<QLineEdit *>(u"qqfCardDavCode"_s);
            auto *remember = dialog->findChild<QCheckBox *>(u"qqfCardDavRemember"_s);
            if (expectFilled != (code->text() == Code && remember->isChecked()))
                problems.append(u"filled in: "_s + QString::number(remember->isChecked()));
            if (!expectFilled)
                typeInto(code, Code);
            RealInput::click(RealInput::onScreen(remember, QPoint(8, remember->height() / 2)));
            if (!QTest::qWaitFor([&] { return remember->isChecked() != expectFilled; }, TimeoutMs))
                problems.append(u"the box did not change"_s);
            filled = true;
            RealInput::click(RealInput::centreOf(
                    dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)));
        });
        const QString summary =
                messageAfter([&] { command.run(qqf::SaveFormat::Xls, m_form->friendsFolder()); });
        QVERIFY(filled);
        QCOMPARE(problems, QStringList());
        QVERIFY2(summary.startsWith(u"提取完毕！"_s), qPrintable(summary));
    };
    run(false);
    QCOMPARE(keyring.secrets, (QMap<QString, QString> { { key, Code } }));
    run(true);
    QCOMPARE(keyring.secrets, (QMap<QString, QString> {}));
    QCOMPARE(keyring.asked,
             (QStringList { u"write "_s + key, u"read "_s + key, u"remove "_s + key }));
}

// 取消 in the progress dialog while a server keeps its answer back: the
// reading ends at once and nothing is written.
void TstCardDavExport::cancelWhileReading()
{
    QTcpServer stalling;
    QVERIFY(stalling.listen(QHostAddress::LocalHost, 0));
    connect(&stalling, &QTcpServer::newConnection, &stalling, [&stalling] {
        while (QTcpSocket *socket = stalling.nextPendingConnection())
            connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                socket->write("HTTP/1.1 207 Multi-Status\r\nContent-Length: 100000\r\n\r\n<?xml");
            });
    });
    const QStringList before = QDir(m_form->friendsFolder()).entryList(QDir::Files);
    bool cancelled = false;
    whenDialogShows([&](QDialog *dialog) {
        typeInto(dialog->findChild<QLineEdit *>(u"qqfCardDavServer"_s),
                 u"http://127.0.0.1:%1/"_s.arg(stalling.serverPort()));
        typeInto(dialog->findChild<QLineEdit *>(u"qqfCardDavCode"_s), Code);
        auto *poll = new QTimer(this);
        poll->setInterval(100);
        connect(poll, &QTimer::timeout, this, [this, poll, &cancelled] {
            auto *progress = m_form->findChild<QProgressDialog *>(u"qqfCardDavProgress"_s);
            if (!progress || !progress->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            if (m_shots.enabled())
                (void)m_shots.save(Screenshots::grabSettled(m_form), u"carddav-progress"_s);
            QPushButton *cancel = progress->findChild<QPushButton *>();
            cancelled = cancel && RealInput::click(RealInput::centreOf(cancel));
        });
        poll->start();
        RealInput::click(RealInput::centreOf(
                dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)));
    });
    QElapsedTimer took;
    took.start();
    const QString message = messageAfter([this] { clickMenuItem(); });
    QVERIFY(cancelled);
    QCOMPARE(message, u"已取消，没有保存任何文件。"_s);
    // Well before the 30 s a stalled server is given.
    QVERIFY2(took.elapsed() < 25000, qPrintable(QString::number(took.elapsed())));
    QCOMPARE(QDir(m_form->friendsFolder()).entryList(QDir::Files), before);
}

void TstCardDavExport::codeIsInNoFile()
{
    // The settings, the program's folder, the friends folder.
    QStringList folders { m_window->folder(), m_form->friendsFolder(),
                          qEnvironmentVariable("XDG_CONFIG_HOME") };
    int files = 0;
    for (const QString &folder : folders) {
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            ++files;
            QVERIFY2(!file.readAll().contains(Code.toLatin1()), qPrintable(file.fileName()));
        }
    }
    QVERIFY(files > 0);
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
    qqf::test::StandInHostArguments arguments(argc, argv);
    QApplication app(arguments.count(), arguments.values());
    app.setQuitOnLastWindowClosed(false);
    TstCardDavExport test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_carddavexport.moc"
