// bench_structure: step two's two ways of reading a list, side by side in one
// run, in the real browser window:
//  1. on a fully drawn list of 5,000 friends (the old list page, whose text
//     holds the list's markers): the text path (select all, copy, clipboard,
//     parse) against the reading of the page's structure (Browser::readList
//     and the rows turned into friends);
//  2. on a list of 5,000 that draws only the rows in view: the structure
//     reading alone, which scrolls through it; the progress it told is
//     counted.
//
//   bench_structure [RUNS]     (run under xvfb-run; default 5 runs of each)

#include "extract/friendcontacts.h"
#include "extract/friendlistparser.h"
#include "extract/listrowfriends.h"
#include "extract/texts.h"
#include "platform/qt/qtclipboard.h"
#include "platform/qt/webenginebrowser.h"
#include "platform/qt/webengineenvironment.h"
#include "platform/qt/webenginepage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int Friends = 5000;
constexpr int WaitMs = 60000;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QString nickname(int i)
{
    static const QStringList names { u"张三"_s,    u"Tom Lee"_s,  u"小明2008"_s,
                                     u"🐱喵星人"_s, u"(无姓名)"_s, u"王经理"_s };
    return names[i % names.size()] + QString::number(i);
}

// The old list page: its toolbar, heading and one row a friend, all drawn.
QString fullyDrawnPage()
{
    QString body = u"<div><input type=\"checkbox\"><a>工具</a><a>新建组</a><a>通讯录</a></div>"
                   "<div><span>QQ网友</span><span>(5000)</span><span>五千好友</span>"
                   "<span>姓名↓</span><span>邮箱↓</span></div>"_s;
    for (int i = 0; i < Friends; ++i)
        body += u"<div class=\"friend\"><span class=\"nick\">"_s + nickname(i).toHtmlEscaped()
                + u"</span><span class=\"addr\">"_s + QString::number(100000 + i)
                + u"@qq.com</span></div>"_s;
    return u"<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>五千好友</title></head>"
           "<body>"_s
            + body + u"</body></html>"_s;
}

// A page drawn by its script: a header, and a list in a scrolled panel that
// draws the rows in view (and a few beyond) on the next frame after a scroll,
// each row a nickname line over an address line.
QString partlyDrawnPage()
{
    return uR"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>通讯录</title>
<style>body{margin:0;font:14px sans-serif}#top{height:56px}.row{position:absolute;left:0;right:0;
height:56px;box-sizing:border-box;padding:6px 12px}.nick{display:block}.mail{display:block;color:#888}
</style></head><body><div id="top">QQ邮箱 <span>10001@qq.com</span></div>
<h2>五千好友</h2><div id="box" style="position:absolute;top:110px;bottom:0;left:0;right:0;overflow-y:auto">
<div id="space" style="position:relative"></div></div>
<script>
var N = %1, H = 56, box = document.getElementById('box'), space = document.getElementById('space');
var names = ['张三', 'Tom Lee', '小明2008', '🐱喵星人', '(无姓名)', '王经理'];
space.style.height = (N * H) + 'px';
var pending = false;
function draw() {
    pending = false;
    var first = Math.max(0, Math.floor(box.scrollTop / H) - 3);
    var last = Math.min(N, Math.ceil((box.scrollTop + box.clientHeight) / H) + 3);
    var html = '';
    for (var i = first; i < last; ++i)
        html += '<div class="row" style="top:' + (i * H) + 'px"><span class="nick">'
            + names[i % names.length] + i + '</span><span class="mail">' + (100000 + i)
            + '@qq.com</span></div>';
    space.innerHTML = html;
}
box.addEventListener('scroll', function () {
    if (!pending) {
        pending = true;
        requestAnimationFrame(draw);
    }
});
draw();
</script></body></html>)"_s.arg(Friends);
}

bool load(qqf::WebEngineBrowser &browser, const QString &html)
{
    QSignalSpy finished(browser.webPage(), &QWebEnginePage::loadFinished);
    browser.setHtml(html, QUrl(u"https://mail.example/list"_s));
    return finished.wait(WaitMs) && finished.constLast().at(0).toBool();
}

