#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace qqf::test {

// A file's bytes, or a marker that no file's bytes equal when it can't be read.
inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace qqf::test
