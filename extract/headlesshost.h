#pragma once

#include "browser.h"
#include "clipboard.h"
#include "eventpump.h"
#include "messagebox.h"
#include "statusbar.h"

#include <QList>

namespace qqf {

// Stand-ins for the window's controls, for running the extraction without a
// window: a page whose whole text is known, a clipboard in memory.

class MemoryClipboard final : public Clipboard
{
public:
    void clear() override { m_text.clear(); }
    QString text() const override { return m_text; }
    bool waitForChange(std::chrono::milliseconds) override { return m_changed; }
    void setText(const QString &text)
    {
        m_text = text;
        m_changed = true;
    }

private:
    QString m_text;
    bool m_changed = false;
};

// A document whose text is given; "copy" puts all of it on the clipboard.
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

private:
    MemoryClipboard &m_clipboard;
    QString m_pageText;
    QString m_address;
};

class MemoryStatusBar final : public StatusBar
{
public:
    void setStatusText(const QString &text) override { m_text = text; }
    QString statusText() const override { return m_text; }

private:
    QString m_text;
};

class MemoryProgressBar final : public ProgressBar
{
public:
    void setValue(float value) override { m_value = value; }
    float value() const override { return m_value; }

private:
    float m_value = 0;
};

// Keeps every message instead of showing it.
class CollectingMessageBox final : public MessageBox
{
public:
    struct Message
    {
        QString text;
        QString title;
    };
    void show(const QString &text, const QString &title) override { m_messages.append({ text, title }); }
    const QList<Message> &messages() const { return m_messages; }

private:
    QList<Message> m_messages;
};

class NoEventPump final : public EventPump
{
public:
    void processPendingEvents() override { }
};

} // namespace qqf
