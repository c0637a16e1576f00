#pragma once

#include "fuzz/pagefriends.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <vector>

namespace fuzzing {

// What is wrong with `file` as vCard 3.0 contacts (RFC 2425, RFC 2426) for
// `friends` of the group `groupName`; empty when nothing is. Parsed by the
// format's rules, not by the writer's: UTF-8 lines ended by CR LF, none longer
// than 75 octets, folded between whole characters, no control character but
// TAB; text values escaped (backslash, comma, semicolon, line break) and
// nothing else after a backslash; one card a friend in page order, whose FN
// and N are the friend's name as a card holds it (the number when nothing of
// the name is left), whose EMAIL is the friend's address and whose
// CATEGORIES is the group's name, at most its first 200 code units.
QString vcardProblem(const QByteArray &file, const std::vector<PageFriend> &friends,
                     QStringView groupName);

} // namespace fuzzing
