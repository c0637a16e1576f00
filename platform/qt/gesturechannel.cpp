#include "gesturechannel.h"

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

// On the window, capturing, before any listener of the page: a page cannot
// stop the report. The origin of an empty or inline frame is its maker's.
// Enter on a link or a button is a click as well.
constexpr auto ScriptSource = uR"((function () {
    var report = function (event) {
        if (event.isTrusted)
            console.log('%1 ' + self.origin);
    };
    window.addEventListener('click', report, true);
    window.addEventListener('auxclick', report, true);
})();)";

} // namespace

GestureChannel::GestureChannel() : m_secret(makeSecret()) { }

QWebEngineScript GestureChannel::script() const
{
    QWebEngineScript script;
    script.setName(u"qqf-gesture-report"_s);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(QString::fromUtf16(ScriptSource).arg(m_secret));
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
