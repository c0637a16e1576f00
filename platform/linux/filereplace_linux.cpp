/*
 * Syncs a finished file and only then renames it over its target, so after a crash the target's
 * name doesn't lead to half-written contents. SyncToDisk does the sync alone, for a descriptor the
 * caller keeps open.
 */
#include "platform/filereplace.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace qqf {

bool ReplaceFileWith(const QString &source, const QString &target, QString *errorText)
{
    {
        QFile file(source);
        if (!file.open(QIODevice::ReadOnly)) {
            if (errorText)
                *errorText = file.errorString();
            return false;
        }
        // Stricter than SyncToDisk: EINVAL and ENOTSUP fail here too, and the rename is not
        // reached.
        if (::fsync(file.handle()) != 0) {
            if (errorText)
                *errorText = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
    }
    // rename() swaps the name atomically, but only within one file system.
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData())
        != 0) {
        if (errorText)
            *errorText = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}

QString SyncToDisk(int handle)
{
    if (::fsync(handle) == 0 || errno == EINVAL || errno == ENOTSUP)
        return {};
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace qqf
