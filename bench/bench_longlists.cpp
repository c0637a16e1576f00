// bench_longlists: step two on the new version's lists that do not show
// their whole group at once, in the real window and browser, on the stand-in
// mail service, from the click on Command6 to the friend-list file complete:
//
//  growing  1,000 friends that the list fetches in batches of 20 when its
//           scroller's end is reached, each batch answered 500 ms after it
//           was asked for: 50 batches, so the network alone takes 25 s;
//  hover    1,000 friends drawn as nicknames alone, all in one batch with no
//           delay, each address shown in a card while the pointer rests on
//           its row (the card drawn on the event): the hovering alone.
//
//   bench_longlists [RUNS] [growing,hover] [CARD_MS]   (under xvfb-run)
//
// Default: 3 runs of each; CARD_MS, how long a row waits before it draws its
// card, 0 unless given.
//
// Every run must write all 1,000 friends. Prints the median and the range of
// each, and the growing list's ratio against the network's 25 s.

#include "app/main_window.h"
#include "bench/windowbench.h"
#include "extract/saveformat.h"
#include "platform/appfolders.h"
#include "platform/qt/webenginebrowser.h"
#include "platform/qt/webengineenvironment.h"
#include "tests/mailstub/mailstub.h"
#include "tests/mailstub/singlepagepages.h"
#include "tests/support/quietdesktop.h"
#include "tests/support/standinhosts.h"
#include "tests/support/tempappfolders.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringBuilder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVariantList>
#include <QWebEnginePage>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace qqf::bench;
using qqf::test::ContactsLayout;

namespace {

constexpr int Friends = 1000;
constexpr int BatchSize = 20;
constexpr int FetchMs = 500;

} // namespace

