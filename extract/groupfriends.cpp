#include "groupfriends.h"

#include "extract/texts.h"
#include "platform/pagelist.h"

namespace qqf {
namespace {

// At most this many names of friends left out are listed in a message.
constexpr qsizetype NamesShown = 10;

} // namespace

namespace {

QString countAndNames(const QStringList &names, QStringView text)
{
    QString shown =
            names.first(std::min(names.size(), NamesShown)).join(texts::extract::NamesSeparator);
    if (names.size() > NamesShown)
        shown = texts::extract::NamesMore.arg(shown);
    return text.arg(QString::number(names.size()), shown);
}

} // namespace

QString LeftOutText(const QStringList &names)
{
    return countAndNames(names, texts::extract::NotQqAddress);
}

QString NotShownText(const QStringList &names)
{
    return countAndNames(names, texts::extract::AddressNotShown);
}

GroupFriends::GroupFriends(FriendList list)
    : m_name(std::exchange(list.groupName, std::nullopt)),
      m_heading(std::exchange(list.groupHeading, std::nullopt))
{
    m_list.emplace(std::move(list));
    m_friendCount = FriendCountOf(*m_list);
}

GroupFriends::GroupFriends(const PageList &page)
    : m_name(GroupNameOfPage(page)), m_title(page.title), m_statedCount(page.statedCount),
      m_complete(page.complete)
{
    RowFriends found = FriendsOfRows(page.rows, texts::extract::MailSuffix);
    m_rows = std::move(found.friends);
    m_withoutQqAddress = std::move(found.withoutQqAddress);
    m_addressNotShown = std::move(found.addressNotShown);
    m_friendCount = qsizetype(m_rows.size());
}

std::vector<Friend> GroupFriends::friends() const
{
    return m_list ? FriendsOf(*m_list) : FriendViews(m_rows);
}

WriteResult GroupFriends::save(SaveFormat format, QStringView groupName, const QString &filePath,
                               const AnsiCodec &codec, WriteProgress &progress) const
{
    return FormatRow(format).writeGroup(*this, groupName, filePath, codec, progress);
}

} // namespace qqf
