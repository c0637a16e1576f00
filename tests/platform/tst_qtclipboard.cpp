// The system clipboard as the extraction sees it: Windows line ends, and a
// wait that ends when something was copied after clear().

#include "platform/qt/qtclipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// Tests the line end conversion both as a plain function and through the clipboard object, using
// one table of inputs for the two. The clipboard tests share the application's real clipboard,
// whose content outlives a test, so each one sets or clears it before looking at it. In the
// waiting tests clear() draws the line: a change after it ends the wait, even if it came before
// the wait began, while changes before it and clear() itself do not count.
class TestQtClipboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lineEnds_data();
    void lineEnds();
    void textFromTheSystemClipboard_data();
    void textFromTheSystemClipboard();
    void emptyAfterClear();
    void waitEndsWhenSomethingIsCopied();
    void waitNoticesCopyBeforeIt();
    void waitTimesOutWhenNothingIsCopied();
    void waitIgnoresChangesBeforeClear();
};

void TestQtClipboard::lineEnds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("no line end") << u"甲乙丙"_s << u"甲乙丙"_s;
    QTest::newRow("lone LF") << u"a\nb"_s << u"a\r\nb"_s;
    QTest::newRow("CR LF kept") << u"a\r\nb"_s << u"a\r\nb"_s;
    QTest::newRow("lone CR kept") << u"a\rb"_s << u"a\rb"_s;
    QTest::newRow("LF first") << u"\nab"_s << u"\r\nab"_s;
    QTest::newRow("LF last") << u"ab\n"_s << u"ab\r\n"_s;
    // Each LF is judged by the character just before it. The second LF follows an LF, not a CR, so
    // it gets its own CR and four characters become six.
    QTest::newRow("LF LF") << u"a\n\nb"_s << u"a\r\n\r\nb"_s;
    QTest::newRow("CR CR LF") << u"a\r\r\nb"_s << u"a\r\r\nb"_s;
    // Only a CR in front of the LF makes a pair; the one behind it stays alone.
    QTest::newRow("LF CR") << u"a\n\rb"_s << u"a\r\n\rb"_s;
    QTest::newRow("mixed") << u"一\n二\r\n三\r四\n"_s << u"一\r\n二\r\n三\r四\r\n"_s;
    QTest::newRow("only LF") << u"\n"_s << u"\r\n"_s;
}

void TestQtClipboard::lineEnds()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(qqf::ToWindowsLineEnds(text), expected);
}

void TestQtClipboard::textFromTheSystemClipboard_data()
{
    // Called directly, it fills the table of the test now running, so both tests get the same
    // rows.
    lineEnds_data();
}

void TestQtClipboard::textFromTheSystemClipboard()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    qqf::QtClipboard clipboard;
    QGuiApplication::clipboard()->setText(text);
#ifdef Q_OS_WIN
    QCOMPARE(clipboard.text(), text);
#else
    QCOMPARE(clipboard.text(), expected);
#endif
}

void TestQtClipboard::emptyAfterClear()
{
    qqf::QtClipboard clipboard;
    QGuiApplication::clipboard()->setText(u"before"_s);
    QCOMPARE(clipboard.text(), u"before"_s);
    clipboard.clear();
    QCOMPARE(clipboard.text(), QString());
}

void TestQtClipboard::waitEndsWhenSomethingIsCopied()
{
    qqf::QtClipboard clipboard;
    clipboard.clear();
    // Copied a moment later, as the browser does.
    QTimer::singleShot(50, this, [] { QGuiApplication::clipboard()->setText(u"copied\n"_s); });
    QElapsedTimer elapsed;
    elapsed.start();
    // The copy is made by a timer in this same thread, so the wait has to keep processing events;
    // a plain sleep would hold the copy back.
    QVERIFY(clipboard.waitForChange(20s));
    // The copy is due after about 50 ms. Half the limit tells a wait ended by it from one that ran
    // the full 20 s.
    QVERIFY(elapsed.elapsed() < 10000);
    QCOMPARE(clipboard.text(), u"copied\r\n"_s);
}

void TestQtClipboard::waitNoticesCopyBeforeIt()
{
    qqf::QtClipboard clipboard;
    clipboard.clear();
    QGuiApplication::clipboard()->setText(u"already there"_s);
    QElapsedTimer elapsed;
    elapsed.start();
    // Nothing more is copied during the wait, so the change must have been remembered since
    // clear().
    QVERIFY(clipboard.waitForChange(20s));
    QVERIFY(elapsed.elapsed() < 10000);
}

void TestQtClipboard::waitTimesOutWhenNothingIsCopied()
{
    qqf::QtClipboard clipboard;
    QGuiApplication::clipboard()->setText(u"old"_s);
    clipboard.clear();
    QElapsedTimer elapsed;
    elapsed.start();
    QVERIFY(!clipboard.waitForChange(300ms));
    // Ten milliseconds of slack for a timer that fires slightly early.
    QVERIFY(elapsed.elapsed() >= 290);
    QCOMPARE(clipboard.text(), QString());
}

void TestQtClipboard::waitIgnoresChangesBeforeClear()
{
    qqf::QtClipboard clipboard;
    QGuiApplication::clipboard()->setText(u"first"_s);
    QGuiApplication::clipboard()->setText(u"second"_s);
    clipboard.clear();
    // Clearing twice is no change either.
    clipboard.clear();
    QVERIFY(!clipboard.waitForChange(300ms));
}

QTEST_MAIN(TestQtClipboard)
#include "tst_qtclipboard.moc"
