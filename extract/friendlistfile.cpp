#include "friendlistfile.h"

#include "extract/savechecks.h"
#include "extract/texts.h"
#include "platform/ansicodec.h"
#include "platform/eventpump.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSaveFile>

#include <cstring>

namespace qqf {
namespace {

using namespace Qt::Literals::StringLiterals;

// How long the window may go without handling its events, and how many lines
// go by between looks at the clock (a line takes well under a microsecond).
constexpr qint64 EventIntervalMs = 15;
constexpr qint64 LinesPerClockCheck = 64;

// Cuts the encoded file text into lines at every CR (an LF right after a CR
// belongs to the line end; any other LF is part of the line), trims spaces from
// both ends of each line and writes it back with CR LF. Space and CR are single
// bytes that no multi-byte character of the code page contains, so this works
// on the bytes directly. A line streams through: spaces at its start are
// skipped, spaces inside it are held back until something follows them, so a
// line as long as the page costs no memory of its own.
class LineRewriter
{
public:
    LineRewriter(QIODevice &file, EventPump &events, qsizetype writeBlock)
        : m_file(file), m_events(events), m_writeBlock(writeBlock)
    {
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
            const qsizetype end = cr ? static_cast<const char *>(cr) - bytes.data() : size;
            addToLine(bytes.sliced(at, end - at));
            if (!cr)
                return;
            endLine();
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
        if (m_lineHasBytes)
            endLine();
        flush();
        return m_ok;
    }

private:
    void addToLine(QByteArrayView part)
    {
        if (part.isEmpty())
            return;
        m_lineHasBytes = true;
        qsizetype begin = 0;
        qsizetype end = part.size();
        if (m_atLineStart) {
            while (begin < end && part[begin] == ' ')
                ++begin;
            if (begin == end)
                return;
            m_atLineStart = false;
        }
        qsizetype trailing = 0;
        while (end - trailing > begin && part[end - 1 - trailing] == ' ')
            ++trailing;
        if (end - trailing == begin) {
            m_heldSpaces += trailing;
            return;
        }
        for (; m_heldSpaces > 0; --m_heldSpaces)
            put(" ");
        put(part.sliced(begin, end - trailing - begin));
        m_heldSpaces = trailing;
    }

    void endLine()
    {
        put("\r\n");
        m_atLineStart = true;
        m_lineHasBytes = false;
        m_heldSpaces = 0;
        if (m_lines++ % LinesPerClockCheck == 0
            && (m_lines == 1 || m_sinceEvents.elapsed() >= EventIntervalMs)) {
            m_events.processPendingEvents();
            m_sinceEvents.restart();
        }
    }

    void put(QByteArrayView bytes)
    {
        if (m_used + bytes.size() > m_writeBlock)
            flush();
        if (bytes.size() > m_writeBlock) {
            // A part longer than a block goes out on its own.
            write(bytes);
            return;
        }
        // The block grows up to its full size only for a list that needs it.
        if (m_used + bytes.size() > m_out.size())
            m_out.resize(qMin(m_writeBlock, qMax(2 * m_out.size(), m_used + bytes.size())));
        std::memcpy(m_out.data() + m_used, bytes.data(), size_t(bytes.size()));
        m_used += bytes.size();
    }

    void flush()
    {
        write(QByteArrayView(m_out).first(m_used));
        m_used = 0;
    }

    void write(QByteArrayView bytes)
    {
        if (m_ok && !bytes.isEmpty() && m_file.write(bytes.data(), bytes.size()) != bytes.size())
            m_ok = false;
    }

    QIODevice &m_file;
    EventPump &m_events;
    const qsizetype m_writeBlock;
    QByteArray m_out;
    qsizetype m_used = 0;
    QElapsedTimer m_sinceEvents;
    qint64 m_lines = 0;
    qint64 m_heldSpaces = 0;
    bool m_atLineStart = true;
    bool m_lineHasBytes = false;
    bool m_skipLf = false;
    bool m_ok = true;
};

// Turns pieces of the file text into the code page's bytes. ASCII characters
// have their own single byte in every ANSI code page, and no multi-byte
// character of one holds a byte below 0x30; so ASCII runs are copied as they
// are, and only the other runs go to the encoder, all of a piece's runs in one
// call with the byte 0x01 between them, by which its output splits back into
// the runs. A high surrogate at the end of a piece waits for the next one, so
// the encoder always sees a pair whole.
class PieceEncoder
{
public:
    explicit PieceEncoder(const AnsiCodec &codec) : m_encoder(codec.encoder()) { }

