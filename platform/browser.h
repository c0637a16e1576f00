#pragma once

#include "platform/grouppanel.h"
#include "platform/pagelist.h"

#include <QString>

#include <chrono>
#include <functional>

namespace qqf {

// The document commands the program runs on the focused frame's document.
enum class BrowserCommand { SelectAll, Copy, Unselect };

// What the program asks of the hosted web browser: the operations below and the
// notifications of BrowserEvents, nothing else.
class Browser
{
public:
    virtual ~Browser() = default;

    // Loads the address as the top-level document.
    virtual void navigate(const QString &address) = 0;
    // Cancels a pending navigation or download.
    virtual void stop() = 0;
    // Address of the document now shown; empty before anything was loaded.
    virtual QString locationUrl() const = 0;
    // Runs a document command on the focused frame's document. Results are
    // ignored.
    virtual void execCommand(BrowserCommand command) = 0;
    // True: the browser shows none of its own dialog boxes.
    virtual void setSilent(bool silent) = 0;
    // Reads the list that the shown documents draw: the frame the user worked
    // in first, then the other frames of the page's site, then the top-level
    // document. A list that draws only the rows in view is scrolled through
    // meanwhile, and `progress` (0 to 100) is told how far; the window goes on
    // handling its events. No rows when no document draws a list. `stop` is
    // asked every little while and calls the reading off when it says so.
    virtual PageList readList(const std::function<void(int percent)> &progress,
                              const std::function<bool()> &stop = {}) = 0;
    // The rows of that list drawn now whose name ends in a digit (0-9) and
    // that show an address, in the order drawn, read at once: no scrolling,
    // no pointing at rows, no waiting for more. They are what tells a copied
    // list's nicknames that end in digits from their numbers. A browser
    // without a quicker way gives the whole reading, which holds them.
    virtual PageList readDigitNamedRows()
    {
        return readList([](int) {});
    }
    // The QQ-friend groups of an address book's group panel: the entries
    // under its heading "QQ好友" or "QQ网友" whose text is a name and a count,
    // in the order drawn. The frame the user worked in is looked at first,
    // then the other frames of the page's site, then the top-level document.
    // Empty when no document shows such a panel.
    virtual QList<GroupPanelEntry> readGroupPanel() = 0;
    // Opens a group of the panel as a click on its entry does, and waits up
    // to `timeout` until its list has loaded, the window handling its events
    // meanwhile; `stop` is asked every little while and ends the wait when
    // it says so. A loaded group's frame is then the frame worked in, with
    // the page's focus: the document commands and readList act on it.
    virtual GroupOpening openGroup(const GroupPanelEntry &entry, std::chrono::milliseconds timeout,
                                   const std::function<bool()> &stop) = 0;
    // Forgets the session: deletes the cookies and the stored data of the
    // pages, so that the service asks for a login again.
    virtual void deleteSessionData() = 0;
};

// Notifications of the browser. A frame's document completes before the
// document that holds the frame.
class BrowserEvents
{
public:
    virtual ~BrowserEvents() = default;
    // `topLevel` is true for the browser's own document, false for a frame's.
    // `address` is null when the document had no address at all.
    virtual void documentComplete(bool topLevel, const QString &address) = 0;
    // The top-level document's address changed without a load: a page drawn
    // by its own scripts moved to another of its views (its fragment, or a
    // history entry it wrote itself). The page chose that address, so it
    // tells nothing of where the document came from.
    virtual void addressChanged(const QString &address) { Q_UNUSED(address) }
    virtual void downloadBegin() = 0;
    virtual void downloadComplete() = 0;
};

} // namespace qqf
