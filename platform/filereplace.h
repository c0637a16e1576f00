#pragma once

#include <QString>

namespace qqf {

// Puts the finished file `source` in the place of `target` in one step: the
// file's contents are forced to the disk first, then `source` is renamed over
// `target`, which is replaced whole if it exists. Both must be in the same
// folder. On failure `target` is as it was, `source` is left for the caller,
// and `errorText` (when given) says what the system reported.
bool ReplaceFileWith(const QString &source, const QString &target, QString *errorText = nullptr);

// Forces what was written through the open C runtime file descriptor `handle`
// to the disk. Gives the system's reason when that failed; an empty string
// when the data is on the disk, or when the file is of a kind the system
// can't sync (a pipe, a terminal, a file system without it).
QString SyncToDisk(int handle);

} // namespace qqf
