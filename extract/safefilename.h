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
// shortened; a dot at its start, which hides a file on Linux and macOS,
// becomes "_". Trailing dots and spaces stay, as the extension follows them. An
// ordinary name comes back unchanged. Names that differ only in such
// characters share a file.
QString SafeFileName(QStringView groupName);

// A name that SafeFileName gave, cut (never inside a surrogate pair) so that
// `suffix`, ASCII text such as " (2)", fits after it within the same limits.
QString CutFileNameFor(QStringView safeName, QStringView suffix);

// The invisible characters that SafeFileName replaces: zero-width spaces,
// direction marks, embeddings, overrides and isolates, the line and paragraph
// separators; not the zero-width joiner and non-joiner.
bool IsInvisibleMark(char32_t c);

} // namespace qqf
