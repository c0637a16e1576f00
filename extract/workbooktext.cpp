#include "workbooktext.h"

#include "extract/distinctnames.h"
#include "extract/safefilename.h"
#include "extract/savetexts.h"

#include <algorithm>

namespace qqf {
namespace {

using namespace Qt::Literals::StringLiterals;

// Counted in UTF-16 units, so an emoji outside the BMP uses up two of the 31.
constexpr qsizetype MaxSheetNameUnits = 31;
constexpr char32_t Replacement = QChar::ReplacementCharacter;

// One character of a text: a code point and the code units it takes. A lone
// surrogate is a code unit of its own.
struct Character
{
    char32_t code;
    qsizetype units;
    bool lone = false;
};

// `i` must lie inside the text. A high surrogate counts as half of a pair only when a low one
// follows; otherwise it comes back as one lone unit, so a caller's loop still moves on.
Character characterAt(QStringView text, qsizetype i)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return { QChar::surrogateToUcs4(c, text[i + 1]), 2 };
    return { c.unicode(), 1, c.isSurrogate() };
}

bool isNonCharacter(char32_t c)
{
    // The mask ignores the plane and the lowest bit: U+1FFFE and U+1FFFF both give 0xFFFE.
    return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

// Lone surrogates and non-characters: no XML text holds them.
bool isNoCharacter(const Character &c)
{
    return c.lone || isNonCharacter(c.code);
}

bool isControl(char32_t c)
{
    return c < 0x20;
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Control characters but TAB and LF are written as escapes.
bool isEscaped(char32_t c)
{
    return c < 0x20 && c != u'\t' && c != u'\n';
}

// Whether the underscore at `i` would begin what Excel reads as an escape:
// "_xHHHH" followed by an underscore or by a control character, whose own
// escape begins with one.
bool beginsEscape(QStringView text, qsizetype i)
{
    // Seven units are needed: underscore, x, four digits and the character after them. "_x0041" at
    // the very end of a text therefore stays as it is, while "_x0041_" becomes "_x005F_x0041_".
    if (i + 7 > text.size() || text[i] != u'_' || (text[i + 1] != u'x' && text[i + 1] != u'X'))
        return false;
    for (qsizetype k = i + 2; k < i + 6; ++k) {
        if (!isHexDigit(text[k]))
            return false;
    }
    return text[i + 6] == u'_' || isEscaped(text[i + 6].unicode());
}

void appendEscape(QString &out, char32_t code)
{
    // Four digits hold the codes that come here, those below U+0020 and the underscore, so the
    // result has the seven characters WorkbookCellText reckons with.
    out += u"_x"_s % QString::number(uint(code), 16).toUpper().rightJustified(4, u'0') % u'_';
}

void appendCode(QString &out, char32_t code)
{
    if (QChar::requiresSurrogates(code)) {
        out += QChar(QChar::highSurrogate(code));
        out += QChar(QChar::lowSurrogate(code));
    } else {
        out += QChar(char16_t(code));
    }
}

bool isWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E)
            || (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF)
            || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF)
            || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF)
            || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60)
            || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF)
            || (c >= 0x20000 && c <= 0x3FFFD);
}

} // namespace

bool IsPlainCellText(QStringView text)
{
    return text.size() <= MaxCellUnits && std::none_of(text.begin(), text.end(), [](QChar c) {
               const char16_t u = c.unicode();
               return (u < 0x20 && u != u'\t' && u != u'\n') || u == u'_'
                       || (u >= 0xD800 && u <= 0xDFFF) || u >= 0xFDD0;
           });
}

QString WorkbookCellText(QStringView text)
{
    if (IsPlainCellText(text))
        return text.toString();
    QString out;
    out.reserve(qMin(text.size(), MaxCellUnits));
    qsizetype cellUnits = 0; // as Excel counts the cell's text
    qsizetype written = 0;   // characters of the escaped text, as libxlsxwriter counts them
    for (qsizetype i = 0; i < text.size();) {
        Character c = characterAt(text, i);
        if (isNoCharacter(c))
            c.code = Replacement;
        const bool escaped = isEscaped(c.code) || beginsEscape(text, i);
        const qsizetype units = QChar::requiresSurrogates(c.code) ? 2 : 1;
        const qsizetype length = escaped ? 7 : 1;
        if (cellUnits + units > MaxCellUnits || written + length > MaxCellUnits)
            break;
        if (escaped)
            appendEscape(out, c.code);
        else
            appendCode(out, c.code);
        cellUnits += units;
        written += length;
        i += c.units;
    }
    return out;
}

// Unlike a cell text, this one gets no escapes and no cut: each character is copied or becomes one
// U+FFFD.
QString WorkbookPropertyText(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const Character c = characterAt(text, i);
        const bool kept = !isNoCharacter(c)
                && (!isControl(c.code) || c.code == u'\t' || c.code == u'\n' || c.code == u'\r');
        appendCode(out, kept ? c.code : Replacement);
        i += c.units;
    }
    return out;
}

QString SheetNameFor(QStringView groupName)
{
    QString name;
    for (qsizetype i = 0; i < groupName.size();) {
        const Character c = characterAt(groupName, i);
        const bool forbidden = isControl(c.code) || c.code == 0x7F || isNoCharacter(c)
                || IsInvisibleMark(c.code)
                || (c.units == 1 && QStringView(u"[]:*?/\\").contains(QChar(char16_t(c.code))));
        const qsizetype units = forbidden ? 1 : c.units;
        if (name.size() + units > MaxSheetNameUnits)
            break;
        if (forbidden)
            name += u'_';
        else
            name += groupName.sliced(i, c.units);
        i += c.units;
    }
    if (name.isEmpty())
        return texts::workbook::UnnamedSheet.toString();
    if (name.front() == u'\'')
        name.front() = u'_';
    if (name.back() == u'\'')
        name.back() = u'_';
    if (name.compare(u"History", Qt::CaseInsensitive) == 0)
        name += u'_';
    return name;
}

QStringList SheetNamesFor(const QStringList &groupNames)
{
    DistinctNames distinct([](QStringView name, QStringView suffix) {
        qsizetype keep = std::min(name.size(), MaxSheetNameUnits - suffix.size());
        if (keep > 0 && keep < name.size() && name[keep].isLowSurrogate())
            --keep;
        return name.first(keep).toString();
    });
    QStringList names;
    names.reserve(groupNames.size());
    for (const QString &group : groupNames)
        names.append(distinct.take(SheetNameFor(group)));
    return names;
}

int DisplayWidth(QStringView text)
{
    qint64 width = 0;
    for (qsizetype i = 0; i < text.size();) {
        const Character c = characterAt(text, i);
        width += isWide(c.code) ? 2 : 1;
        i += c.units;
    }
    // Summed in 64 bits and capped at 1,048,576, so the cast to int can't overflow.
    return int(qMin<qint64>(width, 1 << 20));
}

} // namespace qqf
