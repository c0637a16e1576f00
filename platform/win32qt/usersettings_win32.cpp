#include "platform/usersettings.h"

namespace qqf {

using namespace Qt::Literals::StringLiterals;

std::unique_ptr<QSettings> OpenUserSettings()
{
    // The registry: no file to wait on.
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       u"qqfriends"_s, u"qqfriends"_s);
}

} // namespace qqf
