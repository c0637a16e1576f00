#include "platform/ansicodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace qqf {
namespace {

// Systems without an ANSI code page write what Simplified-Chinese Windows
// writes: GB18030 gives every GBK character the bytes of code page 936 and
// keeps the characters GBK lacks.
constexpr auto CodecName = "GB18030";

class Gb18030Encoder final : public AnsiEncoder
{
public:
    Gb18030Encoder() : m_encoder(CodecName) { Q_ASSERT(m_encoder.isValid()); }
    QByteArray encode(QStringView text) override { return m_encoder.encode(text); }

private:
    QStringEncoder m_encoder;
};

class Gb18030Codec final : public AnsiCodec
{
public:
    std::unique_ptr<AnsiEncoder> encoder() const override
    {
        return std::make_unique<Gb18030Encoder>();
    }
    QString decode(QByteArrayView bytes) const override
    {
        QStringDecoder decoder(CodecName);
        return decoder.decode(bytes);
    }
};

} // namespace

const AnsiCodec &SystemAnsiCodec()
{
    static const Gb18030Codec codec;
    return codec;
}

} // namespace qqf
