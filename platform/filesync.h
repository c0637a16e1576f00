#pragma once

#include <QString>

namespace qqf {

// Forces what was written through the open C runtime file descriptor `handle`
// to the disk. Gives the system's reason when that failed; an empty string
// when the data is on the disk, or when the file is of a kind the system
// can't sync (a pipe, a terminal, a file system without it).
QString SyncToDisk(int handle);

// Asks the system to start writing the `length` bytes at `offset` of the file
// open as `handle` to the disk, without waiting for them, so that a later
// SyncToDisk has less left to wait for. Only a hint: where the system has no
// such call, or it fails, nothing happens and SyncToDisk does all the work.
void StartWriteBack(int handle, qint64 offset, qint64 length);

} // namespace qqf
