#pragma once

#include <QByteArray>
#include <QString>

namespace qqf {

// The bytes of `path` for a C library that takes file names as char*
// (libxlsxwriter): UTF-8 on Windows, where such a library opens them with the
// wide calls; the file system's own encoding elsewhere.
QByteArray LibraryFileName(const QString &path);

} // namespace qqf
