#pragma once

#include <QString>
#include <QStringView>

namespace qqf {

// The group name as a file name that lands inside its folder on every system,
// once an extension follows it: characters that Windows file names can't hold
// (\ / : * ? " < > |, control characters), invisible ones (zero-width spaces,
// direction marks, embeddings, overrides and isolates; not the zero-width
// joiner and non-joiner) and lone surrogates become "_"; device names such as
// "CON", "COM1", "LPT³" or "CONIN$" get a "_" in front; an overlong name is
// shortened. Trailing dots and spaces stay, as the extension follows them. An
// ordinary name comes back unchanged. Names that differ only in such
// characters share a file.
QString SafeFileName(QStringView groupName);

} // namespace qqf
