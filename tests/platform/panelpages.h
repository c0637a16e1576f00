#pragma once

// Pages with a group panel beside a group's list that both readers read: the
// group panel's reader must find the groups the list reader takes for a
// panel, and the other way round.

#include <QList>
#include <QString>
#include <QStringList>

namespace qqf::test {

struct PanelPage
{
    const char *name;
    QString body;
    // What the panel's reader finds, as "name|count|address|frame|index".
    QStringList entries;
    // What the list reader finds: its rows as "name|address", the list's
    // heading and the open group's entry.
    QStringList rows;
    QString heading;
    QString openGroup;
};

inline QList<PanelPage> panelPages()
{
    using namespace Qt::StringLiterals;
    const QString list = uR"(<div><h2>同学</h2><ul><li><span>甲</span><span>1@qq.com</span></li>
<li><span>乙</span><span>2@qq.com</span></li></ul></div>)"_s;
    return {
        { "entries drawn as links",
          uR"(<div><div>QQ好友</div><a class="grp on" href="#">同学(2)</a>
<a class="grp" href="#">同事(3)</a></div>)"_s
                  + list,
          { u"同学|2|||0"_s, u"同事|3|||1"_s },
          { u"甲|1@qq.com"_s, u"乙|2@qq.com"_s },
          u"同学"_s,
          u"同学(2)"_s },
        { "entries drawn as buttons",
          uR"(<div><div>QQ好友</div><button class="grp on">同学(2)</button>
<button class="grp">同事(3)</button></div>)"_s
                  + list,
          { u"同学|2|||0"_s, u"同事|3|||1"_s },
          { u"甲|1@qq.com"_s, u"乙|2@qq.com"_s },
          u"同学"_s,
          u"同学(2)"_s },
    };
}

} // namespace qqf::test
