#include "vcardreader.h"

#include <QByteArray>
#include <QStringDecoder>

#if defined(Q_OS_WIN)
#include "platform/win32/gb18030.h"
#endif

#include <optional>

namespace qqf {
namespace {

using namespace Qt::Literals::StringLiterals;

struct Parameter
{
    QByteArray name;  // upper case; for a bare 2.1 parameter, TYPE or ENCODING
    QByteArray value; // as written, quotes taken off
};

struct Property
{
    QByteArray name; // upper case, without its group ("item1.")
    QList<Parameter> parameters;
    QByteArray value;
};

bool isQuotedPrintable(QByteArrayView header)
{
    return header.toByteArray().toUpper().contains("QUOTED-PRINTABLE");
}

// The position of the colon that ends a line's name and parameters; quoted
// parameter values may hold colons.
qsizetype valueColon(QByteArrayView line)
{
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            return i;
    }
    return -1;
}

// The logical lines of a text: a line that begins with a space or TAB
// continues the one before, the break and that one character taken out, byte
// by byte, so that a character cut in two by the fold is whole again. A
// QUOTED-PRINTABLE value whose line ends in "=" goes on in the next line.
QList<QByteArray> unfold(QByteArrayView text)
{
    QList<QByteArray> lines;
    bool softBreak = false;
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype end = text.indexOf('\n', at);
        if (end < 0)
            end = text.size();
        QByteArrayView line = text.sliced(at, end - at);
        at = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        if (!lines.isEmpty() && (softBreak || line.startsWith(' ') || line.startsWith('\t'))) {
            if (softBreak)
                lines.last().chop(1); // the "=" of the soft break
            else
                line = line.sliced(1);
            lines.last().append(line);
        } else {
            lines.append(line.toByteArray());
        }
        const QByteArray &last = lines.last();
        const qsizetype colon = valueColon(last);
        softBreak = colon > 0 && last.endsWith('=') && isQuotedPrintable(last.first(colon));
    }
    return lines;
}

std::optional<Property> parseProperty(QByteArrayView line)
{
    const qsizetype colon = valueColon(line);
    if (colon <= 0)
        return std::nullopt;
    Property property;
    property.value = line.sliced(colon + 1).toByteArray();
    const QList<QByteArray> parts = line.first(colon).toByteArray().split(';');
    QByteArray name = parts.first().trimmed().toUpper();
    if (const qsizetype dot = name.lastIndexOf('.'); dot >= 0)
        name = name.sliced(dot + 1);
    if (name.isEmpty())
        return std::nullopt;
    for (char c : std::as_const(name)) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'))
            return std::nullopt;
    }
    property.name = name;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray &part = parts[i];
        const qsizetype equals = part.indexOf('=');
        Parameter parameter;
        if (equals < 0) {
            // vCard 2.1 writes a parameter's value alone: "EMAIL;INTERNET:",
            // "NOTE;QUOTED-PRINTABLE:".
            const QByteArray bare = part.trimmed().toUpper();
            const bool encoding = bare == "QUOTED-PRINTABLE" || bare == "BASE64" || bare == "8BIT"
                    || bare == "7BIT";
            parameter = { encoding ? "ENCODING"_ba : "TYPE"_ba, bare };
        } else {
            QByteArray value = part.sliced(equals + 1).trimmed();
            if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
                value = value.sliced(1, value.size() - 2);
            parameter = { part.first(equals).trimmed().toUpper(), value };
        }
        property.parameters.append(parameter);
    }
    return property;
}

QByteArray parameter(const Property &property, QByteArrayView name)
{
    for (const Parameter &p : property.parameters) {
        if (p.name == name)
            return p.value;
    }
    return {};
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

QByteArray decodeQuotedPrintable(QByteArrayView value)
{
    QByteArray bytes;
    bytes.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == '=' && i + 2 < value.size() + 0 && hexDigit(value[i + 1]) >= 0
            && hexDigit(value[i + 2]) >= 0) {
            bytes.append(char(hexDigit(value[i + 1]) * 16 + hexDigit(value[i + 2])));
            i += 2;
        } else {
            bytes.append(value[i]);
        }
    }
    return bytes;
}

// The value's text: QUOTED-PRINTABLE undone, in the CHARSET named (UTF-8
// where none is, or one Qt does not know).
QString valueText(const Property &property)
{
    const QByteArray encoding = parameter(property, "ENCODING").toUpper();
    const QByteArray bytes = encoding == "QUOTED-PRINTABLE" ? decodeQuotedPrintable(property.value)
                                                            : property.value;
    const QByteArray charset = parameter(property, "CHARSET");
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid())
            return decoder.decode(bytes);
