#include "platform/sysinfotool.h"

#include "platform/ansicodec.h"
#include "platform/desktop.h"
#include "platform/messagebox.h"
#include "platform/win32/sysinforegistry.h"
#include "platform/win32/win32registry.h"

#include <QString>

namespace qqf {
namespace {

class CodecDecoder final : public AnsiDecoder
{
public:
    std::u16string decode(std::string_view bytes) const override
    {
        return SystemAnsiCodec()
                .decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())))
                .toStdU16String();
    }
};

// Both roles sit in one class because the same Desktop answers both.
class DesktopLauncher final : public CommandLauncher, public FileProbe
{
public:
    explicit DesktopLauncher(Desktop &desktop) : m_desktop(desktop) { }
    bool startCommandLine(const std::u16string &commandLine) override
    {
        return m_desktop.startCommandLine(QString::fromStdU16String(commandLine));
    }
    bool isOrdinaryFile(const std::u16string &path) const override
    {
        return m_desktop.isOrdinaryFile(QString::fromStdU16String(path));
    }

private:
    Desktop &m_desktop;
};

class BoxMessages final : public MessageSink
{
public:
    explicit BoxMessages(MessageBox &box) : m_box(box) { }
    void showMessage(std::u16string_view text, std::u16string_view caption) override
    {
        m_box.show(QStringView(text).toString(), QStringView(caption).toString());
    }

private:
    MessageBox &m_box;
};

} // namespace

void StartSysInfoTool(Desktop &desktop, MessageBox &messages)
{
    win32::Win32Registry registry;
    const CodecDecoder decoder;
    DesktopLauncher launcher(desktop);
    BoxMessages sink(messages);
    // The launcher appears twice, as command launcher and as file probe. The services are held by
    // reference, so these locals must live until the call returns.
    StartSysInfo({ registry, decoder, launcher, launcher, sink });
}

} // namespace qqf
