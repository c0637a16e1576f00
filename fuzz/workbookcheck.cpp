#include "fuzz/workbookcheck.h"

#include "extract/texts.h"
#include "fuzz/shown.h"
#include "tests/support/workbookparts.h"

#include <QMap>
#include <QXmlStreamReader>

#include <optional>
#include <tuple>

namespace fuzzing {
namespace {

using namespace Qt::Literals::StringLiterals;

// Excel's limits: UTF-16 code units in a cell and in a sheet name.
constexpr qsizetype CellUnits = 32767;
constexpr qsizetype SheetNameUnits = 31;
constexpr QStringView SheetPart = u"xl/worksheets/sheet1.xml";

// Unicode's non-characters: U+FDD0 to U+FDEF and the last two of every plane.
bool isNonCharacter(char32_t c)
{
    return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

// `text` as XML text can hold it: no lone surrogates (no XML text holds
// them) and no non-characters (XML refuses U+FFFE and U+FFFF, the others are
// not for exchange); each becomes U+FFFD.
QString xmlHeld(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            if (isNonCharacter(QChar::surrogateToUcs4(c, text[i + 1]))) {
                out += QChar(QChar::ReplacementCharacter);
            } else {
                out += c;
                out += text[i + 1];
            }
            ++i;
        } else if (c.isSurrogate() || isNonCharacter(c.unicode())) {
            out += QChar(QChar::ReplacementCharacter);
        } else {
            out += c;
        }
    }
    return out;
}

// Whether a group name holds nothing a sheet name could not show as it is:
// no control characters, lone surrogates or non-characters.
bool isPlainText(QStringView text)
{
    for (QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return false;
        // Invisible marks (direction overrides, zero-width spaces, line
        // separators) are replaced in names, as in file names; the joiners
        // that draw one emoji of several stay.
        if ((c.category() == QChar::Other_Format && c != u'\u200D' && c != u'\u200C')
            || c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph)
            return false;
    }
    return xmlHeld(text) == text;
}

// How a cell may read for `text`: the text as XML holds it, cut only where it
// does not fit a cell. A control character or an underscore may take seven
// characters in the written text (Excel's escape "_xHHHH_"), and the written
// text may not be longer than a cell either.
QString cellProblem(QStringView cell, const QString &read, QStringView text)
{
    const QString expected = xmlHeld(text);
    if (read == expected)
        return {};
    if (read.size() > CellUnits)
        return u"the "_s + cell + u" cell holds "_s + QString::number(read.size()) + u" units"_s;
    if (!expected.startsWith(read))
        return u"the "_s + cell + u" cell reads "_s + shown(read) + u" for "_s + shown(expected);
    if (!read.isEmpty() && read.back().isHighSurrogate())
        return u"the "_s + cell + u" cell is cut inside a surrogate pair"_s;
    qsizetype fits = 0;
    qsizetype written = 0;
    for (; fits < expected.size() && fits < CellUnits; ++fits) {
        const QChar c = expected[fits];
        written += c.unicode() < 0x20 || c == u'_' ? 7 : 1;
        if (written > CellUnits)
            break;
    }
    if (fits == expected.size() || read.size() + 1 < fits)
        return u"the "_s + cell + u" cell is cut at "_s + QString::number(read.size())
                + u" units where "_s + QString::number(fits) + u" fit: "_s + shown(expected);
    return {};
}

// Whether Excel leaves a sheet's name without quotes in a formula: word
// characters and dots alone, not beginning with a digit or a dot, and nothing
// that reads as a cell in A1 or R1C1 style ("AB12", "R1C1", "RC", "C3").
bool mayStandUnquoted(QStringView name)
{
    if (name.isEmpty() || name.front().isDigit() || name.front() == u'.')
        return false;
    for (QChar c : name) {
        if (!c.isLetterOrNumber() && c != u'_' && c != u'.')
            return false;
    }
    qsizetype letters = 0;
    while (letters < name.size() && name[letters].isLetter() && name[letters].unicode() < 0x80)
        ++letters;
    qsizetype digits = letters;
    while (digits < name.size() && name[digits] >= u'0' && name[digits] <= u'9')
        ++digits;
    if (letters >= 1 && letters <= 3 && digits > letters && digits == name.size())
        return false;
    const QString upper = name.toString().toUpper();
    qsizetype i = 0;
    if (i < upper.size() && upper[i] == u'R') {
        ++i;
        while (i < upper.size() && upper[i].isDigit())
            ++i;
    }
    if (i < upper.size() && upper[i] == u'C') {
        ++i;
        while (i < upper.size() && upper[i].isDigit())
            ++i;
    }
    // "R", "C", "RC", "R1C1", and names that begin with R or C and a digit.
    const bool r1c1 = i == upper.size()
            || ((upper.startsWith(u'R') || upper.startsWith(u'C')) && upper.size() > 1
                && upper[1].isDigit());
    return !r1c1;
}

// The shared strings, each with Excel's escapes undone.
QStringList sharedStrings(const QByteArray &xml)
{
    QStringList strings;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == u"si")
            strings.append(QString());
        else if (reader.name() == u"rPh")
            reader.skipCurrentElement(); // how to read it aloud, not its text
        else if (reader.name() == u"t" && !strings.isEmpty())
            strings.last() += qqf::test::excelText(reader.readElementText());
    }
    return strings;
}

