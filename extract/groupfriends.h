#pragma once

#include "extract/friendcontacts.h"
#include "extract/friendlistparser.h"
#include "extract/listrowfriends.h"
#include "extract/saveformat.h"
#include "extract/wholefile.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace qqf {

class AnsiCodec;
class WriteProgress;
struct PageList;

// One group's friends as step two takes them from the browser: cut from the
// copied text of a list, or read from the rows a page draws. Whoever saves a
// group saves it through here, so that a group gives the same file however
// it was reached. Move-only: the friends point into what it holds.
class GroupFriends
{
public:
    // From a page text that holds a list; the group's heading and name, where
    // the text gives them, are taken out of `list`.
    explicit GroupFriends(FriendList list);
    // From the rows a page draws; the rows without a QQ number's address are
    // left out and named.
    explicit GroupFriends(const PageList &page);

    GroupFriends(GroupFriends &&) = default;
    GroupFriends &operator=(GroupFriends &&) = default;

    bool fromText() const { return m_list.has_value(); }
    // The list cut from a page text; nothing for a page's rows.
    const FriendList *copiedList() const { return m_list ? &*m_list : nullptr; }
    // The group's name as the page gives it: cut from the text, or the list's
    // heading or the open group of the panel. Nothing when it gives none.
    const std::optional<QString> &nameOnPage() const { return m_name; }
    // The heading the text gave (the text path only).
    const std::optional<QString> &headingOnPage() const { return m_heading; }
    // The title of the document the rows were read from.
    const QString &pageTitle() const { return m_title; }
    // The friends, pointing into this object.
    std::vector<Friend> friends() const;
    qsizetype friendCount() const { return m_friendCount; }
    // The rows the page showed: the friends, and for a page's rows also those
    // without a QQ number's address and those whose address never showed.
    qsizetype rowCount() const
    {
        return m_friendCount + m_withoutQqAddress.size() + m_addressNotShown.size();
    }
    // The rows left out, each by its name or first address.
    const QStringList &withoutQqAddress() const { return m_withoutQqAddress; }
    // The rows whose address never showed, by name.
    const QStringList &addressNotShown() const { return m_addressNotShown; }
    // False when the page's list was too long to read to its end.
    bool complete() const { return m_complete; }
    // How many friends the page states the group has; -1 when it states none.
    int statedCount() const { return m_statedCount; }
    // Fewer rows were read than the page states.
    bool fewerThanStated() const { return m_statedCount >= 0 && rowCount() < m_statedCount; }

    // Saves the friends as the group `groupName` in `format` (the text path's
    // text file keeps the text's own lines), whole or not at all.
    WriteResult save(SaveFormat format, QStringView groupName, const QString &filePath,
                     const AnsiCodec &codec, WriteProgress &progress) const;

private:
    std::optional<FriendList> m_list;
    std::vector<RowFriend> m_rows;
    std::optional<QString> m_name;
    std::optional<QString> m_heading;
    QString m_title;
    QStringList m_withoutQqAddress;
    QStringList m_addressNotShown;
    qsizetype m_friendCount = 0;
    int m_statedCount = -1;
    bool m_complete = true;
};

// "N 位好友没有QQ号码的邮箱，未提取：甲、乙…": the rows left out, the first ten
// by name.
QString LeftOutText(const QStringList &names);
// "N 位好友的邮箱没有显示出来，未提取：甲、乙…": the rows whose address never
// showed, the first ten by name.
QString NotShownText(const QStringList &names);

} // namespace qqf
