#pragma once

#include <QStringView>

#include <memory>

class QIODevice;

namespace qqf {

class AnsiCodec;
class EventPump;

// How the writer cuts its work: text goes to the encoder in pieces of this
// many code units, and lines go out in blocks of this many bytes. Tests make
// them small to reach the seams between pieces and blocks.
struct WriteChunks
{
    qsizetype textPiece = 64 * 1024;
    qsizetype writeBlock = 1024 * 1024;
};

// Writes a text as the friend-list file holds it, given in as many parts as
// its source likes: in the ANSI code page, cut into lines at every CR (an LF
// right after a CR belongs to the line end; any other LF is part of the
// line), each line trimmed of spaces and ended by CR LF. It streams: however
// long the text or one of its lines, it holds no more than a piece of text
// and a block of bytes. Lets the window handle its events as lines go by.
class FriendListTextWriter
{
public:
    FriendListTextWriter(QIODevice &file, const AnsiCodec &codec, EventPump &events,
                         WriteChunks chunks = {});
    ~FriendListTextWriter();
    FriendListTextWriter(const FriendListTextWriter &) = delete;
    FriendListTextWriter &operator=(const FriendListTextWriter &) = delete;

    // More of the text.
    void append(QStringView text);
    // Ends the text; what follows its last line end makes a last line when it
    // is not empty. False when the device refused a write.
    bool finish();
    // Whether the device has refused a write: what is appended after that is
    // not written.
    bool failed() const;
    // Characters the code page lacked, written as '?'; all of them once
    // finish() has run.
    qsizetype replacedCharacters() const;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace qqf
