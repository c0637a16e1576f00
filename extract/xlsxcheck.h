#pragma once

#include <QList>
#include <QString>

#include <atomic>

class QIODevice;

namespace qqf {

// Whether the workbook that `workbook` (open for reading, from its start)
// holds is whole: a ZIP file whose every member inflates to its recorded size
// and checksum, whose small XML parts are well-formed XML, and whose first
// worksheet holds `rows` rows, is UTF-8 of characters XML allows throughout
// and ends with its closing tag. libxlsxwriter does not notice when a write to
// its temporary files fails (a full disk, a file size limit): only reading
// the workbook back shows it. The worksheet's markup is the library's and its
// cell texts are XML text by construction (WorkbookCellText), so it is
// scanned, not parsed. `problem` says what is wrong when it is not whole.
// Where given, `rowsRead` counts the worksheet's rows as they are read, for a
// progress bar on another thread.
bool WorkbookIsWhole(QIODevice &workbook, qint64 rows, QString *problem,
                     std::atomic<qint64> *rowsRead = nullptr);

// The same for a workbook of several worksheets: the n-th worksheet holds
// `rows[n]` rows, and `rowsRead` counts the rows of all of them.
bool WorkbookIsWhole(QIODevice &workbook, const QList<qint64> &rows, QString *problem,
                     std::atomic<qint64> *rowsRead = nullptr);

} // namespace qqf
