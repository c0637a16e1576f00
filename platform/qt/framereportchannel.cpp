#include "framereportchannel.h"

using namespace Qt::StringLiterals;

namespace qqf {

FrameReportChannel::FrameReportChannel()
    : m_channel(u"qqf-frame-report"_s, u":/qqfriends/framereportchannel.js"_s)
{
}

QWebEngineScript FrameReportChannel::script() const
{
    return m_channel.script();
}

std::optional<QString> FrameReportChannel::addressFrom(const QString &message) const
{
    return m_channel.reportFrom(message);
}

} // namespace qqf
