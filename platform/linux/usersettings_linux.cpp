#include "platform/usersettings.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace qqf {

using namespace Qt::Literals::StringLiterals;

std::unique_ptr<QSettings> OpenUserSettings()
{
    // The file QSettings' native format names for this user, opened alone:
    // that format would also read the files it falls back to, which nobody
    // here checks.
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + u"/qqfriends/qqfriends.conf"_s;
    const QFileInfo file(path);
    if (file.exists() && !file.isFile())
        return nullptr;
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

} // namespace qqf
