#pragma once

#include <QString>

#include <optional>

namespace qqf {

// Asks for a secret on the terminal that standard input is: `prompt` on
// standard error, the answer typed without echo, up to the end of its line.
// Nothing when standard input is no terminal or it ended.
std::optional<QString> ReadSecretFromTerminal(const QString &prompt);

} // namespace qqf
