#pragma once

// Includes nothing of Qt: the Win32 registry walk behind this, which builds
// without Qt, takes its texts from here.

#include "qqfriends_config.h"

#include <string_view>

namespace qqf {

class Desktop;
class MessageBox;

// What the user is told when no system information tool can be started.
inline constexpr std::u16string_view SysInfoUnavailableText = u"此时系统信息不可用";
// The caption of that message: the application title.
inline constexpr std::u16string_view SysInfoMessageCaption = QQFRIENDS_TITLE;

// Finds the system information tool of this system and starts it through
// `desktop` with a normal, focused window, without waiting for it. When no
// tool can be found or its start fails, `messages` shows SysInfoUnavailableText
// captioned SysInfoMessageCaption; nothing else is ever reported. Each call
// looks afresh.
void StartSysInfoTool(Desktop &desktop, MessageBox &messages);

} // namespace qqf
