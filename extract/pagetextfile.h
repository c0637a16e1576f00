#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QIODevice;

namespace qqf {

// The most page text read: far above any real friend list (a list of 10,000
// friends is well under 1 MiB), low enough that the text and what the parser
// makes of it fit in a desktop's memory.
inline constexpr qint64 PageTextLimit = qint64(1) << 30;

// A page text read from a file or a pipe, or why there is none.
struct PageText
{
    QString text;
    // Why the input gave no text, in the user's language; empty when it did.
    QString error;
};

// Reads a saved page text from where `input` stands to its end: UTF-8 with or
// without a byte-order mark, or UTF-16 with one. The bytes are decoded as they
// come, so they are never held twice. An error when reading fails, when the
// input runs past `limit` bytes, or when it does not decode: a character cut
// off at the end, bytes that are no UTF-8, an unpaired UTF-16 surrogate, a
// UTF-32 byte-order mark. A file that shrinks while it is read gives the text
// read up to its new end.
PageText ReadPageText(QIODevice &input, qint64 limit = PageTextLimit);

// The same for bytes already in hand: the text exactly as decoded, or nothing
// when it does not decode.
std::optional<QString> DecodePageText(QByteArrayView bytes);

} // namespace qqf
