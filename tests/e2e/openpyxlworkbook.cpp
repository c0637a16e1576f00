/*
 * Reads a workbook back through a Python child process. The sheets cross over as one JSON array on
 * its standard output and become Sheet values in workbook order. Their text form is there for
 * QtTest's failure messages.
 */
#include "openpyxlworkbook.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace qqf::test {

char *toString(const Sheet &sheet)
{
    // At most four rows are spelled out, so a sheet of 5001 rows still gives a short message.
    QString text = sheet.name + u": "_s + QString::number(sheet.rows.size()) + u" rows"_s;
    for (qsizetype i = 0; i < std::min<qsizetype>(sheet.rows.size(), 4); ++i)
        text += u" ["_s + sheet.rows[i].join(u'|') + u']';
    // QtTest frees this with delete[], which matches qstrdup's allocation.
    return qstrdup(text.toUtf8().constData());
}

QList<Sheet> readWorkbook(const QString &path, QString *problem)
{
    // str() makes a numeric cell 10086 the text "10086"; json.dumps escapes non-ASCII characters,
    // so the child's locale cannot garble names.
    static const QString Script = uR"(
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1], read_only=True)
print(json.dumps([{"name": ws.title,
                   "rows": [["" if c is None else str(c) for c in row]
                            for row in ws.iter_rows(values_only=True)]}
                  for ws in book.worksheets]))
)"_s;
    QProcess python;
    python.start(u"/usr/bin/python3"_s, { u"-c"_s, Script, path });
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        *problem = QString::fromUtf8(python.readAllStandardError());
        return {};
    }
    QList<Sheet> sheets;
    const QJsonArray all = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    for (const QJsonValue &value : all) {
        Sheet sheet { value[u"name"_s].toString(), {} };
        for (const QJsonValue &row : value[u"rows"_s].toArray()) {
            QStringList cells;
            for (const QJsonValue &cell : row.toArray())
                cells.append(cell.toString());
            sheet.rows.append(cells);
        }
        sheets.append(sheet);
    }
    return sheets;
}

} // namespace qqf::test
