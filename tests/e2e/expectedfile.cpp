#include "expectedfile.h"

#include <QHash>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace qqf::test {

namespace {

// Bytes as iconv -t GB18030 gives them: GBK's two bytes for the Chinese
// characters, a four-byte sequence for the emoji that GBK lacks.
const QHash<char32_t, QByteArray> &gb18030Table()
{
    static const QHash<char32_t, QByteArray> table {
        { U'张', QByteArrayLiteral("\xd5\xc5") },
        { U'三', QByteArrayLiteral("\xc8\xfd") },
        { U'李', QByteArrayLiteral("\xc0\xee") },
        { U'小', QByteArrayLiteral("\xd0\xa1") },
        { U'龙', QByteArrayLiteral("\xc1\xfa") },
        { U'明', QByteArrayLiteral("\xc3\xf7") },
        { U'🐱', QByteArrayLiteral("\x94\x39\xce\x33") },
        { U'喵', QByteArrayLiteral("\xdf\xf7") },
        { U'星', QByteArrayLiteral("\xd0\xc7") },
        { U'人', QByteArrayLiteral("\xc8\xcb") },
        { U'王', QByteArrayLiteral("\xcd\xf5") },
        { U'经', QByteArrayLiteral("\xbe\xad") },
        { U'理', QByteArrayLiteral("\xc0\xed") },
        { U'赵', QByteArrayLiteral("\xd5\xd4") },
        { U'会', QByteArrayLiteral("\xbb\xe1") },
        { U'计', QByteArrayLiteral("\xbc\xc6") },
        { U'网', QByteArrayLiteral("\xcd\xf8") },
        { U'友', QByteArrayLiteral("\xd3\xd1") },
        { U'号', QByteArrayLiteral("\xba\xc5") },
        { U'老', QByteArrayLiteral("\xc0\xcf") },
        { U'好', QByteArrayLiteral("\xba\xc3") },
        { U'阿', QByteArrayLiteral("\xb0\xa2") },
        { U'强', QByteArrayLiteral("\xc7\xbf") },
        { U'熊', QByteArrayLiteral("\xd0\xdc") },
        { U'猫', QByteArrayLiteral("\xc3\xa8") },
        { U'狗', QByteArrayLiteral("\xb9\xb7") },
        { U'哥', QByteArrayLiteral("\xb8\xe7") },
        { U'四', QByteArrayLiteral("\xcb\xc4") },
        { U'🐼', QByteArrayLiteral("\x94\x39\xcf\x34") },
        { U'😀', QByteArrayLiteral("\x94\x39\xfc\x36") },
    };
    return table;
}

} // namespace

QString expectedFriendLine(const StubFriend &f)
{
    QString line = f.nickname + u'\t' + f.qqNumber + u"@qq.com"_s;
    while (line.startsWith(u' '))
        line.remove(0, 1);
    while (line.endsWith(u' '))
        line.chop(1);
    return line;
}

std::optional<QByteArray> expectedFriendListFile(const StubGroup &group)
{
    // Without friends nothing is left once the header words are gone: no
    // pieces, no lines, an empty file.
    if (group.friends.isEmpty())
        return QByteArray();
    QStringList friendLines;
    for (const StubFriend &f : group.friends)
        friendLines.append(expectedFriendLine(f));
    // For lines A and B the text is CR LF, A, CR LF twice, B, CR LF, TAB, CR LF.
    const QStringList lines { QString(), friendLines.join(u"\r\n\r\n"_s), u"\t"_s };
    return gb18030(lines.join(u"\r\n"_s) + u"\r\n"_s);
}

std::optional<QByteArray> expectedRowsFile(const StubGroup &group, Generation generation)
{
    QString text;
    for (const StubFriend &f : group.friends) {
        if (!hasQqAddress(f))
            continue;
        QString name = f.nickname;
        if (generation == Generation::Framed2018 && !f.qqNickname.isEmpty()
            && f.qqNickname != f.nickname)
            name += u'(' + f.qqNickname + u')';
        // Trimming covers the whole name, so a space between nickname and "(" stays.
        text += name.trimmed() + u'\t' + f.qqNumber + u"@qq.com\r\n"_s;
    }
    return gb18030(text);
}

bool hasQqAddress(const StubFriend &f)
{
    // An empty address stands for the number's own.
    return f.address.isEmpty() || f.address == f.qqNumber + u"@qq.com"_s;
}

QStringList friendsWithoutQqAddress(const StubGroup &group)
{
    QStringList names;
    for (const StubFriend &f : group.friends) {
        if (!hasQqAddress(f))
            names.append(f.nickname);
    }
    return names;
}

std::optional<QByteArray> gb18030(const QString &text)
{
    QByteArray bytes;
    // Enough for this table: two bytes per UTF-16 unit, and an emoji's two units make four.
    bytes.reserve(text.size() * 2);
    const QList<uint> codePoints = text.toUcs4();
    for (const uint c : codePoints) {
        if (c < 0x80) {
            bytes.append(char(c));
            continue;
        }
        const auto found = gb18030Table().constFind(char32_t(c));
        // One unknown character voids the whole result, so no partial file is compared.
        if (found == gb18030Table().cend())
            return std::nullopt;
        bytes.append(*found);
    }
    return bytes;
}

} // namespace qqf::test
