#include "listonpage.h"

#include "extract/extractioncommand.h"
#include "extract/texts.h"
#include "platform/browser.h"
#include "platform/clipboard.h"
#include "platform/statusbar.h"

namespace qqf {

ListOnPage ReadListOnPage(const ExtractionHost &host, std::chrono::milliseconds clipboardTimeout,
                          QStringView earlierHeading, const std::function<bool()> &stop)
{
    host.clipboard.clear();
    host.browser.execCommand(BrowserCommand::SelectAll);
    host.browser.execCommand(BrowserCommand::Copy);
    host.browser.execCommand(BrowserCommand::Unselect);
    // The browser may hand the copied text over a little later.
    host.clipboard.waitForChange(clipboardTimeout);
    QString pageText = host.clipboard.text();

    ListOnPage found;
    if (pageText.contains(texts::extract::ListToolbarMarker)) {
        found.group.emplace(ParseFriendList(std::move(pageText), earlierHeading));
        return found;
    }

    // Not the text of a list: the list may still be on the page, in another
    // frame or in markup whose text is not the list's. The bar shows how far
    // the reading has come, and goes back when it found nothing.
    const float before = host.progressBar.value();
    const PageList page = host.browser.readList(
            [&host](int percent) { host.progressBar.setValue(float(percent)); }, stop);
    if (page.cancelled) {
        host.progressBar.setValue(before);
        found.cancelled = true;
        return found;
    }
    if (!page.rows.isEmpty()) {
        found.group.emplace(page);
        return found;
    }
    if (host.progressBar.value() != before)
        host.progressBar.setValue(before);
    found.groupPanel = page.groupPanel;
    found.pageText = std::move(pageText);
    return found;
}

} // namespace qqf
