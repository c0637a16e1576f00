#include "menucommands.h"

#include "app/apptexts.h"
#include "app/settings.h"
#include "extract/friendsfolder.h"
#include "platform/desktop.h"
#include "platform/messagebox.h"

#include <QDir>
#include <QFileInfo>

namespace qqf::menu {

void OpenFriendsFolder(Desktop &desktop, MessageBox &messages, const QString &friendsFolder)
{
    const QString folder = QDir::toNativeSeparators(friendsFolder);
    if (!desktop.openFolder(folder))
        messages.show(texts::app::CannotOpenFolder.toString().arg(folder));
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

void OpenHelp(Desktop &desktop, MessageBox &messages, const QString &applicationFolder)
{
    const QString file = QDir::toNativeSeparators(HelpFilePath(applicationFolder));
    // The editor would say less, or nothing, about a file that is not there.
    if (!QFileInfo(HelpFilePath(applicationFolder)).isFile()) {
        messages.show(texts::app::HelpFileMissing.toString().arg(file));
        return;
    }
    if (!desktop.openTextFile(file))
        messages.show(texts::app::CannotOpenHelp.toString().arg(file));
}

namespace {

void openWebPage(Desktop &desktop, MessageBox &messages, const QString &address)
{
    if (!desktop.openWebAddress(address))
        messages.show(texts::app::CannotOpenWebPage.toString().arg(address));
}

} // namespace

void OpenQqPage(Desktop &desktop, MessageBox &messages)
{
    openWebPage(desktop, messages, settings::MakerSiteUrl() + QStringLiteral("/tencent"));
}

void OpenWebsite(Desktop &desktop, MessageBox &messages)
{
    openWebPage(desktop, messages, settings::MakerHomeUrl());
}

} // namespace qqf::menu
