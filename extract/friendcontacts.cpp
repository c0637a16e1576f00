#include "friendcontacts.h"

#include "extract/texts.h"

namespace qqf {
namespace {

constexpr qsizetype MaxGroupLabelUnits = 200;

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QStringView lastLineTrimmed(QStringView nickname)
{
    // Scanning from the end keeps only what follows the last CR or LF: "Note\r\n Ann\t" gives
    // "Ann", and a nickname ending in a line break gives an empty name.
    for (qsizetype i = nickname.size(); i > 0; --i) {
        if (nickname[i - 1] == u'\r' || nickname[i - 1] == u'\n') {
            nickname = nickname.sliced(i);
            break;
        }
    }
    while (!nickname.isEmpty() && isBlank(nickname.front()))
        nickname = nickname.sliced(1);
    while (!nickname.isEmpty() && isBlank(nickname.back()))
        nickname.chop(1);
    return nickname;
}

} // namespace

std::vector<Friend> FriendsOf(const FriendList &list)
{
    std::vector<Friend> friends;
    // Without the empty check, the unsigned size() - 1 would wrap around to a huge count.
    const size_t count = list.records.empty() ? 0 : list.records.size() - 1;
    friends.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const FriendRecord record = list.records[i];
        if (!record.number.isEmpty())
            friends.push_back({ lastLineTrimmed(record.nickname), record.number });
    }
    return friends;
}

qsizetype FriendCountOf(const FriendList &list)
{
    // A record has a number exactly when its piece ends in an ASCII digit.
    const size_t count = list.records.empty() ? 0 : list.records.size() - 1;
    qsizetype friends = 0;
    for (size_t i = 0; i < count; ++i) {
        const QStringView piece = list.records.piece(i);
        friends += !piece.isEmpty() && piece.back() >= u'0' && piece.back() <= u'9';
    }
    return friends;
}

QString FriendAddress(const Friend &friendEntry)
{
    return friendEntry.number % texts::extract::MailSuffix;
}

QStringView GroupLabel(QStringView groupName)
{
    if (groupName.size() <= MaxGroupLabelUnits)
        return groupName;
    // A pair starting at unit 200 would be split, so the label then ends after 199 units.
    const qsizetype end = groupName[MaxGroupLabelUnits - 1].isHighSurrogate()
            ? MaxGroupLabelUnits - 1
            : MaxGroupLabelUnits;
    return groupName.first(end);
}

} // namespace qqf
