#pragma once

#include "platform/pagelist.h"

#include <QStringView>

namespace qqf {

class FriendRecords;

// The copied text of a list runs a nickname that ends in digits into the QQ
// number ("小明2008" and 87654321 are "小明200887654321"); the rows the page
// draws keep them apart. Each record whose piece ends with a drawn row's
// nickname (ending in a digit) and number takes its number from that row,
// rows of one text taken in the order drawn. Every other record, and every
// other line of the text, stays as the text gives it.
void TakeNumbersFromRows(FriendRecords &records, const QList<PageListRow> &rows,
                         QStringView mailSuffix);

} // namespace qqf
