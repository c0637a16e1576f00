#pragma once

#include <QString>
#include <QStringView>

namespace fuzzing {

// A text as a problem quotes it: its first 40 code units, with controls and
// surrogates written as their numbers, and its length when it is longer.
inline QString shown(QStringView text)
{
    using namespace Qt::Literals::StringLiterals;
    QString out = u"\""_s;
    for (QChar c : text.first(qMin<qsizetype>(text.size(), 40))) {
        const char16_t code = c.unicode();
        if (code < 0x20 || c.isSurrogate() || (code >= 0x7F && code < 0xA0))
            out += u"\\u"_s + QString::number(code, 16).rightJustified(4, u'0');
        else
            out += c;
    }
    out += u"\""_s;
    if (text.size() > 40)
        out += u"... ("_s + QString::number(text.size()) + u" units)"_s;
    return out;
}

} // namespace fuzzing
