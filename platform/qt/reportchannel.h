#pragma once

#include <QString>
#include <QWebEngineScript>

#include <optional>

namespace qqf {

// A way for the program's own script in every frame to report to the program
// through console messages that page scripts can't forge: each message
// begins with a secret made for the channel (128 bits from the system's
// generator) and baked into the script, which runs in an isolated world that
// page scripts can't read.
class ReportChannel
{
public:
    // `resource` is the script (":/qqfriends/….js"); the word SECRET in it
    // becomes the channel's secret.
    ReportChannel(QString name, QString resource);

    // The script to add to a page's scripts: at document creation, in every
    // frame, in the isolated world.
    QWebEngineScript script() const;
    // What the report says, when `message` is a report of this channel.
    std::optional<QString> reportFrom(const QString &message) const;

private:
    QString m_name;
    QString m_resource;
    QString m_secret;
};

} // namespace qqf
