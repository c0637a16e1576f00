// The summary of a thousand groups on a 1024 × 768 screen, as a person meets
// it: the box fits the screen, its text scrolls, it can be made larger, and
// its OK button, always in view, closes it with a real click.

#include "platform/qt/widgetmessagebox.h"
#include "tests/e2e/screenshots.h"
#include "tests/support/desktoptest.h"
#include "tests/support/realinput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

class TstLongSummary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void thousandGroupsFitTheScreen();
};

void TstLongSummary::thousandGroupsFitTheScreen()
{
    QString summary = u"提取完毕！共 1000 个分组，保存了 1000 个文件，在“/home/user/QQ好友”目录下。"
                      u"可点击菜单“文件”-“打开提取的好友”查看。"_s;
    for (int i = 1; i <= 1000; ++i)
        summary += u"\r分组%1：%1 位好友，已保存到“分组%1.xls”。"_s.arg(i);

    QWidget owner;
    owner.resize(400, 300);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    const QRect available = owner.screen()->availableGeometry();
    QCOMPARE(owner.screen()->geometry().size(), QSize(1024, 768));

    bool looked = false;
    bool closedByClick = false;
    QRect frame;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !box->windowHandle()->isExposed()
            || QApplication::activeWindow() != box)
            return;
        poll.stop();
        looked = true;
        frame = box->frameGeometry();
        QAbstractButton *ok = box->button(QMessageBox::Ok);
        QVERIFY(ok);
        auto *scroll = box->findChild<QScrollArea *>(u"qqfMessageScroll"_s);
        QVERIFY(scroll);
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
        QCOMPARE(box->text(), QString(summary).replace(u'\r', u'\n'));
        // The user may make it larger.
        QVERIFY(box->maximumHeight() > available.height());
        const QImage shot = qqf::test::Screenshots::grabSettled(box);
        const QString keep = qEnvironmentVariable("QQFRIENDS_SCREENSHOT_DIR");
        if (!keep.isEmpty())
            shot.save(keep + u"/long-summary-1024x768.png"_s);
        // Scrolled with the wheel as a hand does, then closed with OK.
        qqf::test::RealInput::wheel(qqf::test::RealInput::centreOf(scroll->viewport()), 5);
        QTRY_VERIFY(scroll->verticalScrollBar()->value() > 0);
        qqf::test::RealInput::click(qqf::test::RealInput::centreOf(ok));
        closedByClick = true;
    });
    poll.start(50);
    QTimer::singleShot(30000, this, [] {
        if (QWidget *stray = QApplication::activeModalWidget())
            stray->close();
    });
    qqf::WidgetMessageBox(u"苇航QQ好友提取器"_s, &owner).show(summary, u"提取全部分组"_s);
    QVERIFY(looked);
    QVERIFY(closedByClick);
    QVERIFY2(available.contains(frame),
             qPrintable(u"%1,%2 %3×%4"_s.arg(frame.x())
                                .arg(frame.y())
                                .arg(frame.width())
                                .arg(frame.height())));
}

int main(int argc, char *argv[])
{
    // A small screen, and no web page.
    qqf::test::DesktopTestOptions options;
    options.screen = { 1024, 768 };
    options.webEngine = false;
    options.standInHosts = false;
    return qqf::test::runOnDesktop<TstLongSummary>(argc, argv, options);
}

#include "tst_longsummary.moc"
