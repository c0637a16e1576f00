#include "gesturechannel.h"

using namespace Qt::StringLiterals;

namespace qqf {

GestureChannel::GestureChannel()
    : m_channel(u"qqf-gesture-report"_s, u":/qqfriends/gesturechannel.js"_s)
{
}

QWebEngineScript GestureChannel::script() const
{
    return m_channel.script();
}

std::optional<QUrl> GestureChannel::originFrom(const QString &message) const
{
    const std::optional<QString> origin = m_channel.reportFrom(message);
    if (!origin)
        return std::nullopt;
    return QUrl(*origin);
}

} // namespace qqf
