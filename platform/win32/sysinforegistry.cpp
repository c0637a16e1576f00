#include "sysinforegistry.h"

#include <algorithm>
#include <array>

namespace qqf {
namespace {

// Closes an opened key however GetKeyValue leaves, a decoder's exception
// included.
class OpenedKey
{
public:
    OpenedKey(Registry &registry, Registry::Key key) : m_registry(registry), m_key(key) { }
    ~OpenedKey() { m_registry.closeKey(m_key); }
    OpenedKey(const OpenedKey &) = delete;
    OpenedKey &operator=(const OpenedKey &) = delete;

private:
    Registry &m_registry;
    Registry::Key m_key;
};

std::u16string dwordText(std::string_view bytes)
{
    static constexpr char16_t Digits[] = u"0123456789ABCDEF";
    std::u16string text = u"&h";
    for (auto it = bytes.rbegin(); it != bytes.rend(); ++it) {
        const auto byte = static_cast<unsigned char>(*it);
        text += Digits[byte >> 4];
        text += Digits[byte & 0x0F];
    }
    return text;
}

enum class Outcome { started, notAvailable };

std::u16string quoted(const std::u16string &path)
{
    return u'"' + path + u'"';
}

// The first place holds a command line, which may well be a bare path below
// "C:\Program Files\...". Unquoted, a path with a space in it
// lets the system try every prefix before a space as a program first
// ("C:\Program.exe"), so a value that names one program file as a whole is
// quoted. Anything else is a command line with quoting and arguments of its
// own and is started as it stands.
std::u16string firstPlaceCommandLine(const std::u16string &value, const FileProbe &files)
{
    if (value.find(u' ') == std::u16string::npos || value.front() == u'"'
        || !files.isOrdinaryFile(value))
        return value;
    return quoted(value);
}

Outcome startFromPlaces(const SysInfoServices &services, const SysInfoPlaces &places)
{
    std::u16string text;
    const SysInfoPlace &first = places.commandLine;
    switch (GetKeyValue(services.registry, first.root, first.keyPath, first.valueName, text,
                        services.decoder)) {
    case KeyValueRead::read:
        // A start that fails is the end: the second place is not a fallback
        // for a broken first one.
        return services.launcher.startCommandLine(firstPlaceCommandLine(text, services.files))
                ? Outcome::started
                : Outcome::notAvailable;
    case KeyValueRead::raised:
        return Outcome::notAvailable;
    case KeyValueRead::notRead:
        break;
    }

    text.clear();
    const SysInfoPlace &second = places.folder;
    if (GetKeyValue(services.registry, second.root, second.keyPath, second.valueName, text,
                    services.decoder)
        != KeyValueRead::read)
        return Outcome::notAvailable;
    const std::u16string program = text + std::u16string(SysInfoProgramFile);
    if (!services.files.isOrdinaryFile(program))
        return Outcome::notAvailable;
    // Started quoted, for the same reason as the first place's program.
    return services.launcher.startCommandLine(quoted(program)) ? Outcome::started
                                                               : Outcome::notAvailable;
}

} // namespace

std::optional<std::u16string> DecodeKeyValueData(std::uint32_t type, std::string_view data,
                                                 const std::u16string &textIn,
                                                 const AnsiDecoder &decoder)
{
    if (data.empty())
        return std::nullopt;
    // Only the very last byte is a terminator candidate: a double-byte
    // character never ends in a zero byte, so the cut is safe by bytes.
    if (data.back() == '\0')
        data.remove_suffix(1);
    switch (type) {
    case RegSz:
        return decoder.decode(data);
    case RegDword:
        return dwordText(data);
    default:
        return textIn;
    }
}

KeyValueRead GetKeyValue(Registry &registry, Registry::Key root, const std::string &keyPathAnsi,
                         const std::string &valueNameAnsi, std::u16string &valueText,
                         const AnsiDecoder &decoder)
{
    Registry::Key key = 0;
    // Read access only: asking for more below HKEY_LOCAL_MACHINE is refused
    // to a standard user, and reading is all that is done here.
    if (registry.openKey(root, keyPathAnsi, Registry::KeyRead, &key) != Registry::Success) {
        valueText.clear();
        return KeyValueRead::notRead;
    }
    const OpenedKey opened(registry, key);

    std::array<unsigned char, KeyValueBufferSize> buffer {};
    std::uint32_t type = 0;
    std::uint32_t size = KeyValueBufferSize;
    if (registry.queryValue(key, valueNameAnsi, &type, buffer.data(), &size) != Registry::Success) {
        valueText.clear();
        return KeyValueRead::notRead;
    }
    // A size past the buffer would be the registry's fault; never read past it.
    const std::string_view data(reinterpret_cast<const char *>(buffer.data()),
                                std::min<std::uint32_t>(size, KeyValueBufferSize));
    std::optional<std::u16string> text = DecodeKeyValueData(type, data, valueText, decoder);
    if (!text) {
        valueText.clear();
        return KeyValueRead::raised;
    }
    valueText = std::move(*text);
    return KeyValueRead::read;
}

void StartSysInfo(const SysInfoServices &services, const SysInfoPlaces &places)
{
    Outcome outcome = Outcome::notAvailable;
    try {
        outcome = startFromPlaces(services, places);
    } catch (...) {
        // Whatever went wrong, the user hears the one message below.
    }
    if (outcome == Outcome::notAvailable)
        services.messages.showMessage(SysInfoUnavailableText, SysInfoMessageCaption);
}

} // namespace qqf
