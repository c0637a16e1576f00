#pragma once

#include <QString>

namespace qqf {

// Forces what was written through the open C runtime file descriptor `handle`
// to the disk. Gives the system's reason when that failed; an empty string
// when the data is on the disk, or when the file is of a kind the system
// can't sync (a pipe, a terminal, a file system without it).
QString SyncToDisk(int handle);

} // namespace qqf
