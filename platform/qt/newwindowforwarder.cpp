#include "newwindowforwarder.h"

namespace qqf {

NewWindowForwarder::NewWindowForwarder(QWebEngineProfile *profile, QWebEnginePage *target)
    : QWebEnginePage(profile, target), m_target(target)
{
}

bool NewWindowForwarder::acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame)
{
    if (!isMainFrame || m_forwarded)
        return false;
    // A window opened without an address gets about:blank first; wait for a
    // real one.
    if (url.isEmpty() || url.toString() == QLatin1StringView("about:blank"))
        return false;
    m_forwarded = true;
    m_target->load(url);
    deleteLater();
    return false;
}

} // namespace qqf
