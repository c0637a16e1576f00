#include "webenginepage.h"

#include "framereportchannel.h"
#include "newwindowforwarder.h"

#include <QCoreApplication>
#include <QWebEngineCertificateError>

namespace qqf {
namespace {

// Qt WebEngine asks beforeunload through javaScriptConfirm with this text.
QString leavePageQuestion()
{
    return QCoreApplication::translate(
            "QWebEnginePage",
            "Are you sure you want to leave this page? Changes that you made may not be saved.");
}

} // namespace

WebEnginePage::WebEnginePage(QWebEngineProfile *profile, const FrameReportChannel *frameChannel,
                             QObject *parent)
    : QWebEnginePage(profile, parent), m_frameChannel(frameChannel)
{
    // A page whose certificate does not check out is not shown, whatever the
    // user would say.
    connect(this, &QWebEnginePage::certificateError, this,
            [](const QWebEngineCertificateError &error) {
                QWebEngineCertificateError rejected = error;
                rejected.rejectCertificate();
            });
}

bool WebEnginePage::acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame)
{
    if (isMainFrame)
        m_documentUrl = url;
    return true;
}

QWebEnginePage *WebEnginePage::createWindow(WebWindowType)
{
    return new NewWindowForwarder(profile(), this);
}

void WebEnginePage::javaScriptAlert(const QUrl &securityOrigin, const QString &msg)
{
    if (!m_silent)
        QWebEnginePage::javaScriptAlert(securityOrigin, msg);
}

bool WebEnginePage::javaScriptConfirm(const QUrl &securityOrigin, const QString &msg)
{
    if (!m_silent)
        return QWebEnginePage::javaScriptConfirm(securityOrigin, msg);
    // Unanswered, a page's question counts as "no"; but a page must not keep
    // the program from navigating away by asking before it unloads.
    return msg == leavePageQuestion();
}

bool WebEnginePage::javaScriptPrompt(const QUrl &securityOrigin, const QString &msg,
                                     const QString &defaultValue, QString *result)
{
    if (!m_silent)
        return QWebEnginePage::javaScriptPrompt(securityOrigin, msg, defaultValue, result);
    return false;
}

void WebEnginePage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message,
                                             int, const QString &)
{
    if (m_frameChannel) {
        if (const auto address = m_frameChannel->addressFrom(message))
            Q_EMIT frameLoaded(*address);
    }
    // Nothing the page writes goes to the program's output: the program keeps
    // no log, and the messages and their source addresses (which hold the
    // session value) would leave the session on the terminal or in a journal.
}

} // namespace qqf
