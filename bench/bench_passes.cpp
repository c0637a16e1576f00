// bench_passes: the parser and the file passes on a saved page text, with the
// window's event processing as the program runs it (QCoreApplication's events
// handled while the file is written, a timer keeping events coming), so that
// a step that grows faster than the text shows in the time.
//
//   bench_passes PAGETEXT OUTFOLDER     (prints the times in ms)

#include "extract/friendlistfile.h"
#include "extract/friendlistparser.h"
#include "extract/pagetextfile.h"
#include "platform/ansicodec.h"
#include "platform/eventpump.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <cstdio>

namespace {

class ProcessingPump final : public qqf::EventPump
{
public:
    void processPendingEvents() override
    {
        ++calls;
        QCoreApplication::processEvents();
    }
    qint64 calls = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: bench_passes PAGETEXT OUTFOLDER\n");
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    QFile input(args.at(1));
    if (!input.open(QIODevice::ReadOnly))
        return 1;
    std::optional<QString> pageText = qqf::DecodePageText(input.readAll());
    input.close();
    if (!pageText)
        return 1;
    const qint64 readMs = timer.restart();

    // Events keep coming while the passes run, as in the window.
    QTimer ticker;
    qint64 ticks = 0;
    QObject::connect(&ticker, &QTimer::timeout, &app, [&ticks] { ++ticks; });
    ticker.start(1);

    ProcessingPump events;
    timer.restart();
    const qqf::FriendList list = qqf::ParseFriendList(*std::exchange(pageText, std::nullopt), {});
    const qint64 parseMs = timer.elapsed();
    const qqf::WriteResult written = qqf::WriteFriendList(
            list,
            QDir(args.at(2)).filePath(list.groupName.value_or(QString()) + QStringLiteral(".xls")),
            qqf::SystemAnsiCodec(), events);
    const qint64 ms = timer.elapsed();
    if (!written.saved) {
        std::fprintf(stderr, "bench_passes: %s\n", qPrintable(written.reason));
        return 1;
    }
    std::printf(
            "%lld ms parse and file passes (read and decode %lld ms, parse %lld ms, file %lld ms), "
            "%zu records, %lld event rounds\n",
            static_cast<long long>(ms), static_cast<long long>(readMs),
            static_cast<long long>(parseMs), static_cast<long long>(ms - parseMs),
            list.records.size(), static_cast<long long>(events.calls));
    return 0;
}
