#pragma once

#include "extract/friendlistparser.h"

#include <QString>

class QIODevice;

namespace qqf {

class AnsiCodec;
class EventPump;

struct WriteResult
{
    bool saved = false;
    // Why the file was not saved, in the user's language, when it was not.
    QString reason;
    // Characters the ANSI code page could not hold, written as '?'.
    qsizetype replacedCharacters = 0;
};

// Writes the records as the friend-list file: the record texts joined by the
// mail suffix and CR LF, in the ANSI code page, cut into lines at every CR,
// each line trimmed of spaces and ended by CR LF.
//
// The file is replaced as a whole or not at all: the lines go to a temporary
// file in the same folder, which takes the file's place only once every line
// is written. Lets the window handle its events while it works.
WriteResult WriteFriendList(const FriendList &list, const QString &filePath, const AnsiCodec &codec,
                            EventPump &events);

// How the passes cut their work: text goes to the encoder in pieces of this
// many code units, and lines go out in blocks of this many bytes. Tests make
// them small to reach the seams between pieces and blocks.
struct WriteChunks
{
    qsizetype textPiece = 64 * 1024;
    qsizetype writeBlock = 1024 * 1024;
};

// The bytes that WriteFriendList puts in the file, written to `device` (open
// for writing) instead. False when the device refused a write. Where given,
// `replacedCharacters` gets the number of characters the code page lacked.
bool WriteFriendListTo(const FriendList &list, QIODevice &device, const AnsiCodec &codec,
                       EventPump &events, WriteChunks chunks = {},
                       qsizetype *replacedCharacters = nullptr);

} // namespace qqf
