#pragma once

#include "extract/friendcontacts.h"
#include "extract/friendlistfile.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace qqf {

class WriteProgress;

// The most friends one worksheet holds: Excel's 1,048,576 rows, less the header.
inline constexpr qsizetype MaxWorkbookFriends = 1048575;
// The most characters Excel keeps in a cell; longer text is cut there.
inline constexpr qsizetype MaxCellUnits = 32767;

// The worksheet's name for a group: Excel allows at most 31 characters and
// none of []:*?/\ (nor, here, control characters), which become "_"; an
// apostrophe at either end becomes "_" too, an empty name is "QQ好友", and
// "History", which Excel keeps for itself, gets a "_".
QString SheetNameFor(QStringView groupName);

// How many character widths a text takes in a cell: two for wide (East Asian
// and emoji) characters, one for the others.
int DisplayWidth(QStringView text);

// The friends as an Excel workbook (.xlsx), through libxlsxwriter: one
// worksheet named after the group, the header row "昵称", "QQ号码", "邮箱"
// frozen above one row a friend in page order, an autofilter over the three
// columns, widths that show the longest entry, every cell a string. Whole or
// not at all: the workbook is written beside `filePath` and takes its place
// once it is complete. The window's events are handled and the progress shown
// meanwhile.
WriteResult WriteXlsxFile(const std::vector<Friend> &friends, QStringView groupName,
                          const QString &filePath, WriteProgress &progress);

} // namespace qqf
