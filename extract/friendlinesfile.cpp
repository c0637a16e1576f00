/*
 * Builds one line per friend, encodes it and gathers the bytes into blocks, which go to the device
 * that SaveWholeFile hands to the lambda. Progress is updated after each line.
 */
#include "friendlinesfile.h"

#include "extract/texts.h"
#include "extract/wholefile.h"
#include "extract/writeprogress.h"
#include "platform/ansicodec.h"

#include <QIODevice>

namespace qqf {
namespace {

using namespace Qt::Literals::StringLiterals;

// Lines go to the file in blocks of about this many bytes.
constexpr qsizetype WriteBlock = 256 * 1024;

} // namespace

WriteResult WriteFriendLines(const std::vector<Friend> &friends, const QString &filePath,
                             const AnsiCodec &codec, WriteProgress &progress)
{
    qsizetype replaced = 0;
    const auto total = qint64(friends.size());
    WriteResult result = SaveWholeFile(filePath, [&](QIODevice &file, QString &) {
        // One encoder serves all the lines, so its count of replaced characters covers the whole
        // file.
        const std::unique_ptr<AnsiEncoder> encoder = codec.encoder();
        QByteArray block;
        qint64 done = 0;
        for (const Friend &f : friends) {
            const QString line = f.nickname % u'\t' % f.number % texts::extract::MailSuffix
                    % u"\r\n"_s;
            block += encoder->encode(line);
            progress.update(++done, total);
            // Checked only after a whole line is added, so a block may exceed the limit by part of
            // a line.
            if (block.size() >= WriteBlock) {
                if (file.write(block) != block.size())
                    return false;
                block.clear();
            }
        }
        replaced = encoder->replacedCount();
        progress.report(total, total);
        // The rest is below the block size, or empty when there are no friends or the last line
        // just filled a block.
        return block.isEmpty() || file.write(block) == block.size();
    });
    if (result.saved)
        result.replacedCharacters = replaced;
    return result;
}

} // namespace qqf
