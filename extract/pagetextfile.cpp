#include "pagetextfile.h"

#include "extract/texts.h"
#include "platform/memoryhint.h"

#include <QBuffer>
#include <QIODevice>
#include <QStringDecoder>

namespace qqf {
namespace {

using namespace Qt::Literals::StringLiterals;

constexpr qint64 ReadBlock = 1024 * 1024;

// Tells whether a character was left unfinished when the bytes ran out. The
// byte-order mark at the start is dropped; a second one is part of the text.
class PageDecoder : public QStringDecoder
{
public:
    explicit PageDecoder(Encoding encoding) : QStringDecoder(encoding) { }
    bool holdsPartialCharacter() const { return state.remainingChars != 0; }
};

// The position (from 1) of the first surrogate without its partner, or 0.
qsizetype firstLoneSurrogate(QStringView text)
{
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = units[i];
        if (c < 0xD800 || c > 0xDFFF)
            continue;
        if (c <= 0xDBFF && i + 1 < size && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return 0;
}

QString limitText(qint64 limit)
{
    if (limit % (qint64(1) << 30) == 0)
        return QString::number(limit >> 30) % u" GiB"_s;
    if (limit % (qint64(1) << 20) == 0)
        return QString::number(limit >> 20) % u" MiB"_s;
    return texts::pagetext::Bytes.arg(QString::number(limit));
}

// Appends decoded blocks to one text, grown as it fills: by the decoder's
// worst case for a block, so no block needs a second pass.
class TextBuilder
{
public:
    TextBuilder(QStringConverter::Encoding encoding, qint64 expectedBytes) : m_decoder(encoding)
    {
        if (expectedBytes > 0) {
            m_text.resize(m_decoder.requiredSpace(expectedBytes));
            PreferHugePages(m_text.data(), size_t(m_text.size()) * sizeof(QChar));
        }
    }

    void append(QByteArrayView bytes)
    {
        const qsizetype needed = m_used + m_decoder.requiredSpace(bytes.size());
        if (needed > m_text.size())
            m_text.resize(qMax(needed, m_text.size() + m_text.size() / 2));
        const QChar *end = m_decoder.appendToBuffer(m_text.data() + m_used, bytes);
        m_used = end - m_text.constData();
    }

    const PageDecoder &decoder() const { return m_decoder; }

    QString take()
    {
        m_text.truncate(m_used);
        return std::move(m_text);
    }

private:
    PageDecoder m_decoder;
    QString m_text;
    qsizetype m_used = 0;
};

} // namespace

PageText ReadPageText(QIODevice &input, qint64 limit)
{
    const qint64 expected = input.isSequential() ? 0 : qMin(input.size() - input.pos(), limit);
    // A block as large as what there is to read, up to ReadBlock: a short
    // text costs no megabyte of its own.
    const qint64 blockSize = expected > 0 ? qBound<qint64>(16, expected + 1, ReadBlock) : ReadBlock;
    QByteArray block(blockSize, Qt::Uninitialized);
    qint64 total = 0;
    auto readBlock = [&](qint64 offset) -> qint64 {
        const qint64 room = qMin<qint64>(blockSize - offset, limit + 1 - total);
        const qint64 got = room > 0 ? input.read(block.data() + offset, room) : 0;
        if (got > 0)
            total += got;
        return got;
    };
    auto readFailure = [&input]() -> QString {
        return texts::pagetext::ReadFailed.arg(input.errorString());
    };
    auto overLimit = [limit]() -> QString {
        return texts::pagetext::OverLimit.arg(limitText(limit), limitText(limit));
    };

    // The first bytes, enough to tell a byte-order mark.
    qint64 filled = 0;
    while (filled < 4) {
        const qint64 got = readBlock(filled);
        if (got < 0)
            return { {}, readFailure() };
        if (got == 0)
            break;
        filled += got;
    }
    // Only a byte-order mark says anything but UTF-8.
    const QStringConverter::Encoding encoding =
            QStringConverter::encodingForData(QByteArrayView(block.constData(), filled))
                    .value_or(QStringConverter::Utf8);
    if (encoding == QStringConverter::Utf32LE || encoding == QStringConverter::Utf32BE) {
        return { {}, texts::pagetext::Utf32.toString() };
    }
    TextBuilder text(encoding, expected);
    QByteArrayView bytes(block.constData(), filled);
    const bool utf16 = encoding != QStringConverter::Utf8;
    auto notText = [utf16]() -> QString {
        return utf16 ? texts::pagetext::NotUtf16.toString() : texts::pagetext::NotUtf8.toString();
    };
    for (;;) {
        if (total > limit)
            return { {}, overLimit() };
        text.append(bytes);
        // No need to read on (perhaps a gigabyte of noise) once it is no text.
        if (text.decoder().hasError())
            return { {}, notText() };
        const qint64 got = readBlock(0);
        if (got < 0)
            return { {}, readFailure() };
        if (got == 0)
            break;
        bytes = QByteArrayView(block.constData(), got);
    }

    if (text.decoder().holdsPartialCharacter()) {
        return { {},
                 utf16 ? texts::pagetext::CutUtf16.toString()
                       : texts::pagetext::CutUtf8.toString() };
    }
    QString decoded = text.take();
    if (utf16) {
        // Qt passes UTF-16 code units through as they are.
        if (const qsizetype at = firstLoneSurrogate(decoded)) {
            return { {}, texts::pagetext::LoneSurrogate.arg(QString::number(at)) };
        }
    }
    return { std::move(decoded), {} };
}

std::optional<QString> DecodePageText(QByteArrayView bytes)
{
    QByteArray copy = QByteArray::fromRawData(bytes.data(), bytes.size());
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    PageText read = ReadPageText(buffer, std::numeric_limits<qint64>::max() - 1);
    if (!read.error.isEmpty())
        return std::nullopt;
    return std::move(read.text);
}

} // namespace qqf
