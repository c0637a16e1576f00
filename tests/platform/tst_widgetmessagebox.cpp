// The message box as the user sees it: text, title, line breaks, one OK
// button, no icon.

#include "platform/qt/widgetmessagebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// What the box looked like while it was open.
struct Seen
{
    bool found = false;
    bool modal = false;
    QString title;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::Warning;
    QStringList buttons;
    int lines = 0;
};

// Shows the message and closes the box with its OK button once it is open.
// The box's own event loop runs; the button is clicked from code because this
// test has no window manager to give the box the keyboard. Every box of the
// end-to-end tests (tests/e2e) is closed by a real click or Enter.
Seen showAndClose(qqf::MessageBox &messageBox, const QString &text, const QString &title)
{
    Seen seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&seen, &poll] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box->objectName() != u"qqfMessageBox"_s || !box->isVisible())
            return;
        poll.stop();
        seen.found = true;
        seen.modal = box->isModal();
        seen.title = box->windowTitle();
        seen.icon = box->icon();
        if (auto *label = box->findChild<QLabel *>(u"qt_msgbox_label"_s)) {
            seen.text = label->text();
            seen.format = label->textFormat();
            const int lineSpacing = label->fontMetrics().lineSpacing();
            seen.lines = (label->sizeHint().height() + lineSpacing / 2) / lineSpacing;
        }
        for (QAbstractButton *button : box->buttons())
            seen.buttons << button->text();
        if (QAbstractButton *ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    });
    poll.start(20);
    // A box that never opened would leave the test waiting here for ever.
    QTimer::singleShot(20000, &poll, [&poll] {
        poll.stop();
        if (QWidget *stray = QApplication::activeModalWidget())
            stray->close();
    });
    messageBox.show(text, title);
    return seen;
}

} // namespace

class TestWidgetMessageBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsTextAndTitle_data();
    void showsTextAndTitle();
};

void TestWidgetMessageBox::showsTextAndTitle_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shownTitle");
    QTest::addColumn<QString>("shownText");
    QTest::addColumn<int>("lines");

    const QString appTitle = u"苇航QQ好友提取器"_s;
    QTest::newRow("own title") << u"提取完毕！"_s << u"提示"_s << u"提示"_s << u"提取完毕！"_s << 1;
    QTest::newRow("no title: the application's")
            << u"请在调出的好友列表最上方分组名称右面空白处点击一下"_s << QString() << appTitle
            << u"请在调出的好友列表最上方分组名称右面空白处点击一下"_s << 1;
    QTest::newRow("lone CR breaks the line")
            << u"第一行\r第二行"_s << u"提示"_s << u"提示"_s << u"第一行\n第二行"_s << 2;
    QTest::newRow("CR LF breaks the line once")
            << u"第一行\r\n第二行"_s << QString() << appTitle << u"第一行\n第二行"_s << 2;
    QTest::newRow("two CRs, three lines")
            << u"一\r二\r三"_s << QString() << appTitle << u"一\n二\n三"_s << 3;
    QTest::newRow("markup is text") << u"<b>不要</b> &amp; <br>勾选"_s << QString() << appTitle
                                    << u"<b>不要</b> &amp; <br>勾选"_s << 1;
    QTest::newRow("quotes and spaces kept")
            << u"  “QQ好友”目录下。 "_s << u" "_s << u" "_s << u"  “QQ好友”目录下。 "_s << 1;
}

void TestWidgetMessageBox::showsTextAndTitle()
{
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(QString, shownTitle);
    QFETCH(QString, shownText);
    QFETCH(int, lines);

    QWidget owner;
    owner.show();
    qqf::WidgetMessageBox messageBox(u"苇航QQ好友提取器"_s, &owner);
    const Seen seen = showAndClose(messageBox, text, title);

    QVERIFY(seen.found);
    QVERIFY(seen.modal);
    QCOMPARE(seen.title, shownTitle);
    QCOMPARE(seen.text, shownText);
    QCOMPARE(seen.format, Qt::PlainText);
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(seen.buttons, QStringList { u"确定"_s });
    QCOMPARE(seen.lines, lines);
}

QTEST_MAIN(TestWidgetMessageBox)
#include "tst_widgetmessagebox.moc"
