#include "saveformat.h"

#include "safefilename.h"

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
    return u".xls";
}

QStringView FormatKey(SaveFormat format)
{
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

QString GroupFilePath(const QString &friendsFolder, const QString &groupName, SaveFormat format)
{
    return QDir(friendsFolder).filePath(SafeFileName(groupName) % FormatExtension(format));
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
