#pragma once

#include <QString>

namespace qqf {

// Whether Qt WebEngine's downloader can save a file under `name`: a name on
// Linux's file systems holds 255 bytes of its encoded form, UTF-8 (on Windows
// 255 UTF-16 units, never more than the UTF-8 bytes), and while the download
// runs the file's name carries the suffix ".download" too.
bool DownloadNameFits(const QString &name);

} // namespace qqf
