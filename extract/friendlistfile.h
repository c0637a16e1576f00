#pragma once

#include "extract/friendlistparser.h"
#include "extract/friendlisttext.h"
#include "extract/wholefile.h"

#include <QString>

class QIODevice;

namespace qqf {

class AnsiCodec;
class EventPump;

// Writes the records as the friend-list file: the record texts joined by the
// mail suffix and CR LF, in the ANSI code page, cut into lines at every CR,
// each line trimmed of spaces and ended by CR LF.
//
// Saved whole or not at all, as every list file is (SaveWholeFile). Lets the
// window handle its events while it works.
WriteResult WriteFriendList(const FriendList &list, const QString &filePath, const AnsiCodec &codec,
                            EventPump &events);

// The bytes that WriteFriendList puts in the file, written to `device` (open
// for writing) instead. False when the device refused a write. Where given,
// `replacedCharacters` gets the number of characters the code page lacked.
bool WriteFriendListTo(const FriendList &list, QIODevice &device, const AnsiCodec &codec,
                       EventPump &events, WriteChunks chunks = {},
                       qsizetype *replacedCharacters = nullptr);

} // namespace qqf
