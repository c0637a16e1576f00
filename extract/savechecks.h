#pragma once

#include "extract/savetexts.h"

#include <QString>
#include <QStringView>

class QFileDevice;
class QFileInfo;

namespace qqf {

// Why no file can be saved in the folder of `target`: the folder is missing or
// is a file. Empty when the folder is there.
QString FolderProblem(const QFileInfo &target);

// What stands in the way when no file can be made beside `target`: a folder of
// that name, a folder that can't be written, a read-only or open file.
QString SaveOpenFailure(const QFileInfo &target);

// Forces the file's data to the disk: some file systems (network shares,
// those that allocate late) tell of a full disk only then. Gives the system's
// reason, or an empty string when the data is on the disk.
QString SyncFailure(QFileDevice &file);

} // namespace qqf
