#include "appfolders.h"

#include "qqfriends_config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace qqf {

QString InstalledDataFolder(const QString &applicationFolder)
{
    // Relative, so that the package's prefix (/usr) need not be the build's (/usr/local).
    const QString data = QDir::cleanPath(
            QDir(applicationFolder).filePath(QStringLiteral(QQFRIENDS_DATA_FROM_BINDIR)));
    return QFileInfo(data).isDir() ? data : QString();
}

QString AppFolders::installedDataFolder() const
{
    return InstalledDataFolder(applicationFolder());
}

QString SystemAppFolders::applicationFolder() const
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath());
}

QString SystemAppFolders::documentsFolder() const
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    return QDir::cleanPath(documents);
}

} // namespace qqf