    qsizetype replacedCount() const { return m_encoder->replacedCount(); }

    QByteArrayView encode(QStringView piece, bool last)
    {
        if (!last && !piece.isEmpty() && piece.back().isHighSurrogate()) {
            const QChar held = piece.back();
            piece.chop(1);
            QByteArrayView bytes = encodeRuns(piece);
            m_carry = held;
            return bytes;
        }
        return encodeRuns(piece);
    }

private:
    static bool isAscii(char16_t c) { return c < 0x80; }
    // Four code units at once: most of the text is ASCII.
    static bool allAscii4(const char16_t *text)
    {
        quint64 units;
        std::memcpy(&units, text, sizeof units);
        return (units & 0xFF80FF80FF80FF80ULL) == 0;
    }

    QByteArrayView encodeRuns(QStringView piece)
    {
        const char16_t *const text = piece.utf16();
        const qsizetype size = piece.size();

        // The other characters, run by run, each run ended by 0x01: at most
        // the held surrogate, every character and a separator for each run.
        if (m_wide.size() < 2 * size + 2)
            m_wide.resize(2 * size + 2);
        char16_t *const wideBegin = reinterpret_cast<char16_t *>(m_wide.data());
        char16_t *w = wideBegin;
        bool inWide = false;
        if (!m_carry.isNull()) {
            *w++ = m_carry.unicode();
            inWide = true;
        }
        for (qsizetype i = 0; i < size;) {
            if (isAscii(text[i])) {
                if (inWide)
                    *w++ = Separator;
                inWide = false;
                ++i;
                while (i + 4 <= size && allAscii4(text + i))
                    i += 4;
                while (i < size && isAscii(text[i]))
                    ++i;
            } else {
                *w++ = text[i++];
                inWide = true;
            }
        }
        if (inWide)
            *w++ = Separator;
        const QByteArray wideBytes = w == wideBegin
                ? QByteArray()
                : m_encoder->encode(QStringView(wideBegin, w - wideBegin));

        // Every ASCII character gives one byte, and the runs give no more than
        // the encoder's output.
        if (m_out.size() < size + wideBytes.size())
            m_out.resize(size + wideBytes.size());
        char *out = m_out.data();
        const char *wide = wideBytes.constData();
        const char *const wideEnd = wide + wideBytes.size();
        auto nextRun = [&] {
            const char *end =
                    static_cast<const char *>(std::memchr(wide, Separator, size_t(wideEnd - wide)));
            if (!end)
                end = wideEnd;
            std::memcpy(out, wide, size_t(end - wide));
            out += end - wide;
            wide = end < wideEnd ? end + 1 : end;
        };
        qsizetype i = 0;
        if (!m_carry.isNull()) {
            // The held surrogate opens the first run of other characters.
            while (i < size && !isAscii(text[i]))
                ++i;
            nextRun();
            m_carry = QChar();
        }
        while (i < size) {
            while (i + 4 <= size && allAscii4(text + i)) {
                out[0] = char(text[i]);
                out[1] = char(text[i + 1]);
                out[2] = char(text[i + 2]);
                out[3] = char(text[i + 3]);
                out += 4;
                i += 4;
            }
            while (i < size && isAscii(text[i]))
                *out++ = char(text[i++]);
            if (i < size) {
                while (i < size && !isAscii(text[i]))
                    ++i;
                nextRun();
            }
        }
        return QByteArrayView(m_out.constData(), out - m_out.constData());
    }

    static constexpr char16_t Separator = 0x01;
    std::unique_ptr<AnsiEncoder> m_encoder;
    QString m_wide;
    QByteArray m_out;
    QChar m_carry;
};

// The file text, piece by piece: record texts joined by the mail suffix and CR LF.
class FileTextSource
{
public:
    FileTextSource(const FriendList &list, qsizetype textPiece)
        : m_list(list), m_textPiece(textPiece)
    {
    }

