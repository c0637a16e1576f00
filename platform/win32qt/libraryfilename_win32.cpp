/*
 * Gives a path as UTF-8 bytes, whatever the ANSI code page.
 */
#include "platform/libraryfilename.h"

namespace qqf {

QByteArray LibraryFileName(const QString &path)
{
    return path.toUtf8();
}

} // namespace qqf
