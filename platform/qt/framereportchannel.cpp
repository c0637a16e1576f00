#include "framereportchannel.h"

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

// The top-level document is reported from loadFinished; only frames report
// here. A frame's load event fires before its parent's, so frames report
// before the document that holds them.
constexpr auto ScriptSource = uR"((function () {
    if (window.top === window)
        return;
    var report = function () { console.log('%1 ' + window.location.href); };
    if (document.readyState === 'complete')
        report();
    else
        window.addEventListener('load', report, { once: true });
})();)";

} // namespace

FrameReportChannel::FrameReportChannel() : m_secret(makeSecret()) { }

QWebEngineScript FrameReportChannel::script() const
{
    QWebEngineScript script;
    script.setName(u"qqf-frame-report"_s);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(QString::fromUtf16(ScriptSource).arg(m_secret));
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
