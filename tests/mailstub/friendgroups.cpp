#include "friendgroups.h"

using namespace Qt::StringLiterals;

namespace qqf::test {

StubFriend bigGroupFriend(int index)
{
    return { u"网友%1号"_s.arg(index + 1), QString::number(200000000 + 37 * index) };
}

QList<StubGroup> defaultFriendGroups()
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
    return { mine, work, big, blocked };
}

} // namespace qqf::test
