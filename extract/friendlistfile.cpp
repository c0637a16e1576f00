#include "friendlistfile.h"

#include "extract/texts.h"

#include <QIODevice>

namespace qqf {

bool WriteFriendListTo(const FriendList &list, QIODevice &device, const AnsiCodec &codec,
                       EventPump &events, WriteChunks chunks, qsizetype *replacedCharacters)
{
    // The file text: the record texts joined by the mail suffix and CR LF.
    static constexpr char16_t LineEnd[] = { u'\r', u'\n' };
    static constexpr char16_t Tab = u'\t';
    FriendListTextWriter text(device, codec, events, chunks);
    // A record's nickname and number are the start and the end of its piece,
    // with nothing between them or the TAB that ended the nickname. So the
    // text goes in as the list text's own stretches: the piece (a TAB put in
    // where it had none) and the mail suffix that follows it in the list text.
    const auto &records = list.records;
    const qsizetype suffix = texts::extract::MailSuffix.size();
    for (size_t i = 0; i < records.size() && !text.failed(); ++i) {
        if (i > 0)
            text.append(QStringView(LineEnd, 2));
        const QStringView piece = records.piece(i);
        // The records' own word on where the number begins: the rows a page
        // draws may have told it.
        const FriendRecord record = records[i];
        const qsizetype withSuffix = piece.size() + (i + 1 < records.size() ? suffix : 0);
        const qsizetype nicknameEnd = record.nickname.size();
        if (record.number.data() == piece.data() + nicknameEnd + 1) {
            text.append(QStringView(piece.data(), withSuffix));
        } else {
            text.append(piece.first(nicknameEnd));
            text.append(QStringView(&Tab, 1));
            text.append(QStringView(piece.data() + nicknameEnd, withSuffix - nicknameEnd));
        }
    }
    const bool written = text.finish();
    if (replacedCharacters)
        *replacedCharacters = text.replacedCharacters();
    return written;
}

WriteResult WriteFriendList(const FriendList &list, const QString &filePath, const AnsiCodec &codec,
                            EventPump &events)
{
    qsizetype replaced = 0;
    WriteResult result = SaveWholeFile(filePath, [&](QIODevice &file, QString &) {
        return WriteFriendListTo(list, file, codec, events, {}, &replaced);
    });
    if (result.saved)
        result.replacedCharacters = replaced;
    return result;
}

} // namespace qqf
