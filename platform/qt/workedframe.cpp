#include "workedframe.h"

#include "platform/qt/pagescript.h"

using namespace Qt::StringLiterals;

namespace qqf::workedframe {

QWebEngineScript Script()
{
    QWebEngineScript script;
    script.setName(u"qqf-worked-frame"_s);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(ScriptResource(u":/qqfriends/workedframe.js"_s));
    return script;
}

QString FocusScript()
{
    static const QString source = ScriptResource(u":/qqfriends/workedframe-focus.js"_s);
    return source;
}

} // namespace qqf::workedframe
