#pragma once

#include <QString>
#include <QStringView>

namespace qqf {

// The group name as a file name that lands inside its folder on every system:
// characters that Windows file names can't hold become "_", device names such
// as "CON" or "COM1" get a "_" in front, trailing dots and spaces become "_",
// and an overlong name is shortened. An ordinary name comes back unchanged.
QString SafeFileName(QStringView groupName);

} // namespace qqf
