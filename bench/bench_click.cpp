// bench_click: the time from a click on Command6 to the friend-list file being
// complete, in the real window and browser, on the stand-in mail service's
// 5,000-friend group; against the bare select-all, copy and clipboard read of
// the same page, which every extraction must do at least.
//
//   bench_click [RUNS]        (run under xvfb-run; default 9 runs of each)
//
// The completion message is closed as soon as it shows and is not counted: the
// click's time ends when the progress bar reaches 100, right after the file
// was committed.

#include "app/main_window.h"
#include "bench/windowbench.h"
#include "extract/saveformat.h"
#include "platform/appfolders.h"
#include "platform/desktop.h"
#include "platform/qt/webenginebrowser.h"
#include "platform/qt/webengineenvironment.h"
#include "tests/mailstub/mailstub.h"
#include "tests/support/quietdesktop.h"
#include "tests/support/tempappfolders.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace qqf::bench;

namespace {

bool waitForLoad(QWebEngineView *view, const std::function<void()> &start)
{
    // The spy exists before start() runs, so even a load that finishes at once is recorded. A
    // timeout ends the test before constLast() could touch an empty list.
    QSignalSpy finished(view, &QWebEngineView::loadFinished);
    start();
    return finished.wait(WaitMs) && finished.constLast().at(0).toBool();
}

// Select-all, copy and the clipboard's text, nothing else; -1 when no text came.
double bareCopyMs(QWebEngineView *view, QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    QElapsedTimer timer;
    timer.start();
    // Emptied first, so that text left by the previous round cannot pass for this copy's.
    clipboard->clear();
    bool changed = false;
    const QMetaObject::Connection watch =
            QObject::connect(clipboard, &QClipboard::dataChanged, view, [&] { changed = true; });
    view->page()->triggerAction(QWebEnginePage::SelectAll);
    view->page()->triggerAction(QWebEnginePage::Copy);
    const bool arrived =
            QTest::qWaitFor([&] { return changed && !clipboard->text().isEmpty(); }, WaitMs);
    text = clipboard->text();
    // Read after the text is fetched but before the clean-up, so disconnecting and unselecting are
    // not counted.
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    QObject::disconnect(watch);
    view->page()->triggerAction(QWebEnginePage::Unselect);
    return arrived ? ms : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    qqf::PrepareWebEngineEnvironment();
    QApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 9;

    qqf::test::MailStub stub;
    if (!stub.start()) {
        std::fprintf(stderr, "bench_click: the stand-in mail service did not start\n");
        return 1;
    }
    QTemporaryDir dir;
    const qqf::test::TempAppFolders folders(dir.path());
    qqf::test::QuietDesktop desktop;
    qqf::Form1 form(desktop, folders, stub.baseUrl());
    MessageCloser closer;
    app.installEventFilter(&closer);
    if (!showAndLogIn("bench_click", form, stub))
        return 1;
    qqf::WebEngineBrowser *browser = form.browser();
    const QUrl groupUrl =
            stub.url(qqf::test::groupListAddress(stub.sessionId(), qqf::test::BigGroupId));
    if (!waitForLoad(browser, [&] { browser->load(groupUrl); })) {
        std::fprintf(stderr, "bench_click: the group's list did not load\n");
        return 1;
    }
    browser->setFocus();

    auto *command6 = form.findChild<QPushButton *>(u"Command6"_s);
    auto *progress = form.findChild<QProgressBar *>(u"ProgressBar1"_s);
    const QString filePath =
            qqf::GroupFileIn(form.friendsFolder(), u"五千好友", qqf::SaveFormat::Xls).path;
    QElapsedTimer clickTimer;
    double fileMs = -1;
    QObject::connect(progress, &QProgressBar::valueChanged, &form, [&](int value) {
        if (value == 100)
            fileMs = double(clickTimer.nsecsElapsed()) / 1e6;
    });

    std::vector<double> bare;
    std::vector<double> click;
    // One of each to warm up, then alternate so both see the same noise.
    for (int run = -1; run < runs; ++run) {
        QString copied;
        const double bareMs = bareCopyMs(browser, copied);
        if (bareMs < 0 || copied.count(u"@qq.com") != qqf::test::BigGroupSize) {
            std::fprintf(stderr, "bench_click: the bare copy did not give the 5,000 friends\n");
            return 1;
        }
        QTest::qWait(50);

        QFile::remove(filePath);
        fileMs = -1;
        const int shownBefore = closer.shown;
        clickTimer.start();
        command6->click();
        QFile file(filePath);
        const qsizetype written = file.open(QIODevice::ReadOnly) ? file.readAll().count("@qq.com")
                                                                 : -1;
        if (fileMs < 0 || closer.shown != shownBefore + 1 || written != qqf::test::BigGroupSize) {
            std::fprintf(
                    stderr,
                    "bench_click: the click did not write the 5,000 friends to %s (progress %s, "
                    "%d messages, %lld friends in the file, status \"%s\", after %.0f ms)\n",
                    qPrintable(filePath), fileMs < 0 ? "never 100" : "100",
                    closer.shown - shownBefore, static_cast<long long>(written),
                    qPrintable(form.statusText()), double(clickTimer.nsecsElapsed()) / 1e6);
            return 1;
        }
        QTest::qWait(50);
        if (run >= 0) {
            bare.push_back(bareMs);
            click.push_back(fileMs);
        }
    }

    const double bareMedian = spread(bare).median;
    const double clickMedian = spread(click).median;
    std::printf(
            "click-to-file: ratio %.2f (goal <= 1.5): click to file %.1f ms, bare select-all+copy+read "
            "%.1f ms; medians of %d runs, %d friends\n",
            clickMedian / bareMedian, clickMedian, bareMedian, runs, qqf::test::BigGroupSize);
    return 0;
}
