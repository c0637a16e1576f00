#pragma once

#include "platform/eventpump.h"

#include <QElapsedTimer>

#include <algorithm>
#include <functional>

namespace qqf {

// Told, while a file is written, how far the writer has come: shows it (the
// window's progress bar) and lets the window handle its events. Cheap to call
// for every line; it acts at most every few milliseconds. Without a window
// (the command line) there is nothing to show and no events to handle.
class WriteProgress
{
public:
    using Show = std::function<void(int percent)>;

    // Without `events`, none are let through.
    explicit WriteProgress(EventPump *events = nullptr, Show show = {})
        : m_events(events ? events : &m_noEvents), m_show(std::move(show))
    {
        m_sinceLast.start();
    }
    explicit WriteProgress(EventPump &events, Show show = {})
        : WriteProgress(&events, std::move(show))
    {
    }
    WriteProgress(const WriteProgress &) = delete;
    WriteProgress &operator=(const WriteProgress &) = delete;

    void update(qint64 done, qint64 total)
    {
        if (++m_calls % CallsPerClockCheck != 1 && m_calls != 1)
            return;
        if (m_calls != 1 && m_sinceLast.elapsed() < IntervalMs)
            return;
        report(done, total);
    }

    // Shows `done` of `total` now and lets the window handle its events.
    void report(qint64 done, qint64 total)
    {
        if (m_show) {
            const int percent = total > 0 ? int(std::clamp<qint64>(done * 100 / total, 0, 100)) : 0;
            if (percent != m_lastPercent) {
                m_lastPercent = percent;
                m_show(percent);
            }
        }
        m_events->processPendingEvents();
        m_sinceLast.restart();
    }

    // The window's events; for the writers that let them through themselves.
    EventPump &events() { return *m_events; }

private:
    static constexpr qint64 IntervalMs = 15;
    static constexpr qint64 CallsPerClockCheck = 64;

    // Without a window: no events waiting.
    class NoEvents final : public EventPump
    {
    public:
        void processPendingEvents() override { }
    };

    NoEvents m_noEvents;
    EventPump *m_events;
    Show m_show;
    QElapsedTimer m_sinceLast;
    qint64 m_calls = 0;
    int m_lastPercent = -1;
};

} // namespace qqf
