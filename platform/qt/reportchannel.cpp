#include "reportchannel.h"

#include "platform/qt/pagescript.h"

#include <QRandomGenerator>

namespace qqf {
namespace {

QString makeSecret()
{
    // Hex, so it needs no escaping in the script's source.
    QString secret;
    for (int i = 0; i < 4; ++i)
        secret +=
                QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, u'0');
    return secret;
}

} // namespace

ReportChannel::ReportChannel(QString name, QString resource)
    : m_name(std::move(name)), m_resource(std::move(resource)), m_secret(makeSecret())
{
}

QWebEngineScript ReportChannel::script() const
{
    QWebEngineScript script;
    script.setName(m_name);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(ScriptResource(m_resource).replace(QStringLiteral("SECRET"), m_secret));
    return script;
}

std::optional<QString> ReportChannel::reportFrom(const QString &message) const
{
    const QString prefix = m_secret + u' ';
    if (!message.startsWith(prefix))
        return std::nullopt;
    return message.mid(prefix.size());
}

} // namespace qqf
