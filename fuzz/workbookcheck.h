#pragma once

#include "fuzz/pagefriends.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace fuzzing {

// What is wrong with the workbook at `path` as Excel would open it, written
// for `friends` of the group `groupName`; empty when nothing is. Read with
// minizip and QXmlStreamReader and checked against Excel's rules, not against
// what the writer meant to write: every member of the ZIP is well-formed XML;
// one worksheet, named by Excel's rules for sheet names (and named as the
// group where the group's name already keeps them), referred to in the
// filter's defined name as Excel's formulas need; a header row and one row a
// friend, every cell text, reading back as the name, number and address as
// far as XML and a cell can hold them.
QString workbookProblem(const QString &path, const std::vector<PageFriend> &friends,
                        QStringView groupName);

// Why `name` can't name an Excel worksheet; empty when it can.
QString sheetNameProblem(QStringView name);

// The checks of workbookProblem that need no workbook, for the texts a writer
// hands to one. What is wrong with `written`, the text given for the `cell`
// (name, number, address) of `text`: it must be XML text that Excel reads
// back, its escapes undone, as `text` reads in a cell.
QString cellTextProblem(QStringView cell, QStringView written, QStringView text);
// What is wrong with `sheetName`, given to the worksheet of the group
// `groupName`, and with `inFormula`, the name as the filter's range refers to it.
QString groupSheetProblem(QStringView sheetName, QStringView inFormula, QStringView groupName);

} // namespace fuzzing
