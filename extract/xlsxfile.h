#pragma once

#include "extract/friendcontacts.h"
#include "extract/wholefile.h"
#include "extract/workbooktext.h"

#include <QString>
#include <QStringView>

#include <vector>

class QIODevice;

namespace qqf {

class WriteProgress;

// The most friends one worksheet holds: Excel's 1,048,576 rows, less the header.
inline constexpr qsizetype MaxWorkbookFriends = 1048575;

// A sheet's name as a formula (the filter's range) refers to it. Excel's
// formulas need quotes around a name that holds other than letters, digits,
// "_" and ".", and also around one that begins with a digit or reads as a
// cell reference ("2023", "A1", "R1C1"); they take them around any name. So
// always quoted, apostrophes doubled.
QString FormulaSheetName(QStringView sheetName);

// The friends as an Excel workbook (.xlsx), through libxlsxwriter: one
// worksheet named after the group, the header row "昵称", "QQ号码", "邮箱"
// frozen above one row a friend in page order, an autofilter over the three
// columns, widths that show the longest entry, every cell a string (see
// WorkbookCellText), the group as the workbook's title. Where `device` is a
// file nothing was written to yet and the system names it (Linux: the unnamed
// file of SaveWholeFile beside the group's file), the workbook is made in it
// and read back there (WorkbookIsWhole); elsewhere it is made and read back in
// the user's temporary folder and only then written to `device` (open for
// writing). False when any of that failed:
// `reason` then says why when the fault lay elsewhere than in `device`. The
// window's events are handled and the progress shown meanwhile.
bool WriteXlsxTo(const std::vector<Friend> &friends, QStringView groupName, QIODevice &device,
                 WriteProgress &progress, QString &reason);

// The workbook saved as `filePath`, whole or not at all (SaveWholeFile). A
// group with more friends than a worksheet has rows is refused.
WriteResult WriteXlsxFile(const std::vector<Friend> &friends, QStringView groupName,
                          const QString &filePath, WriteProgress &progress);

// Several groups in one workbook: a worksheet a group, in their order, each
// as WriteXlsxTo makes its one, named by SheetNamesFor (names that Excel
// would take for one another told apart); `title` as the workbook's title.
// Refused when a group has more friends than a worksheet has rows.
bool WriteXlsxGroupsTo(const std::vector<FriendGroup> &groups, QStringView title, QIODevice &device,
                       WriteProgress &progress, QString &reason);

// That workbook saved as `filePath`, whole or not at all (SaveWholeFile).
WriteResult WriteXlsxGroupsFile(const std::vector<FriendGroup> &groups, QStringView title,
                                const QString &filePath, WriteProgress &progress);

} // namespace qqf
