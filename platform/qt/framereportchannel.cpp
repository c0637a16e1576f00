#include "framereportchannel.h"

#include "platform/qt/pagescript.h"

#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace qqf {
namespace {

QString makeSecret()
{
    // 128 bits from the system's generator; hex, so it needs no escaping in
    // the script's source.
    QString secret;
    for (int i = 0; i < 4; ++i)
        secret +=
                QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, u'0');
    return secret;
}

} // namespace

FrameReportChannel::FrameReportChannel() : m_secret(makeSecret()) { }

QWebEngineScript FrameReportChannel::script() const
{
    QWebEngineScript script;
    script.setName(u"qqf-frame-report"_s);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(
            ScriptResource(u":/qqfriends/framereportchannel.js"_s).replace(u"SECRET"_s, m_secret));
    return script;
}

std::optional<QString> FrameReportChannel::addressFrom(const QString &message) const
{
    const QString prefix = m_secret + u' ';
    if (!message.startsWith(prefix))
        return std::nullopt;
    return message.mid(prefix.size());
}

} // namespace qqf
