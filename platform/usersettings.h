#pragma once

#include <QSettings>

#include <memory>

namespace qqf {

// The program's own settings for this user: the registry key
// HKEY_CURRENT_USER\Software\qqfriends\qqfriends on Windows, the file
// $XDG_CONFIG_HOME/qqfriends/qqfriends.conf (~/.config) elsewhere.
// Null when they cannot be read at once: where the file is there but is no
// regular file (a FIFO, whose reader waits for a writer for ever; a device; a
// folder). The program then goes on with its defaults and leaves that file
// alone.
std::unique_ptr<QSettings> OpenUserSettings();

} // namespace qqf
