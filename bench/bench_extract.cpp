// Parse and write of a generated friend-list page text, in MB/s of page text.

#include "ansicodec.h"
#include "friendlistfile.h"
#include "friendlistparser.h"
#include "headlesshost.h"
#include "textbox.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A page text shaped like a copied friend list: toolbar, heading, column
// headers, then one friend a line, Chinese and Latin nicknames mixed.
QString makePageText(int friends)
{
    static const char16_t *const names[] = { u"张三", u"李小龙", u"Tom", u"王五 ", u"小明😀", u"Alice B" };
    QString page = QStringLiteral(u"收件箱\r\n工具新建组通讯录QQ网友(%1)我的好友姓名↓邮箱↓\r\n").arg(friends);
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
    qqf::NoEventPump events;
    for (auto _ : state) {
        qqf::PlainTextBox heading;
        qqf::PlainTextBox name;
        const qqf::FriendList list = qqf::ParseFriendList(page, heading, name);
        const qqf::WriteResult result =
                qqf::WriteFriendList(list, path, qqf::systemAnsiCodec(), events);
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
        qqf::PlainTextBox heading;
        qqf::PlainTextBox name;
        const qqf::FriendList list = qqf::ParseFriendList(page, heading, name);
        benchmark::DoNotOptimize(list.records.size());
    }
    state.SetBytesProcessed(state.iterations() * page.toUtf8().size());
}

} // namespace

BENCHMARK(parseAndWrite)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(parseOnly)->Arg(200000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