int main(int argc, char *argv[])
{
    qqf::PrepareWebEngineEnvironment();
    qqf::test::StandInHostArguments arguments(argc, argv);
    QApplication app(arguments.count(), arguments.values());
    const int runs = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;
    const QStringList kinds = (argc > 2 ? QString::fromLocal8Bit(argv[2]) : u"growing,hover"_s)
                                      .split(u',', Qt::SkipEmptyParts);
    const int cardMs = argc > 3 ? qMax(0, QString::fromLocal8Bit(argv[3]).toInt()) : 0;

    qqf::test::MailStub stub;
    stub.setGeneration(qqf::test::Generation::SinglePage);
    if (!stub.start()) {
        std::fprintf(stderr, "bench_longlists: the stand-in mail service did not start\n");
        return 1;
    }
    QTemporaryDir dir;
    const qqf::test::TempAppFolders folders(dir.path());
    qqf::test::QuietDesktop desktop;
    qqf::Form1 form(desktop, folders, stub.singlePageHomeUrl());
    MessageCloser closer;
    app.installEventFilter(&closer);
    if (!showAndLogIn("bench_longlists", form, stub))
        return 1;
    qqf::WebEngineBrowser *browser = form.browser();
    if (!waitForScript(browser, u"document.querySelector('.mail-list-page-item') !== null"_s)) {
        std::fprintf(stderr, "bench_longlists: the inbox did not show\n");
        return 1;
    }

    auto *command6 = form.findChild<QPushButton *>(u"Command6"_s);
    auto *progress = form.findChild<QProgressBar *>(u"ProgressBar1"_s);
    const QString filePath =
            qqf::GroupFileIn(form.friendsFolder(), u"我的好友", qqf::SaveFormat::Xls).path;
    QElapsedTimer clickTimer;
    double fileMs = -1;
    QObject::connect(progress, &QProgressBar::valueChanged, &form, [&](int value) {
        if (value == 100)
            fileMs = double(clickTimer.nsecsElapsed()) / 1e6;
    });

    for (const QString &kind : kinds) {
        const bool hover = kind == u"hover";
        if (!hover && kind != u"growing") {
            std::fprintf(stderr, "bench_longlists: no such list: %s\n", qPrintable(kind));
            return 2;
        }
        stub.setContactsLayout(hover ? ContactsLayout::GrowingHover
                                     : ContactsLayout::GrowingBeside);
        // The address book's other groups stay, as a user has them.
        QList<qqf::test::StubGroup> groups = stub.groups();
        groups.first() = qqf::test::listGroup(1001, u"我的好友"_s, Friends);
        stub.setGroups(groups);
        stub.setListBatches({ hover ? Friends : BatchSize }, { hover ? 0 : FetchMs });
        stub.setHoverCardDelayMs(cardMs);

        std::vector<double> times;
        for (int run = 0; run < runs; ++run) {
            // The page afresh, so that the list starts with its first batch.
            QSignalSpy loaded(browser, &QWebEngineView::loadFinished);
            // (Another query each time: an address that differs by its hash alone
            // would not load the page again.)
            browser->load(QUrl(stub.singlePageBaseUrl() % qqf::test::singlepage::HomePath
                               % u"?sid="_s % stub.sessionId() % u"&run="_s % kind
                               % QString::number(run) % u"#/list/1/1"_s));
            if (!loaded.wait(WaitMs)
                || !waitForScript(browser,
                                  u"document.querySelector('.mail-list-page-item') !== null"_s)) {
                std::fprintf(stderr, "bench_longlists: %s, run %d: the inbox did not show\n",
                             qPrintable(kind), run + 1);
                return 1;
            }
            runJavaScript(browser, u"location.hash = '#/contacts/qq/1001'"_s);
            if (!waitForScript(browser, u"document.querySelector('.contact-item') !== null"_s)) {
                std::fprintf(stderr, "bench_longlists: the group's list did not show\n");
                return 1;
            }
            // A click beside the list's heading, as the program asks a user to.
            const QVariantList place =
                    runJavaScript(
                            browser,
                            u"(function(){var r=document.querySelector('.contacts-list-title')"
                            ".getBoundingClientRect();return [r.right-20,r.top+r.height/2]})()"_s)
                            .toList();
            QWidget *surface = browser->focusProxy() ? browser->focusProxy() : browser;
            if (place.size() == 2)
                QTest::mouseClick(surface, Qt::LeftButton, {},
                                  QPoint(place.at(0).toInt(), place.at(1).toInt()));
            browser->setFocus();
            QTest::qWait(200);

            QFile::remove(filePath);
            fileMs = -1;
            const int shownBefore = closer.shown;
            clickTimer.start();
            command6->click();
            // The click returns once step two is over and its message closed.
            (void)QTest::qWaitFor([&] { return closer.shown > shownBefore; }, WaitMs);
            QFile file(filePath);
            const qsizetype written =
                    file.open(QIODevice::ReadOnly) ? file.readAll().count("@qq.com") : -1;
            if (fileMs < 0 || written != Friends) {
                std::fprintf(stderr,
                             "bench_longlists: %s: the click did not write the %d friends "
                             "(progress %s, %lld friends in the file, after %.0f ms): %s\n",
                             qPrintable(kind), Friends, fileMs < 0 ? "never 100" : "100",
                             static_cast<long long>(written),
                             double(clickTimer.nsecsElapsed()) / 1e6, qPrintable(closer.lastText));
                return 1;
            }
            times.push_back(fileMs / 1000);
        }
        const Spread s = spread(times);
        if (hover) {
            std::printf("hover: %d rows revealed by hover cards drawn after %d ms, click to file "
                        "%.1f s (goal < 30 s); median of %d runs (%.1f to %.1f s)\n",
                        Friends, cardMs, s.median, runs, s.low, s.high);
        } else {
            const double floor = double(Friends) / BatchSize * FetchMs / 1000;
            std::printf("growing: ratio %.2f (goal <= 1.2): %d rows in batches of %d, each fetched "
                        "in %d ms, click to file %.1f s against the network's %.1f s; median of %d "
                        "runs (%.1f to %.1f s)\n",
                        s.median / floor, Friends, BatchSize, FetchMs, s.median, floor, runs, s.low,
                        s.high);
        }
        std::fflush(stdout);
    }
    return 0;
}
