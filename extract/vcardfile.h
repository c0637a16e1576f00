#pragma once

#include "extract/friendcontacts.h"
#include "extract/wholefile.h"

#include <QString>
#include <QStringView>

#include <vector>

class QIODevice;

namespace qqf {

class WriteProgress;

// The friends as vCard 3.0 contacts (RFC 2426), one card a friend in page
// order: FN and N the nickname without its control characters (the number
// when that leaves no name), EMAIL the friend's mail address, CATEGORIES the
// group (GroupLabel). UTF-8 without a byte-order mark, CR LF line ends, values
// escaped, lines longer than 75 bytes folded between whole characters. The
// cards stream to the device: however long a value, the writer holds no more
// than a piece of it.
bool WriteVCardsTo(const std::vector<Friend> &friends, QStringView groupName, QIODevice &device,
                   WriteProgress &progress);

// The contacts saved as `filePath`, whole or not at all (SaveWholeFile).
WriteResult WriteVCardFile(const std::vector<Friend> &friends, QStringView groupName,
                           const QString &filePath, WriteProgress &progress);

// Several groups in one file: the cards of each group in their order, as
// WriteVCardsTo writes them, each group's cards with its name as CATEGORIES.
bool WriteVCardGroupsTo(const std::vector<FriendGroup> &groups, QIODevice &device,
                        WriteProgress &progress);

// Those cards saved as `filePath`, whole or not at all (SaveWholeFile).
WriteResult WriteVCardGroupsFile(const std::vector<FriendGroup> &groups, const QString &filePath,
                                 WriteProgress &progress);

} // namespace qqf
