#include "friendlisttext.h"

#include "extract/writeprogress.h"
#include "platform/ansicodec.h"

#include <QIODevice>

#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define QQF_SSE2 1
#endif

namespace qqf {
namespace {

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
        : m_file(file), m_progress(events), m_writeBlock(writeBlock)
    {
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
            if (m_atLineStart && !m_lineHasBytes) {
                // Whole lines that need no trimming and end in CR LF go out
                // as they stand, many at a time.
                const qsizetype runStart = at;
                for (;;) {
                    const void *cr = std::memchr(bytes.data() + at, '\r', size_t(size - at));
                    if (!cr)
                        break;
                    const qsizetype end = static_cast<const char *>(cr) - bytes.data();
                    if (end + 1 >= size || bytes[end + 1] != '\n'
                        || (end > at && (bytes[at] == ' ' || bytes[end - 1] == ' ')))
                        break;
                    at = end + 2;
                    m_progress.update(++m_lines, 0);
                }
                if (at > runStart)
                    put(bytes.sliced(runStart, at - runStart));
                if (at >= size || !m_ok)
                    return;
            }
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
    bool failed() const { return !m_ok; }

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
        // Nothing to show: how far the text has come is not known.
        m_progress.update(++m_lines, 0);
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
    WriteProgress m_progress;
    const qsizetype m_writeBlock;
    QByteArray m_out;
    qsizetype m_used = 0;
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

    // Sixteen code units at once, where the processor has the instructions:
    // whether all are ASCII, and if so their bytes into `out`.
    static bool copyAscii16(const char16_t *text, char *out)
    {
#ifdef QQF_SSE2
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + 8));
        const __m128i above = _mm_and_si128(_mm_or_si128(low, high), _mm_set1_epi16(-0x80));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(above, _mm_setzero_si128())) != 0xFFFF)
            return false;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_packus_epi16(low, high));
        return true;
#else
        for (int i = 0; i < 16; i += 4) {
            if (!allAscii4(text + i))
                return false;
        }
        for (int i = 0; i < 16; ++i)
            out[i] = char(text[i]);
        return true;
#endif
    }
    static bool allAscii16(const char16_t *text)
    {
#ifdef QQF_SSE2
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + 8));
        const __m128i above = _mm_and_si128(_mm_or_si128(low, high), _mm_set1_epi16(-0x80));
        return _mm_movemask_epi8(_mm_cmpeq_epi8(above, _mm_setzero_si128())) == 0xFFFF;
#else
        return allAscii4(text) && allAscii4(text + 4) && allAscii4(text + 8)
                && allAscii4(text + 12);
#endif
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
                while (i + 16 <= size && allAscii16(text + i))
                    i += 16;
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
            while (i + 16 <= size && copyAscii16(text + i, out)) {
                out += 16;
                i += 16;
            }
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

} // namespace

class FriendListTextWriter::Private
{
public:
    Private(QIODevice &file, const AnsiCodec &codec, EventPump &events, WriteChunks chunks)
        : lines(file, events, qMax<qsizetype>(1, chunks.writeBlock)), encoder(codec),
          textPiece(qMax<qsizetype>(1, chunks.textPiece))
    {
    }

    void drain(bool last)
    {
        lines.feed(encoder.encode(QStringView(buffer).first(used), last));
        used = 0;
    }

    LineRewriter lines;
    PieceEncoder encoder;
    const qsizetype textPiece;
    QString buffer;
    qsizetype used = 0;
};

FriendListTextWriter::FriendListTextWriter(QIODevice &file, const AnsiCodec &codec,
                                           EventPump &events, WriteChunks chunks)
    : d(std::make_unique<Private>(file, codec, events, chunks))
{
}

FriendListTextWriter::~FriendListTextWriter() = default;

void FriendListTextWriter::append(QStringView text)
{
    // A part may be as long as the whole page; it goes through in pieces.
    while (!text.isEmpty()) {
        if (d->used == d->textPiece)
            d->drain(false);
        const qsizetype count = qMin(d->textPiece - d->used, text.size());
        // Room as the text needs it, up to a whole piece.
        if (d->used + count > d->buffer.size())
            d->buffer.resize(qMin(d->textPiece, qMax(2 * d->buffer.size(), d->used + count)));
        std::memcpy(d->buffer.data() + d->used, text.data(), size_t(count) * sizeof(QChar));
        d->used += count;
        text = text.sliced(count);
    }
}

bool FriendListTextWriter::finish()
{
    d->drain(true);
    return d->lines.finish();
}

bool FriendListTextWriter::failed() const
{
    return d->lines.failed();
}

qsizetype FriendListTextWriter::replacedCharacters() const
{
    return d->encoder.replacedCount();
}

} // namespace qqf
