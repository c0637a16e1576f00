/*
 * Encodes a path as QFile does, so both reach the same file.
 */
#include "platform/libraryfilename.h"

#include <QFile>

namespace qqf {

QByteArray LibraryFileName(const QString &path)
{
    return QFile::encodeName(path);
}

} // namespace qqf
