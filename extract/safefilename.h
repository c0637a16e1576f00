#pragma once

#include <QString>
#include <QStringView>

namespace qqf {

// The group name as a file name that lands inside its folder on every system:
// characters that Windows file names can't hold (\ / : * ? " < > |, control
// characters), invisible ones (zero-width characters, direction marks,
// embeddings, overrides and isolates) and lone surrogates become "_"; device
// names such as "CON", "COM1", "LPT³" or "CONIN$" get a "_" in front; trailing
// dots and spaces become "_"; an overlong name is shortened. An ordinary name
// comes back unchanged. Names that differ only in such characters share a file.
QString SafeFileName(QStringView groupName);

} // namespace qqf
