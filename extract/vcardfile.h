#pragma once

#include "extract/friendcontacts.h"
#include "extract/friendlistfile.h"

#include <QString>
#include <QStringView>

#include <vector>

class QIODevice;

namespace qqf {

class WriteProgress;

// The friends as vCard 3.0 contacts (RFC 2426), one card a friend in page
// order: FN and N the nickname (the number when the nickname is empty), EMAIL
// the friend's mail address, CATEGORIES the group. UTF-8 without a byte-order
// mark, CR LF line ends, values escaped, lines longer than 75 bytes folded
// between whole characters.
bool WriteVCardsTo(const std::vector<Friend> &friends, QStringView groupName, QIODevice &device,
                   WriteProgress &progress);

// The contacts written to `filePath`, whole or not at all.
WriteResult WriteVCardFile(const std::vector<Friend> &friends, QStringView groupName,
                           const QString &filePath, WriteProgress &progress);

} // namespace qqf
