// The vCard reader of the CardDAV export, on arbitrary bytes and on the
// program's own cards. Bit 0 of the first byte: the rest is read as cards as
// they come from a server, and grouped as the export groups them; it must not
// crash, and what it gives must hold together (every address and member
// trimmed and non-empty, every group's contacts among the cards read).
// Otherwise the rest is a list of friends, a line each ("name TAB digits"),
// which the program's vCard writer writes and the reader must read back as
// exactly those friends: one card each, none malformed, the address, and the
// name as written wherever the writer keeps a name as it is.

#include "extract/carddavexport.h"
#include "extract/friendcontacts.h"
#include "extract/vcardfile.h"
#include "extract/vcardreader.h"
#include "extract/writeprogress.h"
#include "fuzz/fuzzinput.h"
#include "tests/support/fakeeventpump.h"

#include <QBuffer>

#include <cstdint>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using fuzzing::check;

namespace {

bool keptAsWritten(const QString &name)
{
    if (name.isEmpty() || name.size() > 200 || name != name.trimmed())
        return false;
    for (QChar c : name) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
            || c.isSurrogate() || c.category() == QChar::Other_NotAssigned
            || c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph)
            return false;
    }
    return true;
}

void readRaw(QByteArrayView input)
{
    const qqf::VCardReading read = qqf::ReadVCards(input);
    for (const qqf::VCardContact &card : read.cards) {
        (void)qqf::ContactName(card);
        for (const QString &email : card.emails)
            check(!email.isEmpty() && email == email.trimmed(), "an address untrimmed", email);
        for (const QString &member : card.members)
            check(!member.isEmpty() && member == member.trimmed(), "a member untrimmed", member);
    }
    // Two books of the same cards: the second one's are a group of their own.
    const QByteArray text = input.toByteArray();
    const qqf::ContactGroups groups = qqf::GroupContacts(
            { { u"/a/"_s, u"甲"_s, { text } }, { u"/b/"_s, u"乙"_s, { text } } });
    qsizetype contacts = 0;
    for (const qqf::VCardContact &card : read.cards)
        contacts += card.group ? 0 : 1;
    for (const qqf::ContactGroup &group : groups.groups) {
        check(!group.name.isEmpty() && group.name == group.name.trimmed(), "a group's name",
              group.name);
        check(group.rows.size() <= 2 * contacts, "more rows than contacts");
    }
    check(groups.malformed
                  == 2 * read.malformed + (read.cards.isEmpty() && !read.malformed ? 2 : 0),
          "the malformed cards miscounted");
}

void roundTrip(QByteArrayView input)
{
    const QStringList lines = QString::fromUtf8(input).split(u'\n');
    QStringList names;
    QStringList numbers;
    for (const QString &line : lines) {
        const qsizetype tab = line.lastIndexOf(u'\t');
        if (tab < 0)
            continue;
        QString number = line.sliced(tab + 1);
        if (number.isEmpty() || number.size() > 12
            || !std::all_of(number.cbegin(), number.cend(),
                            [](QChar c) { return c >= u'0' && c <= u'9'; }))
            continue;
        names.append(line.first(tab));
        numbers.append(number);
    }
    std::vector<qqf::Friend> friends;
    for (qsizetype i = 0; i < names.size(); ++i)
        friends.push_back({ names[i], numbers[i] });

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    qqf::test::FakeEventPump events;
    qqf::WriteProgress progress(events);
    check(qqf::WriteVCardsTo(friends, u"组"_s, buffer, progress), "the cards were not written");
    const qqf::VCardReading read = qqf::ReadVCards(buffer.data());
    check(read.malformed == 0, "a written card read as malformed");
    check(read.cards.size() == qsizetype(friends.size()), "not a card a friend");
    for (qsizetype i = 0; i < read.cards.size(); ++i) {
        const qqf::VCardContact &card = read.cards[i];
        check(card.emails == QStringList { numbers[i] + u"@qq.com"_s }, "the address",
              card.emails.join(u' '));
        // A name of white space and control characters alone is no name to
        // the reader.
        QString visible = names[i];
        visible.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
        check(!qqf::ContactName(card).isEmpty() || visible.trimmed().isEmpty(),
              "a card without a name", names[i]);
        if (keptAsWritten(names[i]))
            check(card.formattedName == names[i], "the name", card.formattedName);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArrayView rest(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    if (data[0] & 1)
        readRaw(rest);
    else
        roundTrip(rest);
    return 0;
}