    // Calls sink(piece, last) for every piece in order.
    template<typename Sink>
    void forEachPiece(Sink &&sink)
    {
        static constexpr char16_t LineEnd[] = { u'\r', u'\n' };
        static constexpr char16_t Tab = u'\t';
        const auto &records = m_list.records;
        for (size_t i = 0; i < records.size(); ++i) {
            if (i > 0) {
                append(texts::extract::MailSuffix, sink);
                append(QStringView(LineEnd, 2), sink);
            }
            append(records[i].nickname, sink);
            append(QStringView(&Tab, 1), sink);
            append(records[i].number, sink);
        }
        drain(sink, true);
    }

private:
    template<typename Sink>
    void append(QStringView text, Sink &sink)
    {
        // A nickname may be as long as the whole page; it goes through in pieces.
        while (!text.isEmpty()) {
            if (m_used == m_textPiece)
                drain(sink, false);
            const qsizetype count = qMin(m_textPiece - m_used, text.size());
            // Room as the text needs it, up to a whole piece.
            if (m_used + count > m_buffer.size())
                m_buffer.resize(qMin(m_textPiece, qMax(2 * m_buffer.size(), m_used + count)));
            std::memcpy(m_buffer.data() + m_used, text.data(), size_t(count) * sizeof(QChar));
            m_used += count;
            text = text.sliced(count);
        }
    }

    template<typename Sink>
    void drain(Sink &sink, bool last)
    {
        sink(QStringView(m_buffer).first(m_used), last);
        m_used = 0;
    }

    const FriendList &m_list;
    const qsizetype m_textPiece;
    QString m_buffer;
    qsizetype m_used = 0;
};

enum class Stage { Open, Write, Replace };

QString reasonFor(const QSaveFile &file, const QFileInfo &target, Stage stage)
{
    QString reason;
    if (stage == Stage::Open) {
        reason = SaveOpenFailure(target);
    } else if (file.error() == QFileDevice::RenameError || stage == Stage::Replace) {
        reason = texts::save::ReplaceFailure.toString();
    } else {
        reason = texts::save::WriteFailure.toString();
    }
    const QString detail = file.errorString();
    return detail.isEmpty() || file.error() == QFileDevice::NoError
            ? reason
            : reason % u"（" % detail % u"）";
}

} // namespace

bool WriteFriendListTo(const FriendList &list, QIODevice &device, const AnsiCodec &codec,
                       EventPump &events, WriteChunks chunks, qsizetype *replacedCharacters)
{
    LineRewriter lines(device, events, qMax<qsizetype>(1, chunks.writeBlock));
    PieceEncoder encoder(codec);
    FileTextSource(list, qMax<qsizetype>(1, chunks.textPiece))
            .forEachPiece(
                    [&](QStringView piece, bool last) { lines.feed(encoder.encode(piece, last)); });
    if (replacedCharacters)
        *replacedCharacters = encoder.replacedCount();
    return lines.finish();
}

WriteResult WriteFriendList(const FriendList &list, const QString &filePath, const AnsiCodec &codec,
                            EventPump &events)
{
    const QFileInfo target(filePath);
    if (!target.absoluteDir().exists()) {
        const QString folder = QDir::toNativeSeparators(target.absolutePath());
        if (QFileInfo::exists(target.absolutePath()))
            return { false, u"“"_s % folder % u"”不是文件夹，而是一个文件。"_s };
        return { false, u"文件夹“"_s % folder % u"”不存在。"_s };
    }
    // A save would go through the link to wherever it points, perhaps far
    // outside the folder.
    if (target.isSymLink())
        return { false, texts::save::Symlink.toString() };

    // Unbuffered: every block reaches the system in write(), whose failure is
    // seen there. Qt keeps the last block of a buffered file until commit(),
    // which does not report it when it fails.
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return { false, reasonFor(file, target, Stage::Open) };
    if (QFileInfo(filePath).isSymLink()) {
        file.cancelWriting();
        return { false, texts::save::Symlink.toString() };
    }

    qsizetype replaced = 0;
    if (!WriteFriendListTo(list, file, codec, events, {}, &replaced) || !file.flush()
        || file.error() != QFileDevice::NoError) {
        const WriteResult failed { false, reasonFor(file, target, Stage::Write) };
        file.cancelWriting();
        return failed;
    }
    if (const QString failure = SyncFailure(file); !failure.isEmpty()) {
        file.cancelWriting();
        return { false, texts::save::WriteFailure % u"（" % failure % u"）" };
    }
    if (!file.commit())
        return { false, reasonFor(file, target, Stage::Replace) };
    return { true, {}, replaced };
}

} // namespace qqf
