#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <memory>

namespace qqf {

// Turns text into the bytes of the system's ANSI code page, piece by piece.
// Keeps state between pieces, so a surrogate pair may straddle two of them.
class AnsiEncoder
{
public:
    virtual ~AnsiEncoder() = default;
    virtual QByteArray encode(QStringView text) = 0;
    // How many characters so far had no form in the code page and were
    // written as its default character ('?'). GB18030 has a form for every
    // character, so only other code pages replace any.
    virtual qsizetype replacedCount() const { return 0; }
};

// The system's ANSI code page: the system code page on Windows (GB18030 where
// that is 936, so characters outside GBK survive); GB18030 where the system has
// no ANSI code page.
class AnsiCodec
{
public:
    virtual ~AnsiCodec() = default;
    virtual std::unique_ptr<AnsiEncoder> encoder() const = 0;
    virtual QString decode(QByteArrayView bytes) const = 0;

    QByteArray encode(QStringView text) const { return encoder()->encode(text); }
};

// The codec of this system.
const AnsiCodec &SystemAnsiCodec();

} // namespace qqf
