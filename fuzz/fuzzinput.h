#pragma once

// What both fuzz targets share: how an input becomes a page text, and the
// friend-list file written the simple way, to compare the real writer with.

#include "extract/friendlistparser.h"
#include "extract/pagetextfile.h"
#include "extract/texts.h"
#include "platform/ansicodec.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace fuzzing {

using namespace Qt::Literals::StringLiterals;

[[noreturn]] inline void fail(const char *what, const QString &detail = {})
{
    std::fprintf(stderr, "fuzz target: %s %s\n", what, detail.toUtf8().constData());
    std::abort();
}

inline void check(bool condition, const char *what, const QString &detail = {})
{
    if (!condition)
        fail(what, detail);
}

// The first byte chooses how the rest is read: bit 0 as raw UTF-16LE code
// units (lone surrogates included) instead of the tool's own decoding; bit 1
// puts a list header with a group name in front, so that most inputs reach
// the file passes; bits 2 and 3 together repeat the text to just more than
// 64 Ki code units, so that the file passes cut it into pieces at varying
// places (a quarter of the inputs: the long ones are slow), unless `repeat` is
// false. Nothing when the input does not decode.
inline std::optional<QString> pageTextFromInput(const uint8_t *data, size_t size,
                                                bool repeat = true)
{
    if (size == 0)
        return std::nullopt;
    const uint8_t mode = data[0];
    const QByteArrayView bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    QString pageText;
    if (mode & 1) {
        pageText = QString(reinterpret_cast<const QChar *>(bytes.data()), bytes.size() / 2);
    } else {
        std::optional<QString> decoded = qqf::DecodePageText(bytes);
        if (!decoded)
            return std::nullopt;
        pageText = std::move(*decoded);
    }
    if (repeat && (mode & 12) == 12 && !pageText.isEmpty()) {
        const QString unit = pageText;
        while (pageText.size() < 66000)
            pageText += unit;
    }
    if (mode & 2)
        pageText.prepend(u"工具新建组通讯录QQ网友(1)组姓名↓邮箱↓"_s);
    return pageText;
}

// The friend-list file written the simple way: the whole file text at once,
// cut at every CR (an LF right after it belongs to the line end), each line
// trimmed of spaces and ended by CR LF.
inline QByteArray plainFileBytes(const qqf::FriendList &list)
{
    QString fileText;
    for (size_t i = 0; i < list.records.size(); ++i) {
        if (i > 0)
            fileText += qqf::texts::extract::MailSuffix.toString() + u"\r\n"_s;
        fileText += list.records[i].recordText();
    }
    const QByteArray bytes = qqf::SystemAnsiCodec().encode(fileText);

    QByteArray out;
    QByteArray line;
    auto endLine = [&] {
        qsizetype begin = 0;
        qsizetype end = line.size();
        while (begin < end && line[begin] == ' ')
            ++begin;
        while (end > begin && line[end - 1] == ' ')
            --end;
        out += line.mid(begin, end - begin) + "\r\n";
        line.clear();
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            endLine();
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            line += bytes[i];
        }
    }
    if (!line.isEmpty())
        endLine();
    return out;
}

// The pieces with the mail suffix between them are the list text again, and
// every number is ASCII digits.
inline void checkRecords(const qqf::FriendList &list)
{
    QString rebuilt;
    for (size_t i = 0; i < list.records.size(); ++i) {
        if (i > 0)
            rebuilt += qqf::texts::extract::MailSuffix;
        const qqf::FriendRecord &record = list.records[i];
        for (QChar c : record.number)
            check(c >= u'0' && c <= u'9', "number holds a non-digit", record.number.toString());
        rebuilt += record.nickname;
        // A TAB that ended the nickname (a table's cell boundary) is the one
        // character that may stand between nickname and number.
        if (record.nickname.data() + record.nickname.size() != record.number.data()) {
            check(record.number.data() == record.nickname.data() + record.nickname.size() + 1
                          && record.nickname.data()[record.nickname.size()] == u'\t',
                  "nickname and number apart", record.nickname.toString());
            rebuilt += u'\t';
        }
        rebuilt += record.number;
    }
    check(rebuilt == list.listText, "records do not rebuild the list text");
}

} // namespace fuzzing
