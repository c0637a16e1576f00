#pragma once

#include <QString>
#include <QStringView>

namespace qqf {

// The name a download is offered under, from the one its server suggests:
// the characters that group file names refuse (those Windows can't hold,
// direction overrides and other invisible ones) replaced as there, and a
// name too long for the file system shortened at the end of its stem, whole
// characters at a time, keeping the extension. An ordinary name comes back
// unchanged.
QString DownloadFileName(QStringView suggested);

} // namespace qqf
