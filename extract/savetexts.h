#pragma once

#include <QStringView>

namespace qqf {

// What every save of a list (text table, workbook, cards) tells the user when
// it fails; one place, so the formats say the same.
namespace texts::save {
inline constexpr QStringView WriteFailure = u"写入文件时出错，磁盘可能已满。";
inline constexpr QStringView ReplaceFailure =
        u"无法替换原有的文件，它可能正被其他程序（如 Excel）打开。";
inline constexpr QStringView ReadOnlyFile = u"无法替换原有的文件：它是只读的。";
inline constexpr QStringView FolderTaken = u"无法替换原有的文件：已有一个同名的文件夹。";
inline constexpr QStringView FolderNotWritable = u"无法在这个文件夹中创建文件。";
inline constexpr QStringView Symlink =
        u"同名的文件是一个符号链接，为免写到链接所指的别处，没有写入。请删除或改名这个链接后再试。";
// %1 the folder.
inline constexpr QStringView FolderMissing = u"文件夹“%1”不存在。";
inline constexpr QStringView NotAFolder = u"“%1”不是文件夹，而是一个文件。";
// The workbook is made in the temporary folder before it takes its place.
inline constexpr QStringView TemporaryFolder = u"在临时文件夹“%1”中写入时出错，磁盘可能已满。";
// %1 the group's friends, %2 the most a sheet holds.
inline constexpr QStringView TooManyRows =
        u"这个分组有 %1 位好友，超过了 Excel 工作表的上限（%2 行）。"
        u"请改用“文本表格 (.xls)”或“vCard 联系人 (.vcf)”格式保存。";
} // namespace texts::save

// What the workbook's read-back found wrong; the details of a failed save.
namespace texts::workbook {
inline constexpr QStringView NoSheet = u"工作簿不完整：没有找到工作表。";
inline constexpr QStringView CutShort = u"工作簿不完整：有一部分在中途断了。";
// %1 the rows found, %2 those written.
inline constexpr QStringView RowCount = u"工作簿不完整：工作表有 %1 行，应有 %2 行。";
// %1 the part of the workbook; %2 what the XML reader found.
inline constexpr QStringView PartBadChecksum = u"工作簿的“%1”校验和不符。";
inline constexpr QStringView PartNotXml = u"工作簿的“%1”不是完好的 XML：%2";
inline constexpr QStringView NotZip = u"工作簿不是完好的 ZIP 文件。";
// The columns of a sheet, and the name of a sheet whose group name leaves
// nothing a sheet can be called.
inline constexpr QStringView NicknameHeader = u"昵称";
inline constexpr QStringView NumberHeader = u"QQ号码";
inline constexpr QStringView AddressHeader = u"邮箱";
inline constexpr QStringView UnnamedSheet = u"QQ好友";
} // namespace texts::workbook

} // namespace qqf
