#include "workedframe.h"

using namespace Qt::StringLiterals;

namespace qqf::workedframe {

namespace {

// Only real input counts. A frame of another origin can't reach the top
// document and is not kept; the frame before it stays the one to go back to.
constexpr auto TrackSource = uR"((function () {
    var mark = function (event) {
        if (!event.isTrusted || (event.type === 'keydown' && event.key === 'Tab'))
            return;
        try {
            window.top.__qqfWorkedFrame = window;
        } catch (e) {
        }
    };
    window.addEventListener('pointerdown', mark, true);
    window.addEventListener('keydown', mark, true);
})();)";

// The frame's window proxy outlives the documents it shows, so a frame that
// loaded another page since is still the same frame.
constexpr auto FocusSource = uR"((function () {
    var frame = window.__qqfWorkedFrame;
    if (!frame || frame.closed)
        return false;
    try {
        frame.focus();
        return true;
    } catch (e) {
        return false;
    }
})())";

} // namespace

QWebEngineScript script()
{
    QWebEngineScript script;
    script.setName(u"qqf-worked-frame"_s);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(QString::fromUtf16(TrackSource));
    return script;
}

QString focusScript()
{
    return QString::fromUtf16(FocusSource);
}

} // namespace qqf::workedframe
