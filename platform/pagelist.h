#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace qqf {

// One row of a list as the page draws it.
struct PageListRow
{
    QString name;          // the row's name text, as drawn; may be empty
    QStringList addresses; // the mail addresses the row shows, first first; empty
                           // when the row showed none, not even on hover
};

// What the browser reads of a list from the page's structure: the rows and the
// words the page shows around them. Plain data: what is a friend, a group or a
// file is for the reader's caller to decide.
struct PageList
{
    QList<PageListRow> rows; // in the order drawn; empty when no list was found
    QString heading;         // the list's heading; empty when it has none
    QString openGroup;       // the open entry of a group panel, "我的好友(3)"
    QString title;           // the title of the document the list is in
    bool groupPanel = false; // a panel of group entries, "全部(0)", was seen
    bool complete = true;    // false when the reading stopped at its bounds
    bool cancelled = false;  // the reading was called off
    // How many friends the page states the open group has ("我的好友(137)",
    // "共53人"); -1 when it states none.
    int statedCount = -1;
};

} // namespace qqf
