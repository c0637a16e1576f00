// Parse and write of a generated friend-list page text, in MB/s of page text.

#include "extract/friendlistfile.h"
#include "extract/friendlistparser.h"
#include "extract/writeprogress.h"
#include "platform/ansicodec.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A page text shaped like a copied friend list: toolbar, heading, column
// headers, then one friend a line, Chinese and Latin nicknames mixed.
QString makePageText(int friends)
{
    static const char16_t *const names[] = { u"张三",  u"李小龙", u"Tom",
                                             u"王五 ", u"小明😀",  u"Alice B" };
    QString page = QStringLiteral(u"收件箱\r\n工具新建组通讯录QQ网友(%1)我的好友姓名↓邮箱↓\r\n")
                           .arg(friends);
    page.reserve(friends * 26);
    for (int i = 0; i < friends; ++i) {
        page += QStringView(names[i % 6]);
        page += QString::number(100000 + i * 7);
        page += QStringLiteral(u"@qq.com\r\n");
    }
    return page;
}

void parseAndWrite(benchmark::State &state)
{
    const QString page = makePageText(int(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("group.xls"));
    // No window: no events to let through while the file is written.
    qqf::WriteProgress progress;
    for (auto _ : state) {
        const qqf::FriendList list = qqf::ParseFriendList(page, {});
        const qqf::WriteResult result =
                qqf::WriteFriendList(list, path, qqf::SystemAnsiCodec(), progress.events());
        if (!result.saved)
            state.SkipWithError("the file was not written");
    }
    state.SetBytesProcessed(state.iterations() * page.toUtf8().size());
    state.counters["friends"] = double(state.range(0));
}

void parseOnly(benchmark::State &state)
{
    const QString page = makePageText(int(state.range(0)));
    for (auto _ : state) {
        const qqf::FriendList list = qqf::ParseFriendList(page, {});
        benchmark::DoNotOptimize(list.records.size());
    }
    state.SetBytesProcessed(state.iterations() * page.toUtf8().size());
}

// A heading of a quarter of the page, then the rest of the page repeating the
// heading's body: `工具新建组通讯录QQ网友(1)gx` + n × `a` + `姓名↓邮箱↓` + 3n × `a`.
// The heading is searched for in the page; a search that is not linear in the
// text takes time growing with the square of the page here.
QString makeCraftedPage(qsizetype characters)
{
    const qsizetype n = characters / 4;
    return QStringLiteral(u"工具新建组通讯录QQ网友(1)gx") + QString(n, u'a')
            + QStringLiteral(u"姓名↓邮箱↓") + QString(3 * n, u'a');
}

void parseCraftedHeading(benchmark::State &state)
{
    const QString page = makeCraftedPage(state.range(0));
    for (auto _ : state) {
        const qqf::FriendList list = qqf::ParseFriendList(page, {});
        benchmark::DoNotOptimize(list.records.size());
    }
    state.SetBytesProcessed(state.iterations() * page.toUtf8().size());
    state.counters["characters"] = double(page.size());
}

} // namespace

// Time per byte stays the same from 80 KB to 64 MB.
BENCHMARK(parseCraftedHeading)
        ->Arg(80000)
        ->Arg(640000)
        ->Arg(6400000)
        ->Arg(64000000)
        ->Unit(benchmark::kMillisecond);
BENCHMARK(parseAndWrite)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(parseOnly)->Arg(200000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
