#pragma once

#include "platform/browser.h"
#include "tests/support/memoryclipboard.h"

#include <utility>

namespace qqf::test {

// A document whose text is given; "copy" puts all of it on the clipboard. It
// draws the rows given to setDrawnRows(), none unless set.
class StaticPageBrowser final : public Browser
{
public:
    StaticPageBrowser(MemoryClipboard &clipboard, QString pageText)
        : m_clipboard(clipboard), m_pageText(std::move(pageText))
    {
    }
    void navigate(const QString &address) override { m_address = address; }
    void stop() override { }
    QString locationUrl() const override { return m_address; }
    void execCommand(BrowserCommand command) override
    {
        if (command == BrowserCommand::Copy)
            m_clipboard.setText(std::exchange(m_pageText, {}));
    }
    void setSilent(bool) override { }
    PageList readList(const std::function<void(int)> &, const std::function<bool()> &) override
    {
        return m_rows;
    }
    void setDrawnRows(PageList rows) { m_rows = std::move(rows); }
    void deleteSessionData() override { }
    QList<GroupPanelEntry> readGroupPanel() override { return {}; }
    GroupOpening openGroup(const GroupPanelEntry &, std::chrono::milliseconds,
                           const std::function<bool()> &) override
    {
        return GroupOpening::Gone;
    }

private:
    MemoryClipboard &m_clipboard;
    QString m_pageText;
    QString m_address;
    PageList m_rows;
};

} // namespace qqf::test
