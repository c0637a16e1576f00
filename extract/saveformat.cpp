#include "saveformat.h"

#include "extract/friendcontacts.h"
#include "extract/friendlinesfile.h"
#include "extract/friendlistfile.h"
#include "extract/groupfriends.h"
#include "extract/safefilename.h"
#include "extract/texts.h"
#include "extract/vcardfile.h"
#include "extract/writeprogress.h"
#include "extract/xlsxfile.h"

#include <QDir>

namespace qqf {
namespace {

// The text file of a copied list holds the text's lines as they were cut.
WriteResult writeTextTable(const GroupFriends &group, QStringView, const QString &filePath,
                           const AnsiCodec &codec, WriteProgress &progress)
{
    if (const FriendList *list = group.copiedList())
        return WriteFriendList(*list, filePath, codec, progress.events());
    return WriteFriendLines(group.friends(), filePath, codec, progress);
}

WriteResult writeWorkbook(const GroupFriends &group, QStringView groupName, const QString &filePath,
                          const AnsiCodec &, WriteProgress &progress)
{
    return WriteXlsxFile(group.friends(), groupName, filePath, progress);
}

WriteResult writeVCards(const GroupFriends &group, QStringView groupName, const QString &filePath,
                        const AnsiCodec &, WriteProgress &progress)
{
    return WriteVCardFile(group.friends(), groupName, filePath, progress);
}

// The cards carry each group's name; the file has no title of its own.
WriteResult writeVCardGroups(const std::vector<FriendGroup> &groups, QStringView,
                             const QString &filePath, WriteProgress &progress)
{
    return WriteVCardGroupsFile(groups, filePath, progress);
}

// In the order of SaveFormat, so that a format's row is found by its value.
constexpr SaveFormatRow Rows[] = {
    { SaveFormat::Xls, u"xls", texts::extract::FriendListExtension, texts::extract::XlsCaption,
      "mnu_formatXls", writeTextTable, nullptr, false, true },
    { SaveFormat::Xlsx, u"xlsx", u".xlsx", texts::extract::XlsxCaption, "mnu_formatXlsx",
      writeWorkbook, WriteXlsxGroupsFile, true, false },
    { SaveFormat::Vcf, u"vcf", u".vcf", texts::extract::VcfCaption, "mnu_formatVcf", writeVCards,
      writeVCardGroups, false, false },
};

constexpr bool rowsInOrder()
{
    for (size_t i = 0; i < std::size(Rows); ++i) {
        if (Rows[i].format != SaveFormat(i))
            return false;
    }
    return true;
}
static_assert(rowsInOrder(), "the rows of the formats follow SaveFormat");

} // namespace

std::span<const SaveFormatRow> SaveFormats()
{
    return Rows;
}

const SaveFormatRow &FormatRow(SaveFormat format)
{
    const auto index = size_t(format);
    Q_ASSERT(index < std::size(Rows));
    return Rows[index];
}

QStringView FormatExtension(SaveFormat format)
{
    return FormatRow(format).extension;
}

QStringView FormatKey(SaveFormat format)
{
    return FormatRow(format).key;
}

QStringView FormatCaption(SaveFormat format)
{
    return FormatRow(format).caption;
}

bool WritesOneFile(SaveFormat format)
{
    return FormatRow(format).writeGroups != nullptr;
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
    for (const SaveFormatRow &row : Rows) {
        if (key == row.key)
            return row.format;
    }
    return std::nullopt;
}

} // namespace qqf
