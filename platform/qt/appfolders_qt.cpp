/*
 * Answers the program's folders from Qt's paths, cleaned to forward slashes.
 */
#include "platform/appfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace qqf {

QString SystemAppFolders::applicationFolder() const
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath());
}

QString SystemAppFolders::documentsFolder() const
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt answers with an empty string when it cannot determine the location.
    if (documents.isEmpty())
        documents = QDir::homePath();
    return QDir::cleanPath(documents);
}

} // namespace qqf
