#pragma once

#include "qqfriends_config.h"

#include <QStringView>

// Who the program is: its title and version, as the build sets them.
namespace qqf::program {

inline constexpr QStringView Title = QQFRIENDS_TITLE;
// Major, minor and revision in plain decimal: "2.8.0".
inline constexpr QStringView Version = QQFRIENDS_VERSION;

} // namespace qqf::program
