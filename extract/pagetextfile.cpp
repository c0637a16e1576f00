#include "pagetextfile.h"

#include <QStringDecoder>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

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
    // What decode() does, with the buffer on huge pages where the system has
    // them: a page text of many megabytes then costs far fewer page faults.
    QString text(decoder.requiredSpace(bytes.size()), Qt::Uninitialized);
#ifdef Q_OS_LINUX
    constexpr quintptr Page = 4096;
    const quintptr begin = (quintptr(text.data()) + Page - 1) & ~(Page - 1);
    const quintptr end = (quintptr(text.data() + text.size())) & ~(Page - 1);
    if (end > begin + (2u << 20))
        ::madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#endif
    const QChar *written = decoder.appendToBuffer(text.data(), bytes);
    text.resize(written - text.constData());
    if (decoder.hasError() || (encoding != QStringConverter::Utf8 && bytes.size() % 2 != 0))
        return std::nullopt;
    return text;
}

} // namespace qqf
