#pragma once

#include <QString>

class QIODevice;

namespace qqf {

// Whether the workbook that `workbook` (open for reading, from its start)
// holds is whole: a ZIP file whose every member inflates to its recorded size
// and checksum, whose every XML part is well-formed XML, and whose first
// worksheet holds `rows` rows. libxlsxwriter does not notice when a write to
// its temporary files fails (a full disk, a file size limit), and it writes
// whatever text it is given into the XML: only reading the workbook back shows
// either. `problem` says what is wrong when it is not whole.
bool WorkbookIsWhole(QIODevice &workbook, qint64 rows, QString *problem);

} // namespace qqf
