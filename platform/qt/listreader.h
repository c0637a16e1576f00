#pragma once

#include "platform/pagelist.h"

#include <chrono>
#include <functional>

class QWebEnginePage;

namespace qqf {

// How far a reading may go: a list that draws only the rows in view is
// scrolled through until no new rows come, but not longer or further.
struct ListReadingLimits
{
    std::chrono::milliseconds timeout { 60000 };
    int maxRows = 100000;
};

// Reads the list the page's documents draw (platform/qt/listreader.js, in an
// isolated world). Lets the window handle its events while the page is
// scrolled through, and tells `progress` how far it has come.
PageList ReadPageList(QWebEnginePage *page, const std::function<void(int percent)> &progress,
                      ListReadingLimits limits = {});

} // namespace qqf
