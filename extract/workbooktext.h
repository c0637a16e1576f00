#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace qqf {

// The most characters Excel keeps in a cell; longer text is cut there.
inline constexpr qsizetype MaxCellUnits = 32767;

// Every text that goes into a workbook is XML text, which can't hold every
// character of a page: lone surrogates and non-characters (U+FFFE, U+FFFF,
// U+FDD0 to U+FDEF and the last two of every plane) have no place in it and
// become U+FFFD; control characters need the care below.

// A text as a workbook cell holds it, ready for libxlsxwriter. Control
// characters but TAB and LF are written as Excel's escape "_xHHHH_" (NUL
// included, so nothing is cut there), and an underscore that would begin such
// an escape as "_x005F_", so that Excel reads back the text itself. Cut at
// 32,767 UTF-16 code units as Excel reads the cell, and earlier where the
// escapes would take the written text past 32,767 characters (libxlsxwriter's
// limit); never inside a surrogate pair.
QString WorkbookCellText(QStringView text);

// Whether WorkbookCellText gives `text` as it stands: it holds no control
// character but TAB and LF, no underscore, no surrogate and nothing from
// U+FDD0 on, and it is no longer than a cell. Most cells are such.
bool IsPlainCellText(QStringView text);

// A text as the workbook's properties (its title) hold it: control characters
// but TAB, LF and CR become U+FFFD as well.
QString WorkbookPropertyText(QStringView text);

// The worksheet's name for a group: Excel allows at most 31 characters and
// none of []:*?/\ (nor, here, control characters, lone surrogates,
// non-characters and the invisible marks that file names leave out), which
// become "_"; an apostrophe at either end becomes "_"
// too, an empty name is "QQ好友", and "History", which Excel keeps for itself,
// gets a "_".
QString SheetNameFor(QStringView groupName);

// The worksheets' names for groups in one workbook, in their order: each as
// SheetNameFor gives it, and a name that an earlier sheet has already (Excel
// tells names apart without regard to case) gets " (2)", " (3)" … after it,
// cut before that where the 31 characters would not hold it.
QStringList SheetNamesFor(const QStringList &groupNames);

// How many character widths a text takes in a cell: two for wide (East Asian
// and emoji) characters, one for the others.
int DisplayWidth(QStringView text);

} // namespace qqf
