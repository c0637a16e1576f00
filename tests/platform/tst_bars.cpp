// Panel 1 of the status bar and the progress bar.

#include "platform/qt/progressbarcontrol.h"
#include "platform/qt/statusbarpanel.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

// Drives a panel and a progress control on real Qt bars, then compares what each control reports
// with what the widget itself holds. The two data-driven tests take their rows from the _data slot
// of the same name, which Qt Test runs first. No state is shared between tests: each one builds
// its widgets on the stack, the bar before its control, so that the control is destroyed while the
// bar still exists.
class TestBars : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void statusPanelShowsText_data();
    void statusPanelShowsText();
    void progressValue_data();
    void progressValue();
    void progressStartsEmpty();
};

void TestBars::statusPanelShowsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("status") << u"请调出好友！"_s;
    QTest::newRow("empty") << QString();
    QTest::newRow("markup stays text") << u"<i>提取好友</i>"_s;
}

void TestBars::statusPanelShowsText()
{
    QFETCH(QString, text);

    QStatusBar bar;
    qqf::StatusBarPanel panel(&bar);
    bar.show();
    QCOMPARE(panel.statusText(), QString());
    // Another text goes in first, so that the empty row shows a text being cleared and not merely
    // a label that was empty from the start.
    panel.setStatusText(u"before"_s);
    panel.setStatusText(text);
    QCOMPARE(panel.statusText(), text);
    // It is the bar's first panel and shows the text as it is.
    QCOMPARE(bar.findChildren<QLabel *>().value(0), panel.label());
    QCOMPARE(panel.label()->text(), text);
    QCOMPARE(panel.label()->textFormat(), Qt::PlainText);
}

void TestBars::progressValue_data()
{
    QTest::addColumn<float>("value");
    // kept is what value() returns, shown the whole number in the widget: 39.4 stays 39.4 but
    // shows 39, while 150 is cut to 100 in both.
    QTest::addColumn<float>("kept");
    QTest::addColumn<int>("shown");

    QTest::newRow("0") << 0.0f << 0.0f << 0;
    QTest::newRow("39") << 39.0f << 39.0f << 39;
    QTest::newRow("100") << 100.0f << 100.0f << 100;
    QTest::newRow("39.4 shows 39") << 39.4f << 39.4f << 39;
    QTest::newRow("39.5 shows 40") << 39.5f << 39.5f << 40;
    QTest::newRow("99.6 shows 100") << 99.6f << 99.6f << 100;
    QTest::newRow("below the range") << -5.0f << 0.0f << 0;
    QTest::newRow("above the range") << 150.0f << 100.0f << 100;
}

void TestBars::progressValue()
{
    QFETCH(float, value);
    QFETCH(float, kept);
    QFETCH(int, shown);

    QProgressBar bar;
    qqf::ProgressBarControl progress(&bar);
    progress.setValue(value);
    QCOMPARE(progress.value(), kept);
    QCOMPARE(bar.value(), shown);
    QCOMPARE(bar.minimum(), 0);
    QCOMPARE(bar.maximum(), 100);

    // Not a number leaves the bar as it was.
    progress.setValue(std::numeric_limits<float>::quiet_NaN());
    QCOMPARE(progress.value(), kept);
    QCOMPARE(bar.value(), shown);
}

void TestBars::progressStartsEmpty()
{
    QProgressBar bar;
    // A range and value unlike the widget's defaults, so that the checks below pass only if the
    // constructor sets them itself.
    bar.setRange(10, 20);
    bar.setValue(15);
    qqf::ProgressBarControl progress(&bar);
    QCOMPARE(progress.value(), 0.0f);
    QCOMPARE(bar.minimum(), 0);
    QCOMPARE(bar.maximum(), 100);
    QCOMPARE(bar.value(), 0);
}

QTEST_MAIN(TestBars)
#include "tst_bars.moc"