// The text path: what step two does with a page whose text holds the list.
double textPathMs(qqf::WebEngineBrowser &browser, qqf::QtClipboard &clipboard, size_t &friends)
{
    QElapsedTimer timer;
    timer.start();
    clipboard.clear();
    browser.execCommand(qqf::BrowserCommand::SelectAll);
    browser.execCommand(qqf::BrowserCommand::Copy);
    browser.execCommand(qqf::BrowserCommand::Unselect);
    clipboard.waitForChange(std::chrono::milliseconds(WaitMs));
    const qqf::FriendList list = qqf::ParseFriendList(clipboard.text(), {});
    friends = qqf::FriendsOf(list).size();
    return double(timer.nsecsElapsed()) / 1e6;
}

double structureMs(qqf::WebEngineBrowser &browser, size_t &friends, int &told, bool &complete)
{
    QElapsedTimer timer;
    timer.start();
    told = 0;
    const qqf::PageList page = browser.readList([&told](int) { ++told; });
    friends = qqf::FriendsOfRows(page.rows, qqf::texts::extract::MailSuffix).friends.size();
    complete = page.complete;
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    qqf::PrepareWebEngineEnvironment();
    QApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;

    qqf::WebEngineBrowser browser;
    browser.resize(1029, 798);
    browser.show();
    // Editing commands reach the page only while its window is active.
    if (!QTest::qWaitForWindowExposed(&browser)) {
        std::fprintf(stderr, "bench_structure: the window did not show\n");
        return 1;
    }
    browser.activateWindow();
    if (!QTest::qWaitForWindowActive(&browser)) {
        std::fprintf(stderr, "bench_structure: the window did not become active\n");
        return 1;
    }
    qqf::QtClipboard clipboard;

    if (!load(browser, fullyDrawnPage())) {
        std::fprintf(stderr, "bench_structure: the fully drawn list did not load\n");
        return 1;
    }
    std::vector<double> text;
    std::vector<double> structure;
    // One of each to warm up, then alternate so both see the same noise.
    for (int run = -1; run < runs; ++run) {
        size_t fromText = 0;
        const double textMs = textPathMs(browser, clipboard, fromText);
        QTest::qWait(50);
        size_t fromStructure = 0;
        int told = 0;
        bool complete = false;
        const double structMs = structureMs(browser, fromStructure, told, complete);
        QTest::qWait(50);
        if (fromText != Friends || fromStructure != Friends || !complete) {
            std::fprintf(stderr,
                         "bench_structure: fully drawn: %zu friends by text, %zu by structure\n",
                         fromText, fromStructure);
            return 1;
        }
        if (run >= 0) {
            text.push_back(textMs);
            structure.push_back(structMs);
        }
    }
    const double textMedian = median(text);
    const double structureMedian = median(structure);
    std::printf("fully drawn, %d friends: structure %.0f ms, text path %.0f ms, ratio %.2f "
                "(goal <= 1.5)\n",
                Friends, structureMedian, textMedian, structureMedian / textMedian);

    if (!load(browser, partlyDrawnPage())) {
        std::fprintf(stderr, "bench_structure: the partly drawn list did not load\n");
        return 1;
    }
    std::vector<double> scrolled;
    int toldLast = 0;
    for (int run = 0; run < runs; ++run) {
        size_t friends = 0;
        bool complete = false;
        const double ms = structureMs(browser, friends, toldLast, complete);
        if (friends != Friends || !complete) {
            std::fprintf(stderr, "bench_structure: partly drawn: %zu friends read\n", friends);
            return 1;
        }
        scrolled.push_back(ms);
        QTest::qWait(50);
    }
    std::printf("drawn only in view, %d friends: structure %.1f s (min %.1f, max %.1f; goal < 15 "
                "s), progress told %d times\n",
                Friends, median(scrolled) / 1000,
                *std::min_element(scrolled.begin(), scrolled.end()) / 1000,
                *std::max_element(scrolled.begin(), scrolled.end()) / 1000, toldLast);
    return 0;
}
