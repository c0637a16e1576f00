#pragma once

// The friends a list holds as the workbook and the cards must show them,
// worked out from the parser's records alone, so that the checks of what the
// writers made do not lean on the writers' own code.

#include "extract/friendlistparser.h"

#include <QString>

#include <vector>

namespace fuzzing {

struct PageFriend
{
    QString name;   // what the page shows as the friend's name
    QString number; // ASCII digits, never empty
};

// Every record with a number is a friend but the last record, which is the
// page text after the last mail address. The name is the last line of the
// record's nickname (after its last CR or LF) without the spaces and TABs at
// either end: the text above it is page text or a note.
inline std::vector<PageFriend> pageFriends(const qqf::FriendList &list)
{
    std::vector<PageFriend> friends;
    const size_t count = list.records.size();
    size_t index = 0;
    for (const qqf::FriendRecord &record : list.records) {
        if (++index == count)
            break;
        if (record.number.isEmpty())
            continue;
        QStringView name = record.nickname;
        const qsizetype lineStart = std::max(name.lastIndexOf(u'\r'), name.lastIndexOf(u'\n')) + 1;
        name = name.sliced(lineStart);
        while (!name.isEmpty() && (name.front() == u' ' || name.front() == u'\t'))
            name = name.sliced(1);
        while (!name.isEmpty() && (name.back() == u' ' || name.back() == u'\t'))
            name.chop(1);
        friends.push_back({ name.toString(), record.number.toString() });
    }
    return friends;
}

} // namespace fuzzing
