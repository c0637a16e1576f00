#include "pagetextfile.h"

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
    return QString::number(limit) % u" 字节"_s;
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
        return u"读取输入时出错："_s % input.errorString();
    };
    auto overLimit = [limit]() -> QString {
        return u"输入超过了 "_s % limitText(limit) % u" 的上限：页面文本最多 "_s % limitText(limit)
                % u"，没有读完，也没有写入任何文件。"_s;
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
        return {
            {},
            u"输入是 UTF-32 编码（有 UTF-32 的字节序标记），无法读取：请存为 UTF-8 或 UTF-16。"_s
        };
    }
    TextBuilder text(encoding, expected);
    QByteArrayView bytes(block.constData(), filled);
    const bool utf16 = encoding != QStringConverter::Utf8;
    auto notText = [utf16]() -> QString {
        return utf16
                ? u"输入不是有效的 UTF-16 文本。"_s
                : u"输入不是有效的 UTF-8 文本：需要 UTF-8 编码（可带字节序标记），或带字节序标记的 UTF-16 编码。"_s;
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
                 utf16 ? u"输入在一个 UTF-16 字符的中间结束（字节数是奇数），可能不完整。"_s
                       : u"输入在一个 UTF-8 字符的中间结束，可能不完整。"_s };
    }
    QString decoded = text.take();
    if (utf16) {
        // Qt passes UTF-16 code units through as they are.
        if (const qsizetype at = firstLoneSurrogate(decoded)) {
            return { {},
                     u"输入中第 "_s % QString::number(at)
                             % u" 个 UTF-16 单元是不成对的代理项，不是有效的 UTF-16 文本。"_s };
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
