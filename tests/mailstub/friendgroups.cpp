#include "friendgroups.h"

#include <QStringBuilder>

using namespace Qt::StringLiterals;

namespace qqf::test {

QString mailAddress(const StubFriend &f)
{
    return f.address.isEmpty() ? f.qqNumber % u"@qq.com"_s : f.address;
}

StubFriend bigGroupFriend(int index)
{
    // Index 0 gives "网友1号" with 200000000 and index 4999 gives "网友5000号" with 200184963; the step
    // of 37 keeps the numbers distinct.
    return { u"网友%1号"_s.arg(index + 1), QString::number(200000000 + 37 * index) };
}

int statedCount(const StubGroup &group)
{
    return group.statedCount < 0 ? int(group.friends.size()) : group.statedCount;
}

StubFriend listFriend(int index)
{
    const QString number = QString::number(index + 1);
    return { index % 7 == 6 ? QString(u"网友"_s % number) : QString(u"好友"_s % number % u'号'),
             QString::number(300000000 + 41 * index) };
}

StubGroup listGroup(int id, const QString &name, int size)
{
    StubGroup group { id, name, {} };
    group.friends.reserve(size);
    for (int i = 0; i < size; ++i)
        group.friends.append(listFriend(i));
    return group;
}

QList<StubGroup> laterListGroups(ContactsLayout layout)
{
    const QList<StubGroup> defaults = defaultFriendGroups(Generation::SinglePage);
    const int mine = layout == ContactsLayout::Paged ? PagedGroupSize : GrowingGroupSize;
    StubGroup classmates = listGroup(ShortGroupId, u"老同学"_s, ShortGroupDelivered);
    for (StubFriend &f : classmates.friends)
        f.qqNumber = QString::number(f.qqNumber.toLongLong() + 7);
    classmates.statedCount = ShortGroupStated;
    return { listGroup(1001, u"我的好友"_s, mine), defaults.at(1), variedGroup(), classmates };
}

StubGroup variedGroup()
{
    StubGroup group { VariedGroupId, u"各样好友"_s, {} };
    group.friends = {
        { u"老  王"_s, u"10086"_s },
        { u"Amy Chen"_s, u"20230101"_s, {}, {}, 1, u"13800138000"_s },
        { u"阿强99"_s, u"99887766"_s, {}, {}, 1, {}, false },
        { QString(), u"11223344"_s },
        { u"🐼熊猫😀"_s, u"66668888"_s },
        { u"张小三"_s, u"31313131"_s, u"三哥"_s },
        { u"李四"_s, u"41414141"_s, {}, {}, 2, u"021-12345678"_s },
        { u"Tom"_s, u"51515151"_s, {}, u"tom.lee@qq.com"_s },
        { u"<i>猫&狗</i>"_s, u"70707070"_s },
    };
    return group;
}

QList<StubGroup> defaultFriendGroups(Generation generation)
{
    StubGroup mine { 1001,
                     u"我的好友"_s,
                     {
                             { u"张三"_s, u"10001"_s },
                             { u"李小龙"_s, u"123456789"_s },
                             { u"12345678"_s, u"12345678"_s },
                             { u"小明2008"_s, u"87654321"_s },
                             { u"🐱喵星人"_s, u"2233445566"_s },
                             { u"Tom Lee"_s, u"55667788"_s },
                     } };
    StubGroup work { 1002,
                     u"同事/朋友"_s,
                     {
                             { u"王经理"_s, u"31415926"_s },
                             { u"赵会计"_s, u"27182818"_s },
                     } };
    StubGroup big { BigGroupId, u"五千好友"_s, {} };
    big.friends.reserve(BigGroupSize);
    for (int i = 0; i < BigGroupSize; ++i)
        big.friends.append(bigGroupFriend(i));
    StubGroup blocked { 1004, u"黑名单"_s, {} };
    if (generation == Generation::Original)
        return { mine, work, big, blocked };
    return { mine, work, big, blocked, variedGroup() };
}

QList<ShownRow> shownRows(const StubGroup &group, Generation generation)
{
    QList<ShownRow> rows;
    rows.reserve(group.friends.size());
    for (const StubFriend &f : group.friends) {
        switch (generation) {
        case Generation::Original:
            // An `address` alias is ignored here, unlike in the other two generations.
            rows.append({ f.nickname, f.qqNumber % u"@qq.com"_s });
            break;
        case Generation::Framed2018: {
            QString name = f.nickname;
            // The placeholder wins over the QQ nickname, which is appended only to a non-empty,
            // different name: "张小三" with "三哥" becomes "张小三(三哥)".
            if (name.isEmpty())
                name = u"(无姓名)"_s;
            else if (!f.qqNickname.isEmpty() && f.qqNickname != f.nickname)
                name += u'(' % f.qqNickname % u')';
            QString address = mailAddress(f);
            if (f.addressCount > 1)
                address += u" ("_s % QString::number(f.addressCount) % u')';
            rows.append({ name, address });
            break;
        }
        case Generation::SinglePage:
            rows.append({ f.nickname, mailAddress(f) });
            break;
        }
    }
    return rows;
}

} // namespace qqf::test
