#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace qqf::test {

// The members of the ZIP file (a workbook) at `path`, each inflated, by name;
// none when it is no ZIP file or a member does not inflate to its checksum.
QMap<QByteArray, QByteArray> zipMembers(const QString &path);

// A ZIP file at `path` holding `members`, deflated or stored as they are.
bool writeZip(const QString &path, const QMap<QByteArray, QByteArray> &members, bool stored);

// Why `xml` is not a well-formed XML document; empty when it is one.
QString xmlProblem(const QByteArray &xml);

// The text of every element named `element` in `xml`, in document order.
QStringList elementTexts(const QByteArray &xml, QStringView element);

// What Excel reads in a cell's written text: "_xHHHH_", four hexadecimal
// digits, is the character HHHH.
QString excelText(QStringView written);

} // namespace qqf::test
