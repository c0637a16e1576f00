#pragma once

#include "platform/eventpump.h"
#include "platform/messagebox.h"
#include "platform/statusbar.h"

#include <QList>

namespace qqf {

// Stand-ins for the window's controls, for running the extraction without a
// window: the status line, progress and messages kept in memory.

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
    void show(const QString &text, const QString &title) override
    {
        m_messages.append({ text, title });
    }
    // Nobody is there to answer.
    std::optional<QString> askText(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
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
