#pragma once

#include "extract/allgroupscommand.h"
#include "extract/saveformat.h"
#include "platform/carddav.h"
#include "platform/pagelist.h"

#include <QList>
#include <QString>
#include <QUrl>

namespace qqf {

class AnsiCodec;
class EventPump;

// The contacts of a group, as rows of a name and addresses.
struct ContactGroup
{
    QString name;
    QList<PageListRow> rows;
};

struct ContactGroups
{
    QList<ContactGroup> groups; // in the order first met; "未分组" last
    qsizetype malformed = 0;    // cards skipped
};

// The groups of the address books' contacts: each category, each group card
// (KIND:group, X-ADDRESSBOOKSERVER-KIND:group, its members by UID or by mail
// address) and each address book after the first is a group; the first
// book's contacts in none go into "未分组". A contact is named by FN, else
// NICKNAME, else N. Groups of the same name are one group. Each card's text
// is let go once it is read.
ContactGroups GroupContacts(QList<CardDavAddressBook> books);

struct CardDavExportResult
{
    enum class Outcome { Saved, NothingSaved, Failed, Cancelled };
    Outcome outcome = Outcome::Failed;
    CardDavReading::Failure failure = CardDavReading::Failure::None;
    AllGroupsResult groups;
    QString message; // the summary, or why nothing was exported
};

// Reads the account's address books from `source` and writes their groups
// as 提取全部分组 writes a panel's: a file a group in the text format, one
// 全部分组.xlsx or .vcf otherwise, through the same save routine and with the
// same summary. Nothing is written when the reading fails or is called off.
// `events` are let through while the files are written (none without a window).
CardDavExportResult ExportContacts(CardDavSource &source, const CardDavAccount &account,
                                   CardDavWatcher &watcher, const QString &friendsFolder,
                                   SaveFormat format, const AnsiCodec &codec, EventPump *events);

// The server's address as typed: "dav.qq.com" is https://dav.qq.com; an
// empty one is the default server.
QUrl CardDavServerUrl(const QString &typed);

// What the user is told when the reading failed.
QString CardDavFailureText(const CardDavReading &reading,
                           std::chrono::milliseconds stall = CardDavLimits {}.stall);

} // namespace qqf
