#pragma once

#include <QList>
#include <QString>

namespace qqf {

// One group of an address book's group panel as the page draws it: an entry
// "同学(12)" under the panel's heading. Plain data: what the browser needs to
// open the group again, and what it shows.
struct GroupPanelEntry
{
    QString name;  // the entry's text before its count, as drawn
    int count = 0; // the count the entry shows
    // How the group is opened: the address its link loads, in the frame that
    // link loads into; where the link loads no page of its own (a script, a
    // place in the same page), the entry is clicked instead.
    QString address;
    // The frame: the indices of the frames from the top-level document down,
    // "1" or "0/2"; empty for the top-level document. With an address, the
    // frame it loads into; without, the frame the panel is in.
    QString frame;
    int index = 0; // the entry's place in the panel, from 0
    // Drawn as an entry but never opened: its text holds "@" or runs past 80
    // characters, as a row of a list may ("张三 1@qq.com (2)").
    bool skipped = false;

    friend bool operator==(const GroupPanelEntry &, const GroupPanelEntry &) = default;
};

// What became of opening a group.
enum class GroupOpening {
    Loaded,   // the group's list has loaded; its frame is the one worked in
    TimedOut, // it did not load in the time given
    Stopped,  // the wait was called off
    Gone,     // the entry or its frame is no longer there
};

} // namespace qqf
