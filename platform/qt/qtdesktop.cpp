#include "qtdesktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <cstdlib>

namespace qqf {

bool QtDesktop::startCommandLine(const QString &commandLine)
{
    QStringList arguments = QProcess::splitCommand(commandLine);
    if (arguments.isEmpty())
        return false;
    const QString program = arguments.takeFirst();
    return QProcess::startDetached(program, arguments);
}

bool QtDesktop::openFolder(const QString &folder)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

bool QtDesktop::openTextFile(const QString &file)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

bool QtDesktop::openWebAddress(const QString &address)
{
    // Strict parsing: a malformed address is not "repaired" into another one,
    // and is not handed on at all (the handlers would get it anyway).
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool QtDesktop::isOrdinaryFile(const QString &path) const
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.isFile() && !info.isHidden();
}

void QtDesktop::quitNow()
{
    // At once: no close handling, no destructors, no flushing of streams.
    std::_Exit(0);
}

} // namespace qqf
