#pragma once

#include <QString>

namespace qqf {

// Whether the workbook at `path` is whole: its first worksheet inflates to
// the end of its XML and holds `rows` rows. libxlsxwriter does not notice when
// a write to its temporary files fails (a full disk, a file size limit): the
// workbook then comes out cut short, and only reading it back shows that.
// `problem` says what is wrong when it is not whole.
bool WorkbookIsWhole(const QString &path, qint64 rows, QString *problem);

} // namespace qqf
