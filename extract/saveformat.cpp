/*
 * Ties each save format to its extension, key and caption, and builds the path of a group's file.
 * The extension is the base: the key is cut from it, and a key is parsed by comparing it with
 * those same keys.
 */
#include "saveformat.h"

#include "extract/safefilename.h"
#include "extract/texts.h"

#include <QDir>

namespace qqf {

QStringView FormatExtension(SaveFormat format)
{
    switch (format) {
    case SaveFormat::Xlsx:
        return u".xlsx";
    case SaveFormat::Vcf:
        return u".vcf";
    case SaveFormat::Xls:
        break;
    }
    return texts::extract::FriendListExtension;
}

QStringView FormatKey(SaveFormat format)
{
    // Drops the leading dot, so every extension has to begin with one: ".xlsx" gives "xlsx".
    return FormatExtension(format).sliced(1);
}

QStringView FormatCaption(SaveFormat format)
{
    switch (format) {
    case SaveFormat::Xlsx:
        return u"Excel 工作簿 (.xlsx)";
    case SaveFormat::Vcf:
        return u"vCard 联系人 (.vcf)";
    case SaveFormat::Xls:
        break;
    }
    return u"文本表格 (.xls)";
}

GroupFile GroupFileIn(const QString &friendsFolder, QStringView groupName, SaveFormat format)
{
    GroupFile file;
    file.safeName = SafeFileName(groupName);
    // The name is made safe before the extension joins it: "CON" becomes "_CON", then "_CON.xls".
    file.fileName = file.safeName % FormatExtension(format);
    file.path = QDir(friendsFolder).filePath(file.fileName);
    return file;
}

std::optional<SaveFormat> SaveFormatFromKey(QStringView key)
{
    for (SaveFormat format : AllSaveFormats) {
        if (key == FormatKey(format))
            return format;
    }
    return std::nullopt;
}

} // namespace qqf