struct SheetRows
{
    std::vector<QMap<QString, QString>> rows; // the cells' texts by column
    QString problem;
};

// The rows of a worksheet, every cell's text with Excel's escapes undone; a
// problem where the worksheet is no well-formed XML or a cell is no text or
// lies outside its row or columns A to C. One pass over the worksheet, the
// largest part by far, for both.
SheetRows readRows(const QByteArray &xml, const QStringList &shared)
{
    SheetRows sheet;
    QXmlStreamReader reader(xml);
    bool ended = false;
    QString column;
    QString type;
    QString text;
    std::optional<QString> value;
    int nextColumn = 0;
    auto fail = [&](const QString &problem) {
        sheet.problem = problem;
        return sheet;
    };
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        ended = token == QXmlStreamReader::EndDocument || ended;
        if (token == QXmlStreamReader::StartElement && reader.name() == u"row") {
            sheet.rows.emplace_back();
            const QStringView r = reader.attributes().value("r"_L1);
            if (!r.isEmpty() && r.toULongLong() != sheet.rows.size())
                return fail(u"row "_s + r + u" where row "_s + QString::number(sheet.rows.size())
                            + u" belongs"_s);
            nextColumn = 0;
        } else if (token == QXmlStreamReader::StartElement && reader.name() == u"c") {
            if (sheet.rows.empty())
                return fail(u"a cell outside any row"_s);
            const QString ref = reader.attributes().value("r"_L1).toString();
            if (ref.isEmpty()) {
                column = QChar(u'A' + nextColumn);
            } else {
                qsizetype letters = 0;
                while (letters < ref.size() && ref[letters] >= u'A' && ref[letters] <= u'Z')
                    ++letters;
                column = ref.first(letters);
                if (ref.sliced(letters) != QString::number(sheet.rows.size()))
                    return fail(u"cell "_s + ref + u" in row "_s
                                + QString::number(sheet.rows.size()));
            }
            if (column.size() != 1 || column[0] < u'A' || column[0] > u'C')
                return fail(u"a cell in column "_s + column);
            nextColumn = column[0].unicode() - u'A' + 1;
            type = reader.attributes().value("t"_L1).toString();
            text.clear();
            value.reset();
        } else if (token == QXmlStreamReader::StartElement && reader.name() == u"rPh") {
            reader.skipCurrentElement();
        } else if (token == QXmlStreamReader::StartElement && reader.name() == u"t") {
            text += qqf::test::excelText(reader.readElementText());
        } else if (token == QXmlStreamReader::StartElement && reader.name() == u"v") {
            value = reader.readElementText();
        } else if (token == QXmlStreamReader::EndElement && reader.name() == u"c") {
            QString cell;
            if (type == u"inlineStr") {
                cell = text;
            } else if (type == u"s" && value) {
                bool ok = false;
                const qsizetype index = value->toLongLong(&ok);
                if (!ok || index < 0 || index >= shared.size())
                    return fail(u"cell "_s + column + u" holds no shared string"_s);
                cell = shared[index];
            } else if (type == u"str" && value) {
                cell = *value;
            } else {
                // A number, a truth value or an error: a QQ number or a name
                // stored so would change as Excel shows it.
                return fail(u"cell "_s + column + QString::number(sheet.rows.size())
                            + u" is no text (t=\""_s + type + u"\")"_s);
            }
            QMap<QString, QString> &row = sheet.rows.back();
            if (row.contains(column))
                return fail(u"two cells in column "_s + column);
            row.insert(column, cell);
        }
    }
    if (reader.hasError() || !ended)
        return fail(SheetPart + u" is no well-formed XML: "_s
                    + (reader.hasError() ? reader.errorString() : u"no end"_s));
    return sheet;
}

} // namespace

QString sheetNameProblem(QStringView name)
{
    if (name.isEmpty())
        return u"an empty sheet name"_s;
    if (name.size() > SheetNameUnits)
        return u"a sheet name of "_s + QString::number(name.size()) + u" units: "_s + shown(name);
    for (QChar c : name) {
        if (QStringView(u"[]:*?/\\").contains(c))
            return u"a sheet name with "_s + c + u": "_s + shown(name);
    }
    if (name.front() == u'\'' || name.back() == u'\'')
        return u"a sheet name that begins or ends with an apostrophe: "_s + shown(name);
    if (name.compare(u"History", Qt::CaseInsensitive) == 0)
        return u"the sheet name History, which Excel keeps for itself"_s;
    return {};
}

