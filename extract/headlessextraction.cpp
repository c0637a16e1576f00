#include "headlessextraction.h"

#include "extract/extractioncommand.h"
#include "extract/framedlisttext.h"
#include "extract/headlesshost.h"
#include "extract/listonpage.h"
#include "extract/texts.h"
#include "platform/ansicodec.h"
#include "platform/browser.h"
#include "platform/clipboard.h"
#include "platform/textbox.h"

namespace qqf {
namespace {

// A clipboard read once: the text goes to the one who reads it, so that the
// command's copy of the page text is the only one and the parser may cut the
// list in the text's own memory.
class HandOverClipboard final : public Clipboard
{
public:
    void clear() override { m_text.clear(); }
    QString text() const override { return std::exchange(m_text, {}); }
    bool waitForChange(std::chrono::milliseconds) override { return !m_text.isNull(); }
    void setText(QString text) { m_text = std::move(text); }

private:
    mutable QString m_text;
};

// A document whose whole text is known; "copy" puts it on the clipboard. Text
// alone has no structure to read a list from, but the text of the framed pages
// of about 2018 has one friend a line: that is read as the rows the window
// would read from the page.
class HandOverPage final : public Browser
{
public:
    HandOverPage(HandOverClipboard &clipboard, QString pageText)
        : m_clipboard(clipboard), m_pageText(std::move(pageText))
    {
    }
    void navigate(const QString &) override { }
    void stop() override { }
    QString locationUrl() const override { return {}; }
    void execCommand(BrowserCommand command) override
    {
        if (command != BrowserCommand::Copy)
            return;
        // The first pages' text is the parser's, whole.
        if (!m_pageText.contains(texts::extract::ListToolbarMarker))
            m_framedList = ReadFramedListText(m_pageText, texts::extract::MailSuffix);
        m_clipboard.setText(std::exchange(m_pageText, {}));
    }
    void setSilent(bool) override { }
    PageList readList(const std::function<void(int)> &, const std::function<bool()> &) override
    {
        return m_framedList;
    }
    void deleteSessionData() override { }
    QList<GroupPanelEntry> readGroupPanel() override { return {}; }
    GroupOpening openGroup(const GroupPanelEntry &, std::chrono::milliseconds,
                           const std::function<bool()> &) override
    {
        return GroupOpening::Gone;
    }

private:
    HandOverClipboard &m_clipboard;
    QString m_pageText;
    PageList m_framedList;
};

} // namespace

HeadlessGroup ReadHeadlessGroup(QString pageText)
{
    HandOverClipboard clipboard;
    HandOverPage browser(clipboard, std::move(pageText));
    MemoryStatusBar statusBar;
    MemoryProgressBar progressBar;
    CollectingMessageBox messages;
    NoEventPump events;
    PlainTextBox groupHeading;
    PlainTextBox groupName;
    const ExtractionHost host { browser, statusBar,         progressBar,  clipboard, messages,
                                events,  SystemAnsiCodec(), groupHeading, groupName };
    HeadlessGroup read;
    ListOnPage found = ReadListOnPage(host, std::chrono::milliseconds(0), {});
    if (!found.group) {
        read.result = NoListResult(found);
        return read;
    }
    // A text without a group name is not saved, as in step two.
    if (!found.group->nameOnPage()) {
        read.result = { ExtractionOutcome::NoGroupName,
                        {},
                        texts::extract::NoGroupName.toString() };
        return read;
    }
    read.name = *found.group->nameOnPage();
    if (found.group->friendCount() == 0) {
        read.result = { ExtractionOutcome::EmptyGroup, {}, EmptyGroupMessage(read.name) };
        return read;
    }
    read.group = std::move(found.group);
    read.result.outcome = ExtractionOutcome::Saved;
    return read;
}

ExtractionResult RunHeadlessExtraction(QString pageText, const QString &folder, SaveFormat format)
{
    HandOverClipboard clipboard;
    HandOverPage browser(clipboard, std::move(pageText));
    MemoryStatusBar statusBar;
    MemoryProgressBar progressBar;
    CollectingMessageBox messages;
    NoEventPump events;
    PlainTextBox groupHeading;
    PlainTextBox groupName;
    ExtractionCommand command({ browser, statusBar, progressBar, clipboard, messages, events,
                                SystemAnsiCodec(), groupHeading, groupName });
    command.setFriendsFolder(folder);
    command.setSaveFormat(format);
    return command.run();
}

} // namespace qqf
