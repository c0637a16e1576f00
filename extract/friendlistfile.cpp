/*
 * Feeds the records piece by piece to a FriendListTextWriter, so the joined text is never built
 * here as one string. The same routine serves a file and any other open device.
 */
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
    const auto &records = list.records;
    for (size_t i = 0; i < records.size() && !text.failed(); ++i) {
        // The separator goes before every record but the first, so the last record gets no mail
        // suffix: two records give nickname, TAB, number, suffix, CR LF, nickname, TAB, number.
        if (i > 0) {
            text.append(texts::extract::MailSuffix);
            text.append(QStringView(LineEnd, 2));
        }
        const FriendRecord record = records[i];
        text.append(record.nickname);
        text.append(QStringView(&Tab, 1));
        text.append(record.number);
    }
    const bool written = text.finish();
    // Read after finish() and set on failure too; WriteFriendList passes the count on only once
    // the file is saved.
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
