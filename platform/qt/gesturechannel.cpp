#include "gesturechannel.h"

#include "platform/qt/pagescript.h"

#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace qqf {
namespace {

QString makeSecret()
{
    QString secret;
    for (int i = 0; i < 4; ++i)
        secret +=
                QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, u'0');
    return secret;
}

} // namespace

GestureChannel::GestureChannel() : m_secret(makeSecret()) { }

QWebEngineScript GestureChannel::script() const
{
    QWebEngineScript script;
    script.setName(u"qqf-gesture-report"_s);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(
            ScriptResource(u":/qqfriends/gesturechannel.js"_s).replace(u"SECRET"_s, m_secret));
    return script;
}

std::optional<QUrl> GestureChannel::originFrom(const QString &message) const
{
    const QString prefix = m_secret + u' ';
    if (!message.startsWith(prefix))
        return std::nullopt;
    return QUrl(message.mid(prefix.size()));
}

} // namespace qqf
