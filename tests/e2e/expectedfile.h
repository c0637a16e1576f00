#pragma once

#include "tests/mailstub/friendgroups.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace qqf::test {

// What the friend-list file of a group must hold, worked out from the
// stand-in's data alone.
//
// The copied list text is the toolbar words, a line end, the heading line,
// then for each friend a line end and nickname + number + "@qq.com". Once the
// heading and header words are gone, every friend's piece starts with the line
// end before it, so the file reads: an empty line, the friends' lines with an
// empty line between each two, and a last line that holds only the TAB of the
// empty piece after the last "@qq.com".
//
// A friend's line: the nickname, a TAB, the number, "@qq.com"; spaces at
// either end of the line go. The copy runs nickname and number together, but
// the page draws the rows, which tell where a nickname that ends in digits
// ("小明2008") ends and the number begins.
QString expectedFriendLine(const StubFriend &f);

// The file's bytes: the lines above, each ended by CR LF, in GB18030. Nothing
// when a character is missing from the test's own table of GB18030 bytes.
std::optional<QByteArray> expectedFriendListFile(const StubGroup &group);

// What the file of a group read from the page's structure must hold: one line
// a friend, the name without spaces at either end, a TAB, the number and
// "@qq.com", each ended by CR LF, in GB18030. The name is the nickname; the
// 2018 layout adds "(QQ nickname)" where that differs. A friend whose address
// is not the QQ number's has no line.
std::optional<QByteArray> expectedRowsFile(const StubGroup &group, Generation generation);

// Whether the friend's address is the QQ number's; not when it is one of its
// own, such as an English alias.
bool hasQqAddress(const StubFriend &f);
// The friends that file leaves out, by their names.
QStringList friendsWithoutQqAddress(const StubGroup &group);

// GB18030 bytes from a table of the characters the stand-in's data uses,
// kept apart from the program's encoder so that a wrong encoding shows.
std::optional<QByteArray> gb18030(const QString &text);

} // namespace qqf::test
