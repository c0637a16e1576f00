#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

namespace qqf {

// One card as the export needs it: who it is, its addresses and the groups
// it names. Properties the export has no use for are not kept.
struct VCardContact
{
    QString uid;           // UID, as written
    QString formattedName; // FN
    QString nickname;      // the first NICKNAME
    QStringList name;      // N's parts that are not empty, in their order
    QStringList emails;    // every EMAIL, in the card's order
    QStringList categories;
    bool group = false;  // KIND:group or X-ADDRESSBOOKSERVER-KIND:group
    QStringList members; // MEMBER / X-ADDRESSBOOKSERVER-MEMBER, as written
};

struct VCardReading
{
    QList<VCardContact> cards;
    qsizetype malformed = 0; // cards that could not be read, skipped
};

// Reads the cards of a vCard 3.0 or 4.0 text (2.1's QUOTED-PRINTABLE and
// CHARSET too) as clients write them: lines folded anywhere, even inside a
// UTF-8 character, CRLF or LF, escaped "\," "\;" "\n". A card that does not
// end, or holds a line that is no property, is skipped and counted.
VCardReading ReadVCards(QByteArrayView text);

// The name a contact is filed under: FN, else NICKNAME, else N's parts joined
// by spaces; empty when it has none.
QString ContactName(const VCardContact &contact);

} // namespace qqf