#if defined(Q_OS_WIN)
        // Qt on Windows built without ICU knows no Chinese code page: GBK and
        // GB2312 are subsets of GB18030, which the Win32 layer decodes.
        const QByteArray name = charset.toUpper();
        if (name == "GBK" || name == "GB2312" || name == "GB18030" || name == "CP936") {
            const std::u16string text =
                    win32::DecodeGb18030(std::string_view(bytes.constData(), size_t(bytes.size())));
            return QString::fromUtf16(text.data(), qsizetype(text.size()));
        }
#endif
    }
    return QString::fromUtf8(bytes);
}

// The parts of a value split at every unescaped `separator`, each unescaped.
QStringList splitValue(QStringView value, QChar separator)
{
    QStringList parts;
    QString part;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            part += next == u'n' || next == u'N' ? QChar(u'\n') : next;
        } else if (c == separator) {
            parts.append(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.append(part);
    return parts;
}

QString unescaped(QStringView value)
{
    // No separator can occur: a NUL is no character of a card's text.
    return splitValue(value, QChar(0)).join(QString());
}

bool isHan(QStringView text)
{
    for (QChar c : text) {
        if (c.script() != QChar::Script_Han)
            return false;
    }
    return !text.isEmpty();
}

void addProperty(VCardContact &card, const Property &property)
{
    const QByteArray &name = property.name;
    if (name == "FN") {
        card.formattedName = unescaped(valueText(property)).trimmed();
    } else if (name == "NICKNAME") {
        if (card.nickname.isEmpty()) {
            const QStringList nicknames = splitValue(valueText(property), u',');
            for (const QString &n : nicknames) {
                if (!n.trimmed().isEmpty()) {
                    card.nickname = n.trimmed();
                    break;
                }
            }
        }
    } else if (name == "N") {
        card.name.clear();
        const QStringList parts = splitValue(valueText(property), u';');
        for (const QString &part : parts) {
            // Each part may hold several values ("Mary,Ann").
            const QString joined = splitValue(part, u',').join(u' ').trimmed();
            if (!joined.isEmpty())
                card.name.append(joined);
        }
    } else if (name == "EMAIL") {
        QString address = unescaped(valueText(property)).trimmed();
        if (address.startsWith(u"mailto:"_s, Qt::CaseInsensitive))
            address = address.sliced(7);
        if (!address.isEmpty())
            card.emails.append(address);
    } else if (name == "CATEGORIES") {
        const QStringList categories = splitValue(valueText(property), u',');
        for (const QString &category : categories) {
            const QString trimmed = category.trimmed();
            if (!trimmed.isEmpty() && !card.categories.contains(trimmed))
                card.categories.append(trimmed);
        }
    } else if (name == "KIND" || name == "X-ADDRESSBOOKSERVER-KIND") {
        card.group = valueText(property).trimmed().compare(u"group"_s, Qt::CaseInsensitive) == 0;
    } else if (name == "MEMBER" || name == "X-ADDRESSBOOKSERVER-MEMBER") {
        const QString member = unescaped(valueText(property)).trimmed();
        if (!member.isEmpty())
            card.members.append(member);
    } else if (name == "UID") {
        card.uid = unescaped(valueText(property)).trimmed();
    }
}

} // namespace

VCardReading ReadVCards(QByteArrayView text)
{
    VCardReading reading;
    std::optional<VCardContact> card;
    bool broken = false;
    const QList<QByteArray> lines = unfold(text);
    for (const QByteArray &line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        const std::optional<Property> property = parseProperty(line);
        const bool begins = property && property->name == "BEGIN"
                && property->value.trimmed().toUpper() == "VCARD";
        const bool ends = property && property->name == "END"
                && property->value.trimmed().toUpper() == "VCARD";
        if (begins) {
            // A card that began before and never ended is lost.
            if (card)
                ++reading.malformed;
            card.emplace();
            broken = false;
            continue;
        }
        if (!card) {
            // Text between cards belongs to no card.
            continue;
        }
        if (ends) {
            if (broken)
                ++reading.malformed;
            else
                reading.cards.append(std::move(*card));
            card.reset();
            continue;
        }
        if (!property) {
            broken = true;
            continue;
        }
        addProperty(*card, *property);
    }
    if (card)
        ++reading.malformed;
    return reading;
}

QString ContactName(const VCardContact &contact)
{
    if (!contact.formattedName.isEmpty())
        return contact.formattedName;
    if (!contact.nickname.isEmpty())
        return contact.nickname;
    const bool han = std::all_of(contact.name.cbegin(), contact.name.cend(),
                                 [](const QString &part) { return isHan(part); });
    // "张;三" is 张三; "Doe;John" is Doe John.
    return contact.name.join(han ? QString() : u" "_s);
}

} // namespace qqf
