#include "safefilename.h"

#include <array>

namespace qqf {
namespace {

using namespace Qt::Literals::StringLiterals;

// Room for the extension and the temporary file's suffix within the 255 bytes
// (Linux) or 255 UTF-16 units (Windows) that one path component may take.
constexpr qsizetype MaxNameUnits = 200;
constexpr qsizetype MaxNameUtf8Bytes = 200;

bool isForbidden(char16_t c)
{
    // Control characters: C0, DEL and C1.
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return true;
    if (IsInvisibleMark(c))
        return true;
    switch (c) {
    case u'\\':
    case u'/':
    case u':':
    case u'*':
    case u'?':
    case u'"':
    case u'<':
    case u'>':
    case u'|':
        return true;
    default:
        return false;
    }
}

// Windows opens a device for these names, whatever extension follows.
bool isDeviceName(QStringView name)
{
    qsizetype dot = name.indexOf(u'.');
    QStringView stem = dot < 0 ? name : name.first(dot);
    while (!stem.isEmpty() && stem.back() == u' ')
        stem.chop(1);
    static constexpr std::array<QStringView, 6> plain = { u"CON", u"PRN",    u"AUX",
                                                          u"NUL", u"CONIN$", u"CONOUT$" };
    for (QStringView device : plain) {
        if (stem.compare(device, Qt::CaseInsensitive) == 0)
            return true;
    }
    // COM1 to COM9 and LPT1 to LPT9, and with the superscript digits ¹ ² ³,
    // which Windows takes for 1, 2 and 3 in these names.
    if (stem.size() == 4) {
        const char16_t digit = stem[3].unicode();
        const bool numbered = (digit >= u'1' && digit <= u'9') || digit == u'¹' || digit == u'²'
                || digit == u'³';
        const QStringView head = stem.first(3);
        return numbered
                && (head.compare(u"COM", Qt::CaseInsensitive) == 0
                    || head.compare(u"LPT", Qt::CaseInsensitive) == 0);
    }
    return false;
}

qsizetype utf8Length(char16_t c, bool surrogatePair)
{
    if (surrogatePair)
        return 4;
    return c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
}

} // namespace

bool IsInvisibleMark(char32_t c)
{
    // Invisible characters that make a name look like another one or turn
    // the text around it (a name whose ".xls" reads as "slx."). The
    // zero-width joiner and non-joiner stay: emoji sequences ("👨‍👩") and
    // some scripts need them.
    return c == 0x200B || c == 0x200E || c == 0x200F || (c >= 0x2028 && c <= 0x202E)
            || (c >= 0x2060 && c <= 0x2064) || (c >= 0x2066 && c <= 0x2069) || c == 0x061C
            || c == 0x180E || c == 0xFEFF;
}

QString SafeFileName(QStringView groupName)
{
    QString name;
    name.reserve(qMin(groupName.size(), MaxNameUnits));
    qsizetype utf8 = 0;
    for (qsizetype i = 0; i < groupName.size(); ++i) {
        const char16_t c = groupName[i].unicode();
        const bool pair = QChar::isHighSurrogate(c) && i + 1 < groupName.size()
                && QChar::isLowSurrogate(groupName[i + 1].unicode());
        const qsizetype units = pair ? 2 : 1;
        const qsizetype bytes = utf8Length(c, pair);
        if (name.size() + units > MaxNameUnits || utf8 + bytes > MaxNameUtf8Bytes)
            break;
        if (pair) {
            name.append(groupName.sliced(i, 2));
            ++i;
        } else {
            // A surrogate without its partner is no character at all.
            const bool lone = QChar::isSurrogate(c);
            name.append(isForbidden(c) || lone ? u'_' : QChar(c));
        }
        utf8 += bytes;
    }
    // Trailing dots and spaces stay: the extension always follows them, and
    // "abc..xls" or "abc .xls" is a name every system keeps as it is.
    // "../x" would be the hidden file ".._x".
    if (name.startsWith(u'.'))
        name.front() = u'_';
    if (isDeviceName(name))
        name.prepend(u'_');
    return name;
}

QString CutFileNameFor(QStringView safeName, QStringView suffix)
{
    const qsizetype maxUnits = MaxNameUnits - suffix.size();
    const qsizetype maxBytes = MaxNameUtf8Bytes - suffix.size();
    qsizetype utf8 = 0;
    qsizetype i = 0;
    while (i < safeName.size()) {
        const char16_t c = safeName[i].unicode();
        const bool pair = QChar::isHighSurrogate(c) && i + 1 < safeName.size()
                && QChar::isLowSurrogate(safeName[i + 1].unicode());
        const qsizetype units = pair ? 2 : 1;
        const qsizetype bytes = utf8Length(c, pair);
        if (i + units > maxUnits || utf8 + bytes > maxBytes)
            break;
        utf8 += bytes;
        i += units;
    }
    return safeName.first(i).toString();
}

} // namespace qqf
