/*
 * Each command ends in a single call on the Desktop it is given, so nothing here holds state and
 * the commands can run in any order. Folder and file paths pass through QDir::toNativeSeparators
 * first, while web addresses are taken from the settings. Only the help command looks at the disk,
 * through HelpFilePath, before it has a path to open.
 */
#include "menucommands.h"

#include "app/apptexts.h"
#include "app/settings.h"
#include "extract/friendsfolder.h"
#include "platform/desktop.h"

#include <QDir>
#include <QFileInfo>

namespace qqf::menu {

void OpenFriendsFolder(Desktop &desktop, const QString &friendsFolder)
{
    desktop.openFolder(QDir::toNativeSeparators(friendsFolder));
}

void Quit(Desktop &desktop)
{
    desktop.quitNow();
}

QString HelpFilePath(const QString &applicationFolder)
{
    // Beside the program first: a build folder or a copied folder of its own,
    // wherever the program was started from.
    const QString besideProgram =
            QDir(applicationFolder).filePath(texts::app::HelpFileName.toString());
    if (QFileInfo(besideProgram).isFile())
        return besideProgram;
    const QString dataFolder = InstalledDataFolder(applicationFolder);
    // An empty name must not reach QDir, which would take it as the current directory.
    if (!dataFolder.isEmpty()) {
        const QString installed = QDir(dataFolder).filePath(texts::app::HelpFileName.toString());
        if (QFileInfo(installed).isFile())
            return installed;
    }
    return besideProgram;
}

void OpenHelp(Desktop &desktop, const QString &applicationFolder)
{
    desktop.openTextFile(QDir::toNativeSeparators(HelpFilePath(applicationFolder)));
}

void OpenQqPage(Desktop &desktop)
{
    desktop.openWebAddress(settings::MakerSiteUrl() + QStringLiteral("/tencent"));
}

void OpenWebsite(Desktop &desktop)
{
    desktop.openWebAddress(settings::MakerHomeUrl());
}

} // namespace qqf::menu
