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
    if (c < 0x20)
        return true;
    switch (c) {
    case u'\\': case u'/': case u':': case u'*': case u'?':
    case u'"': case u'<': case u'>': case u'|':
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
    static constexpr std::array<QStringView, 4> plain = { u"CON", u"PRN", u"AUX", u"NUL" };
    for (QStringView device : plain) {
        if (stem.compare(device, Qt::CaseInsensitive) == 0)
            return true;
    }
    if (stem.size() == 4 && stem[3] >= u'1' && stem[3] <= u'9') {
        const QStringView head = stem.first(3);
        return head.compare(u"COM", Qt::CaseInsensitive) == 0
                || head.compare(u"LPT", Qt::CaseInsensitive) == 0;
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
            name.append(isForbidden(c) ? u'_' : QChar(c));
        }
        utf8 += bytes;
    }
    // Windows drops trailing dots and spaces from a name, and "." and ".." name
    // folders.
    for (qsizetype i = name.size(); i > 0 && (name[i - 1] == u'.' || name[i - 1] == u' '); --i)
        name[i - 1] = u'_';
    if (isDeviceName(name))
        name.prepend(u'_');
    return name;
}

} // namespace qqf
