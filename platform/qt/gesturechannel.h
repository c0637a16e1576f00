#pragma once

#include "platform/qt/reportchannel.h"

#include <QString>
#include <QUrl>
#include <QWebEngineScript>

#include <optional>

namespace qqf {

// How a frame tells the program that the user clicked in it. A script in an
// isolated world listens for the browser's own (trusted) clicks in every
// frame and reports the frame's origin as a console message that begins with
// a secret made for this channel. Page scripts run in another world: they can
// neither read the secret nor make a click the browser trusts, so they cannot
// forge a report.
class GestureChannel
{
public:
    GestureChannel();

    QWebEngineScript script() const;
    // The origin of the frame the user clicked in ("null" for an opaque
    // one), when `message` is a report of this channel.
    std::optional<QUrl> originFrom(const QString &message) const;

private:
    ReportChannel m_channel;
};

} // namespace qqf
