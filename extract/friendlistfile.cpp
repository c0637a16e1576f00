#include "friendlistfile.h"

#include "ansicodec.h"
#include "eventpump.h"
#include "texts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSaveFile>

#include <cstring>

namespace qqf {
namespace {

using namespace Qt::Literals::StringLiterals;

// Text is handed to the encoder in pieces of about this many code units, and
// lines are written out in blocks of about this many bytes.
constexpr qsizetype TextPiece = 64 * 1024;
constexpr qsizetype WriteBlock = 1024 * 1024;
// How long the window may go without handling its events, and how many lines
// go by between looks at the clock (a line takes well under a microsecond).
constexpr qint64 EventIntervalMs = 15;
constexpr qint64 LinesPerClockCheck = 64;

// Cuts the encoded file text into lines at every CR (an LF right after a CR
// belongs to the line end; any other LF is part of the line), trims spaces from
// both ends of each line and writes it back with CR LF. Space and CR are single
// bytes that no multi-byte character of the code page contains, so this works
// on the bytes directly.
class LineRewriter
{
public:
    LineRewriter(QSaveFile &file, EventPump &events) : m_file(file), m_events(events)
    {
        m_out.reserve(WriteBlock + 4096);
        m_sinceEvents.start();
    }

    void feed(QByteArrayView bytes)
    {
        qsizetype at = 0;
        const qsizetype size = bytes.size();
        if (m_skipLf && size > 0) {
            if (bytes[0] == '\n')
                at = 1;
            m_skipLf = false;
        }
        while (at < size && m_ok) {
            const void *cr = std::memchr(bytes.data() + at, '\r', size_t(size - at));
            if (!cr) {
                m_pending.append(bytes.sliced(at));
                return;
            }
            const qsizetype end = static_cast<const char *>(cr) - bytes.data();
            if (m_pending.isEmpty()) {
                writeLine(bytes.sliced(at, end - at));
            } else {
                m_pending.append(bytes.sliced(at, end - at));
                writeLine(m_pending);
                m_pending.truncate(0);
            }
            at = end + 1;
            if (at < size) {
                if (bytes[at] == '\n')
                    ++at;
            } else {
                m_skipLf = true;
            }
        }
    }

    // The text after the last line end makes a last line when it is not empty.
    bool finish()
    {
        if (!m_pending.isEmpty())
            writeLine(m_pending);
        m_pending.clear();
        flush();
        return m_ok;
    }

private:
    void writeLine(QByteArrayView line)
    {
        qsizetype begin = 0;
        qsizetype end = line.size();
        while (begin < end && line[begin] == ' ')
            ++begin;
        while (end > begin && line[end - 1] == ' ')
            --end;
        m_out.append(line.sliced(begin, end - begin));
        m_out.append("\r\n", 2);
        if (m_out.size() >= WriteBlock)
            flush();
        if (m_lines++ % LinesPerClockCheck == 0 && (m_lines == 1 || m_sinceEvents.elapsed() >= EventIntervalMs)) {
            m_events.processPendingEvents();
            m_sinceEvents.restart();
        }
    }

    void flush()
    {
        if (m_ok && !m_out.isEmpty() && m_file.write(m_out) != m_out.size())
            m_ok = false;
        // Keeps the block's memory for the next one.
        m_out.truncate(0);
    }

    QSaveFile &m_file;
    EventPump &m_events;
    QByteArray m_pending;
    QByteArray m_out;
    QElapsedTimer m_sinceEvents;
    qint64 m_lines = 0;
    bool m_skipLf = false;
    bool m_ok = true;
};

// The file text, piece by piece: record texts joined by the mail suffix and CR LF.
class FileTextSource
{
public:
    explicit FileTextSource(const FriendList &list) : m_list(list) { m_buffer.reserve(TextPiece + 1024); }

    template<typename Sink>
    void forEachPiece(Sink &&sink)
    {
        const auto &records = m_list.records;
        for (size_t i = 0; i < records.size(); ++i) {
            if (i > 0) {
                m_buffer.append(texts::MailSuffix);
                m_buffer.append(u"\r\n");
            }
            append(records[i].nickname, sink);
            m_buffer.append(u'\t');
            append(records[i].number, sink);
            if (m_buffer.size() >= TextPiece)
                drain(sink);
        }
        drain(sink);
    }

private:
    template<typename Sink>
    void append(QStringView text, Sink &sink)
    {
        // A nickname may be as long as the whole page; it goes through in pieces.
        while (m_buffer.size() + text.size() > TextPiece && !text.isEmpty()) {
            const qsizetype room = qMax<qsizetype>(TextPiece - m_buffer.size(), 1);
            m_buffer.append(text.first(qMin(room, text.size())));
            text = text.sliced(qMin(room, text.size()));
            drain(sink);
        }
        m_buffer.append(text);
    }

    template<typename Sink>
    void drain(Sink &sink)
    {
        if (!m_buffer.isEmpty())
            sink(QStringView(m_buffer));
        m_buffer.truncate(0);
    }

    const FriendList &m_list;
    QString m_buffer;
};

enum class Stage { Open, Write, Replace };

QString reasonFor(const QSaveFile &file, Stage stage)
{
    QString reason;
    switch (file.error()) {
    case QFileDevice::OpenError:
    case QFileDevice::PermissionsError:
        reason = u"无法在这个文件夹中创建文件。"_s;
        break;
    case QFileDevice::WriteError:
    case QFileDevice::ResourceError:
        reason = u"写入文件时出错，磁盘可能已满。"_s;
        break;
    case QFileDevice::RenameError:
        reason = u"无法替换原有的文件，它可能正被其他程序（如 Excel）打开。"_s;
        break;
    default:
        reason = stage == Stage::Open ? u"无法在这个文件夹中创建文件。"_s
                : stage == Stage::Write ? u"写入文件时出错，磁盘可能已满。"_s
                                        : u"无法替换原有的文件，它可能正被其他程序（如 Excel）打开。"_s;
        break;
    }
    const QString detail = file.errorString();
    return detail.isEmpty() || file.error() == QFileDevice::NoError
            ? reason
            : reason % u"（" % detail % u"）";
}

} // namespace

WriteResult WriteFriendList(const FriendList &list, const QString &filePath,
                            const AnsiCodec &codec, EventPump &events)
{
    const QFileInfo target(filePath);
    if (!target.absoluteDir().exists()) {
        return { false,
                 u"文件夹“"_s % QDir::toNativeSeparators(target.absolutePath())
                         % u"”不存在。"_s };
    }

    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        return { false, reasonFor(file, Stage::Open) };

    LineRewriter lines(file, events);
    std::unique_ptr<AnsiEncoder> encoder = codec.encoder();
    FileTextSource(list).forEachPiece(
            [&](QStringView piece) { lines.feed(encoder->encode(piece)); });
    if (!lines.finish()) {
        const WriteResult failed { false, reasonFor(file, Stage::Write) };
        file.cancelWriting();
        return failed;
    }
    if (!file.commit())
        return { false, reasonFor(file, Stage::Replace) };
    return { true, {} };
}

} // namespace qqf
