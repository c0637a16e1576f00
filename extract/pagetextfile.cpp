#include "pagetextfile.h"

#include "memoryhint.h"

#include <QStringDecoder>

namespace qqf {

std::optional<QString> DecodePageText(QByteArrayView bytes)
{
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes = bytes.sliced(3);
    } else if (bytes.startsWith("\xFF\xFE")) {
        encoding = QStringConverter::Utf16LE;
        bytes = bytes.sliced(2);
    } else if (bytes.startsWith("\xFE\xFF")) {
        encoding = QStringConverter::Utf16BE;
        bytes = bytes.sliced(2);
    }
    // The mark is gone; a second one is part of the text.
    QStringDecoder decoder(encoding, QStringConverter::Flag::ConvertInitialBom);
    // What decode() does, with the buffer on huge pages where the system has them.
    QString text(decoder.requiredSpace(bytes.size()), Qt::Uninitialized);
    PreferHugePages(text.data(), size_t(text.size()) * sizeof(QChar));
    const QChar *written = decoder.appendToBuffer(text.data(), bytes);
    text.resize(written - text.constData());
    if (decoder.hasError() || (encoding != QStringConverter::Utf8 && bytes.size() % 2 != 0))
        return std::nullopt;
    return text;
}

} // namespace qqf
