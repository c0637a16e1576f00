#pragma once

#include "extract/groupfriends.h"

#include <QString>
#include <QStringView>

#include <chrono>
#include <functional>
#include <optional>

namespace qqf {

struct ExtractionHost;

// What step two finds on the page shown.
struct ListOnPage
{
    // The group's friends, when the page shows a list.
    std::optional<GroupFriends> group;
    // Without a list: whether a panel of groups was seen, and the copied text
    // (the hints look for their words in it).
    bool groupPanel = false;
    QString pageText;
    // The reading was called off: nothing is to be said or saved.
    bool cancelled = false;
};

// Step two's reading of the page: copies the text of the frame worked in
// through the clipboard (waiting up to `clipboardTimeout` for it); a text that
// holds the list's toolbar is cut as a list (`earlierHeading` as the parser
// takes it). Any other text sends the browser to read the list from the
// page's structure, the progress bar showing how far; the bar goes back when
// that found nothing. `stop`, asked every little while, calls the reading off.
ListOnPage ReadListOnPage(const ExtractionHost &host, std::chrono::milliseconds clipboardTimeout,
                          QStringView earlierHeading, const std::function<bool()> &stop = {});

} // namespace qqf
