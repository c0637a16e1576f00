// What a new user meets first, on a small screen of its own (1024 x 768, Xvfb
// with openbox) in a Chinese session: the window fits the screen, the
// browser's context menu speaks Chinese (Qt's own translations), and a
// system without a Chinese font is told so.

#include "app/chinesefont.h"
#include "app/main_window.h"
#include "app/systemlanguage.h"
#include "platform/qt/webenginebrowser.h"
#include "platform/qt/webengineenvironment.h"
#include "tests/reliability/localpageserver.h"
#include "tests/support/fakemessagebox.h"
#include "tests/support/realinput.h"
#include "tests/support/testwindow.h"
#include "tests/support/virtualdesktop.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;
using namespace qqf::test;

namespace {

constexpr int Timeout = 30000;

QStringList g_translations;

// Saves a picture of the whole screen when QQFRIENDS_SCREENSHOT_DIR names a
// folder, to look at.
void saveScreen(const QString &name)
{
    const QString folder = qEnvironmentVariable("QQFRIENDS_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        QGuiApplication::primaryScreen()->grabWindow(0).save(
                QDir(folder).filePath(name + u".png"_s));
}

} // namespace

class TestNewUser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void windowFitsTheScreen();
    void contextMenuInTheSystemsLanguage();
    void warnsWithoutChineseFont_data();
    void warnsWithoutChineseFont();

private:
    std::unique_ptr<RealInput> m_input;
    LocalPageServer m_server;
};

void TestNewUser::initTestCase()
{
    m_input = std::make_unique<RealInput>();
    QVERIFY2(m_input->problem().isEmpty(), qPrintable(m_input->problem()));
    QVERIFY(m_server.start());
    m_server.setPage(u"/"_s,
                     { "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head>"
                       "<body><p id=\"text\">QQ邮箱</p></body></html>" });
}

void TestNewUser::windowFitsTheScreen()
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(available.width(), 1024);
    TestWindow window(u"about:blank"_s);
    qqf::Form1 &form = window.form();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Once openbox has put its frame around it.
    QTRY_VERIFY_WITH_TIMEOUT(form.frameGeometry().height() > form.geometry().height(), Timeout);
    QTRY_VERIFY2_WITH_TIMEOUT(available.contains(form.frameGeometry()),
                              qPrintable(u"%1,%2 %3x%4"_s.arg(form.frameGeometry().x())
                                                 .arg(form.frameGeometry().y())
                                                 .arg(form.frameGeometry().width())
                                                 .arg(form.frameGeometry().height())),
                              Timeout);
    QCOMPARE(form.frameGeometry().height(), qRound(0.85 * 768));
    // The X server places it there too.
    const QPoint origin = RealInput::windowOrigin(&form);
    QVERIFY2(origin.x() >= 0 && origin.x() + form.width() <= 1024,
             qPrintable(u"%1 + %2"_s.arg(origin.x()).arg(form.width())));
    saveScreen(u"newuser-1024x768"_s);
}

void TestNewUser::contextMenuInTheSystemsLanguage()
{
    QCOMPARE(g_translations, (QStringList { u"qtbase"_s, u"qtwebengine"_s }));
    TestWindow window(m_server.baseUrl() + u"/"_s);
    qqf::Form1 &form = window.form();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    qqf::WebEngineBrowser *view = form.browser();
    QTRY_COMPARE_WITH_TIMEOUT(view->page()->url().path(), u"/"_s, Timeout);
    QTRY_VERIFY_WITH_TIMEOUT(!view->page()->isLoading(), Timeout);
    QVERIFY(m_input->activate(&form));
    QVERIFY(m_input->rightClick(RealInput::onScreen(view, QPoint(300, 200))));
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QMenu *>(QApplication::activePopupWidget()), Timeout);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QTest::qWait(300);
    saveScreen(u"newuser-contextmenu"_s);
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    menu->close();
    QVERIFY(!texts.isEmpty());
    // Back, Forward, Reload, … in Chinese: no English word left.
    const QRegularExpression english(u"[A-Za-z]{3,}"_s);
    for (const QString &text : std::as_const(texts))
        QVERIFY2(!english.match(text).hasMatch(), qPrintable(texts.join(u" | "_s)));
    QVERIFY2(texts.contains(u"后退"_s) && texts.contains(u"重新加载"_s),
             qPrintable(texts.join(u" | "_s)));
}

void TestNewUser::warnsWithoutChineseFont_data()
{
    QTest::addColumn<bool>("fontThere");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("a font covers Chinese") << true << QStringList();
    QTest::newRow("no font covers Chinese")
            << false
            << QStringList {
                   u"message [] 没有找到能显示中文的字体，窗口和网页中的中文会显示为方框。"
                   "请安装中文字体，例如 fonts-noto-cjk 或 fonts-wqy-microhei，"
                   "然后重新打开本程序。\n\n"
                   "No font with Chinese characters is installed, so Chinese text "
                   "shows as boxes. Install one (for example the package "
                   "fonts-noto-cjk or fonts-wqy-microhei) and start the program "
                   "again."_s
               };
}

void TestNewUser::warnsWithoutChineseFont()
{
    QFETCH(bool, fontThere);
    QFETCH(QStringList, messages);
    Log log;
    FakeMessageBox box(log);
    QCOMPARE(qqf::WarnWithoutChineseFont(box, [&] { return fontThere; }), !fontThere);
    QCOMPARE(log.lines, messages);
    // This machine has one (scripts/setup.sh installs fonts-wqy-microhei).
    QVERIFY(qqf::SystemHasChineseFont());
}

int main(int argc, char *argv[])
{
    VirtualDesktop desktop;
    if (!desktop.start(1024, 768)) {
        std::fprintf(stderr, "FAIL: no desktop for real input: %s\n", qPrintable(desktop.error()));
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    qqf::PrepareWebEngineEnvironment();
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    // A Chinese session, whatever the machine's.
    g_translations = qqf::InstallQtTranslations(app, QLocale(QLocale::Chinese, QLocale::China));
    TestNewUser test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_newuser.moc"
