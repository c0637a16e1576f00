#include "carddavexport.h"

#include "extract/carddavtexts.h"
#include "extract/groupfriends.h"
#include "extract/vcardreader.h"
#include "extract/workbooktext.h"
#include "extract/writeprogress.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <map>

namespace qqf {
namespace {

using namespace Qt::Literals::StringLiterals;

// A group's name on one line, trimmed, as the page's names are taken.
QString cleanName(QString name)
{
    for (QChar &c : name) {
        if (c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
    }
    return name.simplified();
}

QString uidKey(QString member)
{
    member = member.trimmed();
    if (member.startsWith(u"urn:uuid:"_s, Qt::CaseInsensitive))
        member = member.sliced(9);
    return member.toLower();
}

struct Contact
{
    VCardContact card;
    qsizetype book = 0;
};

class Groups
{
public:
    // The group of `name`, made when it is new.
    qsizetype group(const QString &name)
    {
        const QString clean = cleanName(name);
        if (clean.isEmpty())
            return -1;
        const auto found = m_index.constFind(clean);
        if (found != m_index.cend())
            return *found;
        m_names.append(clean);
        m_members.append(QList<qsizetype>());
        m_seen.append(QSet<qsizetype>());
        return m_index[clean] = m_names.size() - 1;
    }
    void add(qsizetype group, qsizetype contact)
    {
        if (group < 0 || m_seen[group].contains(contact))
            return;
        m_seen[group].insert(contact);
        m_members[group].append(contact);
        m_grouped.insert(contact);
    }
    bool grouped(qsizetype contact) const { return m_grouped.contains(contact); }
    qsizetype size() const { return m_names.size(); }
    const QString &name(qsizetype group) const { return m_names[group]; }
    const QList<qsizetype> &members(qsizetype group) const { return m_members[group]; }

private:
    QHash<QString, qsizetype> m_index;
    QStringList m_names;
    QList<QList<qsizetype>> m_members;
    QList<QSet<qsizetype>> m_seen;
    QSet<qsizetype> m_grouped;
};

} // namespace

ContactGroups GroupContacts(QList<CardDavAddressBook> books)
{
    ContactGroups result;
    QList<Contact> contacts;
    for (qsizetype b = 0; b < books.size(); ++b) {
        for (QByteArray &text : books[b].cards) {
            VCardReading read = ReadVCards(std::exchange(text, QByteArray()));
            result.malformed += read.malformed;
            if (read.cards.isEmpty() && read.malformed == 0)
                ++result.malformed;
            for (VCardContact &card : read.cards)
                contacts.append({ std::move(card), b });
        }
    }

    QHash<QString, qsizetype> byUid;
    QHash<QString, qsizetype> byAddress;
    for (qsizetype i = 0; i < contacts.size(); ++i) {
        const VCardContact &card = contacts[i].card;
        if (card.group)
            continue;
        if (!card.uid.isEmpty())
            byUid.insert(uidKey(card.uid), i);
        for (const QString &email : card.emails)
            byAddress.insert(email.toLower(), i);
    }

    Groups groups;
    for (qsizetype i = 0; i < contacts.size(); ++i) {
        const Contact &contact = contacts[i];
        if (contact.card.group) {
            const qsizetype group = groups.group(ContactName(contact.card));
            if (group < 0)
                continue;
            for (const QString &member : contact.card.members) {
                const auto uid = byUid.constFind(uidKey(member));
                if (uid != byUid.cend()) {
                    groups.add(group, *uid);
                } else if (member.startsWith(u"mailto:"_s, Qt::CaseInsensitive)) {
                    const auto address = byAddress.constFind(member.sliced(7).trimmed().toLower());
                    if (address != byAddress.cend())
                        groups.add(group, *address);
                }
            }
            continue;
        }
        for (const QString &category : contact.card.categories)
            groups.add(groups.group(category), i);
        if (contact.book > 0)
            groups.add(groups.group(books[contact.book].displayName), i);
    }

    QList<qsizetype> ungrouped;
    for (qsizetype i = 0; i < contacts.size(); ++i) {
        if (!contacts[i].card.group && !groups.grouped(i))
            ungrouped.append(i);
    }
    const auto rowOf = [&contacts](qsizetype i) {
        return PageListRow { ContactName(contacts[i].card), contacts[i].card.emails };
    };
    for (qsizetype g = 0; g < groups.size(); ++g) {
        if (groups.name(g) == texts::carddav::Ungrouped)
            continue;
        ContactGroup group { groups.name(g), {} };
        for (qsizetype i : groups.members(g))
            group.rows.append(rowOf(i));
        result.groups.append(std::move(group));
    }
    // A category named "未分组" joins the contacts in none.
    ContactGroup none { texts::carddav::Ungrouped.toString(), {} };
    if (const qsizetype named = groups.group(texts::carddav::Ungrouped.toString());
        named >= 0 && !groups.members(named).isEmpty()) {
        for (qsizetype i : groups.members(named))
            none.rows.append(rowOf(i));
    }
    for (qsizetype i : ungrouped)
        none.rows.append(rowOf(i));
    if (!none.rows.isEmpty())
        result.groups.append(std::move(none));
    return result;
}

QUrl CardDavServerUrl(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return QUrl(texts::carddav::DefaultServer.toString());
    return QUrl(text.contains(u"://"_s) ? text : u"https://"_s + text, QUrl::StrictMode);
}

QString CardDavFailureText(const CardDavReading &reading, std::chrono::milliseconds stall)
{
    namespace t = texts::carddav;
    using F = CardDavReading::Failure;
    switch (reading.failure) {
    case F::None:
        return {};
    case F::Cancelled:
        return t::Cancelled.toString();
    case F::BadLogin:
        return t::BadLogin.toString();
    case F::NotCardDav:
        return t::NotCardDav.toString();
    case F::TimedOut:
        return t::TimedOut.arg(reading.detail.isEmpty() ? QString::number(
                                       std::chrono::ceil<std::chrono::seconds>(stall).count())
                                                        : reading.detail);
    case F::Refused:
        return t::Refused.toString();
    case F::HostNotFound:
        return t::HostNotFound.toString();
    case F::Certificate:
        return t::Certificate.arg(reading.detail);
    case F::Unencrypted:
        return t::Unencrypted.toString();
    case F::OtherHost:
        return t::OtherHost.arg(reading.detail);
    case F::TooLarge:
        return t::TooLarge.toString();
    case F::TooManyCards:
        return t::TooManyCards.toString();
    case F::Network:
        return t::Network.arg(reading.detail);
    }
    return {};
}

CardDavExportResult ExportContacts(CardDavSource &source, const CardDavAccount &account,
                                   CardDavWatcher &watcher, const QString &friendsFolder,
                                   SaveFormat format, const AnsiCodec &codec, EventPump *events)
{
    CardDavExportResult result;
    CardDavReading reading = source.readAll(account, watcher);
    if (reading.failure == CardDavReading::Failure::None && watcher.cancelled())
        reading.failure = CardDavReading::Failure::Cancelled;
    result.failure = reading.failure;
    if (reading.failure != CardDavReading::Failure::None) {
        result.outcome = reading.failure == CardDavReading::Failure::Cancelled
                ? CardDavExportResult::Outcome::Cancelled
                : CardDavExportResult::Outcome::Failed;
        result.message = CardDavFailureText(reading);
        return result;
    }

    const ContactGroups contactGroups = GroupContacts(std::move(reading.books));
    const QString malformed = contactGroups.malformed > 0
            ? texts::carddav::Malformed.arg(QString::number(contactGroups.malformed))
            : QString();
    if (contactGroups.groups.isEmpty()) {
        result.outcome = CardDavExportResult::Outcome::NothingSaved;
        result.message = texts::carddav::NoContacts % malformed;
        return result;
    }

    GroupFiles files;
    files.setFriendsFolder(friendsFolder);
    files.setSaveFormat(format);
    files.restart();
    const bool oneFile = WritesOneFile(format);
    WriteProgress progress(events);

    AllGroupsResult &walk = result.groups;
    std::vector<GroupFriends> kept;
    QList<qsizetype> keptReports;
    for (const ContactGroup &contactGroup : contactGroups.groups) {
        GroupReport report;
        report.panelName = contactGroup.name;
        report.panelCount = int(contactGroup.rows.size());
        report.name = contactGroup.name;
        PageList page;
        page.rows = contactGroup.rows;
        page.heading = contactGroup.name;
        GroupFriends group(page);
        report.friends = group.friendCount();
        report.rows = group.rowCount();
        // A card without any address has no QQ address either: nothing was
        // left undrawn, as a row of a page can be.
        report.withoutQqAddress = group.withoutQqAddress() + group.addressNotShown();
        if (report.friends == 0) {
            report.outcome = report.rows > 0 ? GroupOutcome::NoQqAddress : GroupOutcome::Empty;
        } else if (oneFile) {
            report.outcome = GroupOutcome::Saved;
            keptReports.append(walk.groups.size());
            kept.push_back(std::move(group));
        } else {
            const GroupFile file = files.distinctFile(report.name);
            report.fileName = file.fileName;
            const WriteResult written = group.save(format, report.name, file.path, codec, progress);
            report.outcome = written.saved ? GroupOutcome::Saved : GroupOutcome::NotSaved;
            report.reason = written.reason;
        }
        walk.groups.append(report);
    }

    if (!kept.empty()) {
        WriteProgress oneFileProgress(events);
        files.saveInOneFile(kept, keptReports, walk.groups, files.oneFileName(true),
                            oneFileProgress);
    }

    const bool saved =
            std::any_of(walk.groups.cbegin(), walk.groups.cend(),
                        [](const GroupReport &g) { return g.outcome == GroupOutcome::Saved; });
    result.outcome = saved ? CardDavExportResult::Outcome::Saved
                           : CardDavExportResult::Outcome::NothingSaved;
    walk.summary = files.summaryText(walk) + malformed;
    result.message = walk.summary;
    return result;
}

} // namespace qqf
