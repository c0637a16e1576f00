#include "listrowfriends.h"

#include "extract/texts.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace qqf {
namespace {

// The friend's number when `address` is a QQ number's mail address.
std::optional<QString> qqNumberOf(QString address, QStringView mailSuffix)
{
    // The count must go before the brackets are tested: an address such as "<...> (2)" ends in ")"
    // until it is cut, so the "<>" would stay on.
    static const QRegularExpression count(u"\\s*[(（]\\d+[)）]$"_s);
    address = address.trimmed();
    address.remove(count);
    if (address.startsWith(u'<') && address.endsWith(u'>'))
        address = address.sliced(1, address.size() - 2);
    if (!address.endsWith(mailSuffix, Qt::CaseInsensitive))
        return std::nullopt;
    const QStringView number = QStringView(address).chopped(mailSuffix.size());
    if (number.isEmpty())
        return std::nullopt;
    // Only ASCII digits pass; QChar::isDigit would also take those of other scripts.
    for (const QChar c : number) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return number.toString();
}

QString oneLine(QString name)
{
    for (QChar &c : name) {
        if (c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
    }
    name = name.trimmed();
    if (name == texts::extract::NoNameShown)
        name.clear();
    return name;
}

} // namespace

RowFriends FriendsOfRows(const QList<PageListRow> &rows, QStringView mailSuffix)
{
    RowFriends result;
    result.friends.reserve(size_t(rows.size()));
    for (const PageListRow &row : rows) {
        std::optional<QString> number;
        for (const QString &address : row.addresses) {
            if ((number = qqNumberOf(address, mailSuffix)))
                break;
        }
        QString name = oneLine(row.name);
        if (row.addresses.isEmpty()) {
            result.addressNotShown.append(name);
        } else if (number) {
            result.friends.push_back({ std::move(name), std::move(*number) });
        } else {
            result.withoutQqAddress.append(!name.isEmpty() || row.addresses.isEmpty()
                                                   ? name
                                                   : row.addresses.first().trimmed());
        }
    }
    return result;
}

std::vector<Friend> FriendViews(const std::vector<RowFriend> &friends)
{
    std::vector<Friend> views;
    views.reserve(friends.size());
    // By reference, since views into a copy would dangle after each turn of the loop.
    for (const RowFriend &f : friends)
        views.push_back({ f.nickname, f.number });
    return views;
}

QString WithoutCount(QString name)
{
    static const QRegularExpression count(texts::extract::GroupCountPattern.toString());
    name = name.trimmed();
    name.remove(count);
    return name;
}

std::optional<QString> GroupNameOfPage(const PageList &page)
{
    QString name = WithoutCount(page.heading);
    if (name.isEmpty())
        name = WithoutCount(page.openGroup);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

} // namespace qqf