QString cellTextProblem(QStringView cell, QStringView written, QStringView text)
{
    // libxlsxwriter takes at most as many characters as a cell holds units.
    const qsizetype characters = QStringView(written).toUcs4().size();
    if (characters > CellUnits)
        return u"the "_s + cell + u" cell is written as "_s + QString::number(characters)
                + u" characters"_s;
    if (xmlHeld(written) != written)
        return u"the "_s + cell + u" cell is written with what XML can't hold: "_s + shown(written);
    for (QChar c : written) {
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n')
            return u"the "_s + cell + u" cell is written with a control character: "_s
                    + shown(written);
    }
    return cellProblem(cell, qqf::test::excelText(written), text);
}

QString groupSheetProblem(QStringView sheetName, QStringView inFormula, QStringView groupName)
{
    if (const QString problem = sheetNameProblem(sheetName); !problem.isEmpty())
        return problem;
    if (sheetNameProblem(groupName).isEmpty() && isPlainText(groupName) && sheetName != groupName)
        return u"the sheet is named "_s + shown(sheetName) + u" for the group "_s
                + shown(groupName);
    QString quoted = sheetName.toString();
    quoted.replace(u'\'', u"''"_s);
    if (inFormula != QString(u'\'' + quoted + u'\'')
        && !(inFormula == sheetName && mayStandUnquoted(sheetName)))
        return u"a formula names the sheet "_s + shown(sheetName) + u" as "_s + shown(inFormula);
    return {};
}

QString workbookProblem(const QString &path, const std::vector<PageFriend> &friends,
                        QStringView groupName)
{
    const QMap<QByteArray, QByteArray> parts = qqf::test::zipMembers(path);
    if (parts.isEmpty())
        return u"no ZIP file whose members inflate to their checksums"_s;
    // A workbook without pictures is XML through and through; the worksheet
    // is read as such with its rows below.
    const auto sheetPart = parts.constFind(SheetPart.toUtf8());
    for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
        if (it == sheetPart)
            continue;
        if (const QString problem = qqf::test::xmlProblem(it.value()); !problem.isEmpty())
            return QString::fromUtf8(it.key()) + u" is no well-formed XML: "_s + problem;
    }

    // The worksheet and its name.
    QStringList sheetNames;
    QStringList filterRanges;
    {
        QXmlStreamReader reader(parts.value("xl/workbook.xml"));
        while (!reader.atEnd()) {
            if (reader.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (reader.name() == u"sheet")
                sheetNames << reader.attributes().value("name"_L1).toString();
            else if (reader.name() == u"definedName"
                     && reader.attributes().value("name"_L1) == u"_xlnm._FilterDatabase")
                filterRanges << reader.readElementText();
        }
    }
    if (sheetNames.size() != 1)
        return u"a workbook with "_s + QString::number(sheetNames.size()) + u" sheets"_s;
    const QString &sheetName = sheetNames.first();
    if (const QString problem = sheetNameProblem(sheetName); !problem.isEmpty())
        return problem;
    if (sheetNameProblem(groupName).isEmpty() && isPlainText(groupName) && sheetName != groupName)
        return u"the sheet is named "_s + shown(sheetName) + u" for the group "_s
                + shown(groupName);

    const qsizetype rowCount = qsizetype(friends.size()) + 1;
    for (const QString &range : filterRanges) {
        const QString cells = u"!$A$1:$C$"_s + QString::number(rowCount);
        QString quoted = sheetName;
        quoted.replace(u'\'', u"''"_s);
        const bool asQuoted = range == u'\'' + quoted + u'\'' + cells;
        const bool asPlain = range == sheetName + cells && mayStandUnquoted(sheetName);
        if (!asQuoted && !asPlain)
            return u"the filter's range "_s + shown(range) + u" for the sheet "_s
                    + shown(sheetName);
    }

    // The rows: the header, then one a friend.
    if (sheetPart == parts.cend())
        return u"no "_s + SheetPart;
    const SheetRows sheet =
            readRows(*sheetPart, sharedStrings(parts.value("xl/sharedStrings.xml")));
    if (!sheet.problem.isEmpty())
        return sheet.problem;
    if (qsizetype(sheet.rows.size()) != rowCount)
        return QString::number(sheet.rows.size()) + u" rows for "_s
                + QString::number(friends.size()) + u" friends"_s;
    const QMap<QString, QString> header { { u"A"_s, u"昵称"_s },
                                          { u"B"_s, u"QQ号码"_s },
                                          { u"C"_s, u"邮箱"_s } };
    if (sheet.rows.front() != header)
        return u"the header row is "_s + QStringList(sheet.rows.front().values()).join(u'|');
    for (size_t i = 0; i < friends.size(); ++i) {
        const QMap<QString, QString> &row = sheet.rows[i + 1];
        const PageFriend &expected = friends[i];
        const QString where = u" (row "_s + QString::number(i + 2) + u")"_s;
        const QString address = expected.number + qqf::texts::extract::MailSuffix;
        for (const auto &[column, cell, text] :
             { std::tuple(u"A"_s, u"name", QStringView(expected.name)),
               std::tuple(u"B"_s, u"number", QStringView(expected.number)),
               std::tuple(u"C"_s, u"address", QStringView(address)) }) {
            if (const QString problem = cellProblem(cell, row.value(column), text);
                !problem.isEmpty())
                return problem + where;
        }
    }
    return {};
}

} // namespace fuzzing
