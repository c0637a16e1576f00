#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace qqf {

// The kinds of file a friend list can be saved as.
enum class SaveFormat {
    Xls,  // the tab-separated text file named .xls, as it has always been
    Xlsx, // an Excel workbook
    Vcf,  // vCard 3.0 contacts
};

// ".xls", ".xlsx", ".vcf".
QStringView FormatExtension(SaveFormat format);
// "xls", "xlsx", "vcf": the name on the command line and in the settings.
QStringView FormatKey(SaveFormat format);
// The menu item's caption, such as "Excel 工作簿 (.xlsx)".
QStringView FormatCaption(SaveFormat format);
// The format of a key; nothing for anything else.
std::optional<SaveFormat> SaveFormatFromKey(QStringView key);

// Where a group's list goes, named once for everything that needs the name.
struct GroupFile
{
    QString safeName; // the group name made safe for a file name
    QString fileName; // safeName and the format's extension
    QString path;     // fileName in the friends folder
};

// The file of a group in `friendsFolder`, in `format`.
GroupFile GroupFileIn(const QString &friendsFolder, QStringView groupName, SaveFormat format);

// Every format, in the menu's order.
inline constexpr SaveFormat AllSaveFormats[] = { SaveFormat::Xls, SaveFormat::Xlsx,
                                                 SaveFormat::Vcf };

} // namespace qqf
