#include "friendsfolder.h"

#include "extract/texts.h"
#include "platform/appfolders.h"

#include "qqfriends_config.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace qqf {
namespace {

QString friendsFolderIn(const QString &parent)
{
    return QDir(parent).filePath(texts::extract::FriendsFolderName.toString());
}

bool ensureWritableFolder(const QString &folder)
{
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        return false;
    return IsWritableFolder(folder);
}

} // namespace

QString InstalledDataFolder(const QString &applicationFolder)
{
    // Relative, so that the package's prefix (/usr) need not be the build's
    // (/usr/local). A build without an install layout has none.
    const QString relative = QStringLiteral(QQFRIENDS_DATA_FROM_BINDIR);
    if (relative.isEmpty())
        return {};
    const QString data = QDir::cleanPath(QDir(applicationFolder).filePath(relative));
    return QFileInfo(data).isDir() ? data : QString();
}

bool IsWritableFolder(const QString &folder)
{
    // Permission bits don't tell the whole story (ACLs, read-only media): try it.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".qqfriends-probe-XXXXXX")));
    return probe.open();
}

QString EnsureFriendsFolder(const AppFolders &folders)
{
    const QString besideProgram = friendsFolderIn(folders.applicationFolder());
    const QString inDocuments = friendsFolderIn(folders.documentsFolder());
    // An installed program's folder (/usr/bin) belongs to the system and its
    // package manager, even where this user could write to it (root).
    if (!InstalledDataFolder(folders.applicationFolder()).isEmpty()) {
        ensureWritableFolder(inDocuments);
        return inDocuments;
    }
    if (ensureWritableFolder(besideProgram))
        return besideProgram;
    if (ensureWritableFolder(inDocuments))
        return inDocuments;
    return besideProgram;
}

} // namespace qqf
