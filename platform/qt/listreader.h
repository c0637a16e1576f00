#pragma once

#include "platform/pagelist.h"

#include <chrono>
#include <functional>

class QWebEnginePage;

namespace qqf {

// How far a reading may go: a list that draws only the rows in view is
// scrolled through until no new rows come, but not longer or further. The
// time grows with the count the page states for the group.
struct ListReadingLimits
{
    std::chrono::milliseconds timeout { 60000 };
    int maxRows = 100000;
    // How long a batch of rows or the next page may take to come, and how
    // long a row's address may take to show on hover or selection.
    std::chrono::milliseconds batchWait { 15000 };
    std::chrono::milliseconds revealWait { 2000 };
    // How long the page may take to answer once before the reading is given
    // up on, with what was read so far.
    std::chrono::milliseconds answerWait { 10000 };
};

// Reads the list the page's documents draw (platform/qt/listreader.js, in an
// isolated world). Lets the window handle its events while the page is
// scrolled through, and tells `progress` how far it has come. `stop`, asked
// every little while, calls the reading off: what was read is given, marked
// cancelled. A page that stops answering, or the bounds, end the reading with
// the rows read so far, marked incomplete.
PageList ReadPageList(QWebEnginePage *page, const std::function<void(int percent)> &progress,
                      const std::function<bool()> &stop = {}, ListReadingLimits limits = {});

// Reads at once the rows the page's list draws now that show an address and
// whose name ends in a digit (0-9), in the order on screen, an address's first
// row only; the words around the list as ReadPageList gives them. The list is
// neither moved nor pointed at, and no more rows are waited for.
PageList ReadDigitNamedRows(QWebEnginePage *page, ListReadingLimits limits = {});

} // namespace qqf
