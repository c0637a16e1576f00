#pragma once

#include "extract/groupfriends.h"
#include "platform/pagelist.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

namespace qqf {

enum class ExtractionOutcome {
    Saved,        // the friend list was written
    FocusHint,    // the page text was the navigation's, not the list's
    GroupHint,    // the page shows its groups, but no group's list
    CheckboxHint, // a ticked checkbox changed the list's toolbar
    NoList,       // nothing that looks like a friend list: nothing said
    NoGroupName,  // a list without a group name: nothing written
    NoQqAddress,  // a list without a QQ number's address: nothing written
    EmptyGroup,   // a group's list without friends: nothing written
    NotSaved,     // the file could not be written
    Busy,         // an extraction was already running
    Cancelled,    // called off while the page's list was read: nothing written
};

struct ExtractionResult
{
    ExtractionOutcome outcome = ExtractionOutcome::NoList;
    QString filePath; // the file written or meant to be written
    QString message;  // the last message shown, if any
};

// Why the reading asks for the rows the page draws: to tell apart the
// nicknames and numbers of a copied list that run together, or because the
// copied text holds no list and the rows may.
enum class RowsWanted { Numbers, List };
// Gives the rows the page draws; a PageList marked cancelled calls the
// reading off.
using DrawnRows = std::function<PageList(RowsWanted)>;

// What step two finds in a page: the group, and what it would say of it.
struct ListOnPage
{
    // The group's friends, when the page shows a list, even one that is not
    // to be saved (the rows left out, the page's count and its name are here).
    std::optional<GroupFriends> group;
    // Saved: `group` is to be saved under `name`; nothing is written yet.
    // Otherwise why not, with what step two says then in `message` (empty:
    // nothing). A page's rows without a group name are NoGroupName without a
    // message: the window asks for a name.
    ExtractionOutcome outcome = ExtractionOutcome::NoList;
    QString message;
    QString name;

    bool toSave() const { return outcome == ExtractionOutcome::Saved; }
    // A page's rows without a name, which the user may name.
    bool wantsName() const
    {
        return group && !group->fromText() && outcome == ExtractionOutcome::NoGroupName;
    }
};

// Step two's reading of the page's copied text. A text that holds the list's
// toolbar is cut as a list (`earlierHeading` as the parser takes it), the
// drawn rows, where there are any, telling its numbers from the nicknames.
// Any other text has the list read from the rows the page draws; without
// `drawnRows` (a text read from a file) the text of the framed pages of about
// 2018, one friend a line, stands for them. Without a list, the text's words
// give the hint. The text is handed over: a list is cut in its own memory.
ListOnPage ReadListOnPage(QString copiedText, QStringView earlierHeading,
                          const DrawnRows &drawnRows = {});

// "分组“<name>”没有好友，未保存。", a name longer than a message can show cut
// short with "…" (a page's heading may run on for megabytes).
QString EmptyGroupMessage(const QString &groupName);

} // namespace qqf
