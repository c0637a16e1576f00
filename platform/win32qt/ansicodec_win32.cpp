#include "platform/ansicodec.h"

#include "platform/win32/ansiconverter.h"

#include <string>

namespace qqf {
namespace {

std::u16string_view utf16(QStringView text)
{
    // Borrows the characters without a copy, so the result must not outlive the text behind the
    // view.
    return { reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size()) };
}

QByteArray toByteArray(const std::string &bytes)
{
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

class Win32Encoder final : public AnsiEncoder
{
public:
    explicit Win32Encoder(win32::AnsiConverter converter) : m_stream(converter) { }
    QByteArray encode(QStringView text) override
    {
        return toByteArray(m_stream.encode(utf16(text)));
    }
    qsizetype replacedCount() const override { return qsizetype(m_stream.replacedCount()); }

private:
    win32::AnsiStreamEncoder m_stream;
};

class Win32Codec final : public AnsiCodec
{
public:
    std::unique_ptr<AnsiEncoder> encoder() const override
    {
        // A new encoder has its own stream, so its replacement count covers its own text alone.
        return std::make_unique<Win32Encoder>(m_converter);
    }
    QString decode(QByteArrayView bytes) const override
    {
        const std::u16string text =
                m_converter.decode(std::string_view(bytes.data(), std::size_t(bytes.size())));
        return QString::fromUtf16(text.data(), qsizetype(text.size()));
    }

private:
    win32::AnsiConverter m_converter = win32::AnsiConverter::system();
};

} // namespace

const AnsiCodec &SystemAnsiCodec()
{
    static const Win32Codec codec;
    return codec;
}

} // namespace qqf
