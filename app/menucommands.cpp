#include "menucommands.h"

#include "apptexts.h"
#include "desktop.h"
#include "settings.h"

#include <QDir>

namespace qqf::menu {

void OpenFriendsFolder(Desktop &desktop, const QString &friendsFolder)
{
    desktop.openFolder(QDir::toNativeSeparators(friendsFolder));
}

void Quit(Desktop &desktop)
{
    desktop.quitNow();
}

void OpenHelp(Desktop &desktop, const QString &applicationFolder)
{
    // The help text beside the program, wherever the program was started from.
    desktop.openTextFile(
            QDir::toNativeSeparators(QDir(applicationFolder).filePath(texts::HelpFileName.toString())));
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
