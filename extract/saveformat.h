#pragma once

#include "extract/wholefile.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <span>
#include <vector>

namespace qqf {

class AnsiCodec;
class GroupFriends;
class WriteProgress;
struct FriendGroup;

// The kinds of file a friend list can be saved as.
enum class SaveFormat {
    Xls,  // the tab-separated text file named .xls, as it has always been
    Xlsx, // an Excel workbook
    Vcf,  // vCard 3.0 contacts
};

// One group's friends saved as `filePath`, whole or not at all.
using GroupWriter = WriteResult (*)(const GroupFriends &group, QStringView groupName,
                                    const QString &filePath, const AnsiCodec &codec,
                                    WriteProgress &progress);
// Several groups saved in the one file `filePath`, `title` naming them all.
using GroupsWriter = WriteResult (*)(const std::vector<FriendGroup> &groups, QStringView title,
                                     const QString &filePath, WriteProgress &progress);

// What the program knows of a kind of file; everything that names, offers or
// writes a kind of file reads it here. A new kind is a row of SaveFormats()
// and its writers.
struct SaveFormatRow
{
    SaveFormat format;
    // "xls": the name on the command line and in the settings.
    QStringView key;
    // ".xls", added to the group's name.
    QStringView extension;
    // The item's text in the menu "保存格式" and the CardDAV dialog, such as
    // "Excel 工作簿 (.xlsx)".
    QStringView caption;
    // The object name of the item in the menu "保存格式".
    const char *menuItem;
    // Writes one group's file.
    GroupWriter writeGroup;
    // Writes every group of 提取全部分组 into one file; none for a kind that
    // is saved a file a group.
    GroupsWriter writeGroups;
    // A file holds a group a sheet, named by SheetNamesFor.
    bool sheetPerGroup;
    // The completion message names the group rather than the file.
    bool namedByGroup;
};

// Every kind of file, in the menu's order.
std::span<const SaveFormatRow> SaveFormats();
// The row of `format`.
const SaveFormatRow &FormatRow(SaveFormat format);

// ".xls", ".xlsx", ".vcf".
QStringView FormatExtension(SaveFormat format);
// "xls", "xlsx", "vcf": the name on the command line and in the settings.
QStringView FormatKey(SaveFormat format);
// The menu item's caption, such as "Excel 工作簿 (.xlsx)".
QStringView FormatCaption(SaveFormat format);
// The format of a key; nothing for anything else.
std::optional<SaveFormat> SaveFormatFromKey(QStringView key);
// 提取全部分组 puts every group into one file of this kind.
bool WritesOneFile(SaveFormat format);

// Where a group's list goes, named once for everything that needs the name.
struct GroupFile
{
    QString safeName; // the group name made safe for a file name
    QString fileName; // safeName and the format's extension
    QString path;     // fileName in the friends folder
};

// The file of a group in `friendsFolder`, in `format`.
GroupFile GroupFileIn(const QString &friendsFolder, QStringView groupName, SaveFormat format);

} // namespace qqf
