#pragma once

#include "platform/qt/reportchannel.h"

#include <QString>
#include <QWebEngineScript>

#include <optional>

namespace qqf {

// How a frame's document tells the program that it has loaded. Qt WebEngine
// reports loads of the top-level document only, so a script in an isolated
// world reports each frame's address on its load event as a console message.
// The message begins with a secret made for this channel and baked into the
// script; page scripts run in another world, cannot read it and so cannot
// forge a report.
class FrameReportChannel
{
public:
    FrameReportChannel();

    // The script to add to a page's scripts.
    QWebEngineScript script() const;
    // The frame's address when `message` is a report of this channel.
    std::optional<QString> addressFrom(const QString &message) const;

private:
    ReportChannel m_channel;
};

} // namespace qqf
