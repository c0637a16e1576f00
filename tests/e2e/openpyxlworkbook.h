#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace qqf::test {

// A sheet as openpyxl reads it: its name and its rows, every cell as text
// ("" for an empty one).
struct Sheet
{
    QString name;
    QList<QStringList> rows;

    friend bool operator==(const Sheet &, const Sheet &) = default;
};

char *toString(const Sheet &sheet);

// The workbook's sheets through openpyxl (Debian's python3-openpyxl), software
// the program does not use; none, with `problem` saying why, when it fails.
QList<Sheet> readWorkbook(const QString &path, QString *problem);

} // namespace qqf::test
