#pragma once

#include "platform/browser.h"
#include "tests/support/fakeclipboard.h"
#include "tests/support/testlog.h"

namespace qqf::test {

// Logs every call. With a clipboard, "copy" hands it `pageText` (when not
// null), which lands as a real browser's copy does: only while the clipboard
// is waited for. Reading the list gives `pageList`, after telling the progress
// each of `readProgress`. The group panel is `groupPanel`; opening a group
// runs `opening` (which may change the page text and list), Loaded without.
class FakeBrowser final : public Browser
{
public:
    explicit FakeBrowser(Log &log, FakeClipboard *clipboard = nullptr)
        : m_log(log), m_clipboard(clipboard)
    {
    }
    void navigate(const QString &address) override
    {
        m_log.add(QStringLiteral("navigate ") + address);
    }
    void stop() override { m_log.add(QStringLiteral("stop")); }
    QString locationUrl() const override { return location; }
    void execCommand(BrowserCommand command) override
    {
        switch (command) {
        case BrowserCommand::SelectAll:
            m_log.add(QStringLiteral("exec SelectAll"));
            break;
        case BrowserCommand::Copy:
            m_log.add(QStringLiteral("exec copy"));
            if (m_clipboard && !pageText.isNull())
                m_clipboard->copyLater(pageText);
            break;
        case BrowserCommand::Unselect:
            m_log.add(QStringLiteral("exec Unselect"));
            break;
        }
    }
    void setSilent(bool silent) override { m_log.add(QStringLiteral("silent %1").arg(silent)); }
    PageList readList(const std::function<void(int)> &progress,
                      const std::function<bool()> &stop) override
    {
        m_log.add(QStringLiteral("read list"));
        for (const int percent : readProgress) {
            progress(percent);
            if (whileReading)
                whileReading();
            if (stop && stop()) {
                PageList called = pageList;
                called.cancelled = true;
                called.complete = false;
                return called;
            }
        }
        return pageList;
    }
    void deleteSessionData() override { m_log.add(QStringLiteral("delete session data")); }
    QList<GroupPanelEntry> readGroupPanel() override
    {
        m_log.add(QStringLiteral("read group panel"));
        return groupPanel;
    }
    GroupOpening openGroup(const GroupPanelEntry &entry, std::chrono::milliseconds timeout,
                           const std::function<bool()> &stop) override
    {
        m_log.add(
                QStringLiteral("open group %1 within %2 ms").arg(entry.name).arg(timeout.count()));
        return opening ? opening(entry, stop) : GroupOpening::Loaded;
    }
    QString location;
    QString pageText;
    PageList pageList;
    QList<int> readProgress;
    // Called at each step of readProgress, as the user may act meanwhile.
    std::function<void()> whileReading;
    QList<GroupPanelEntry> groupPanel;
    std::function<GroupOpening(const GroupPanelEntry &, const std::function<bool()> &stop)> opening;

private:
    Log &m_log;
    FakeClipboard *m_clipboard;
};

} // namespace qqf::test
