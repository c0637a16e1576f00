#pragma once

#include "extract/friendcontacts.h"
#include "extract/wholefile.h"

#include <QString>

#include <vector>

namespace qqf {

class AnsiCodec;
class WriteProgress;

// The friends as the friend-list file, one line a friend: the nickname, a TAB
// and the mail address, in the ANSI code page, each line ended by CR LF;
// nothing else. Whole or not at all. The window's events are handled and the
// progress shown meanwhile.
WriteResult WriteFriendLines(const std::vector<Friend> &friends, const QString &filePath,
                             const AnsiCodec &codec, WriteProgress &progress);

} // namespace qqf
