#pragma once

#include <QString>
#include <QStringView>

class QFileDevice;
class QFileInfo;

namespace qqf {

// What every save of a list (text table, workbook, cards) tells the user when
// it fails, and the checks behind it; one place, so the formats say the same.
namespace texts::save {
inline constexpr QStringView WriteFailure = u"写入文件时出错，磁盘可能已满。";
inline constexpr QStringView ReplaceFailure =
        u"无法替换原有的文件，它可能正被其他程序（如 Excel）打开。";
inline constexpr QStringView Symlink =
        u"同名的文件是一个符号链接，为免写到链接所指的别处，没有写入。请删除或改名这个链接后再试。";
} // namespace texts::save

// What stands in the way when no file can be made beside `target`: a folder of
// that name, a folder that can't be written, a read-only or open file.
QString SaveOpenFailure(const QFileInfo &target);

// Forces the file's data to the disk: some file systems (network shares,
// those that allocate late) tell of a full disk only then. Gives the system's
// reason, or an empty string when the data is on the disk.
QString SyncFailure(QFileDevice &file);

} // namespace qqf
