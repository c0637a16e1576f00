#include "webenginepage.h"

#include "platform/platformtexts.h"
#include "platform/qt/browsersession.h"
#include "platform/qt/framereportchannel.h"

#include <QCoreApplication>
#include <QWebEngineCertificateError>
#include <QWebEngineHistory>

using namespace Qt::StringLiterals;

namespace qqf {
namespace {

// Qt WebEngine asks beforeunload through javaScriptConfirm with this text.
QString leavePageQuestion()
{
    return QCoreApplication::translate(
            "QWebEnginePage",
            "Are you sure you want to leave this page? Changes that you made may not be saved.");
}

QString certificateRefusalPage(const QString &host)
{
    return texts::platform::CertificateRefusalPage.arg(host.toHtmlEscaped());
}

bool isBlank(const QUrl &url)
{
    return url.isEmpty() || url.toString() == u"about:blank"_s;
}

} // namespace

WebEnginePage::WebEnginePage(BrowserSession *session, const FrameReportChannel *frameChannel,
                             QObject *parent)
    : QWebEnginePage(session->profile(), parent), m_session(session), m_frameChannel(frameChannel)
{
    // A page whose certificate does not check out is not shown, whatever the
    // user would say.
    connect(this, &QWebEnginePage::certificateError, this,
            [this](const QWebEngineCertificateError &error) {
                QWebEngineCertificateError rejected = error;
                rejected.rejectCertificate();
                const QUrl refused = error.url();
                if (refused.host() == m_documentUrl.host()
                    && refused.port() == m_documentUrl.port()) {
                    m_refusedHost = refused.host();
                    m_refusal = Refusal::Pending;
                }
            });
    connect(this, &QWebEnginePage::loadFinished, this, &WebEnginePage::onLoadFinished);
}

void WebEnginePage::setSilent(bool silent)
{
    m_session->setSilent(silent);
}

bool WebEnginePage::isSilent() const
{
    return m_session->isSilent();
}

bool WebEnginePage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (!isMainFrame)
        return true;
    if (m_refusal == Refusal::Loading && url.scheme() == u"data"_s)
        return true;
    switch (m_session->route(url)) {
    case BrowserSession::Route::HandOver:
        // A link, or where one led; never what a script does on its own.
        if (type == NavigationTypeLinkClicked || type == NavigationTypeRedirect)
            m_session->handOverAfterGesture(url);
        [[fallthrough]];
    case BrowserSession::Route::Refuse:
        // A new window that would have shown nothing else never opens.
        if (m_awaitingWindow)
            deleteLater();
        return false;
    case BrowserSession::Route::Show:
        break;
    }
    m_refusal = Refusal::None;
    m_documentUrl = url;
    // Its opener is sending it somewhere: the window waits for the document.
    if (m_awaitingWindow && !isBlank(url))
        m_documentWait.stop();
    return true;
}

void WebEnginePage::onLoadFinished(bool ok)
{
    if (m_refusal == Refusal::Pending && !ok) {
        m_refusal = Refusal::Loading;
        setHtml(certificateRefusalPage(m_refusedHost));
        return;
    }
    if (m_refusal == Refusal::Loading && ok)
        m_refusal = Refusal::Shown;
    else if (m_refusal == Refusal::Pending)
        m_refusal = Refusal::None;
    // A load that brought no document (a script's write stops it) leaves the
    // page waiting again.
    if (m_awaitingWindow) {
        showOnceItHasADocument();
        if (m_awaitingWindow && !m_documentWait.isActive())
            m_documentWait.start(m_session->newWindowWait());
    }
}

void WebEnginePage::awaitWindow()
{
    m_awaitingWindow = true;
    // Qt WebEngine 6.4 crashes once a page whose document is still the empty
    // one it was made with has a view and a script has written into that
    // document, in either order (window.open('') and document.write, by a page
    // or by an advertisement in one of its frames). So the window waits until
    // a document of an address has come in its place, and a page that never
    // gets one is dropped.
    const auto check = [this] { showOnceItHasADocument(); };
    connect(this, &QWebEnginePage::urlChanged, this, check);
    connect(this, &QWebEnginePage::titleChanged, this, check);
    connect(this, &QWebEnginePage::loadProgress, this, check);
    m_documentWait.setSingleShot(true);
    connect(&m_documentWait, &QTimer::timeout, this, [this] {
        if (m_awaitingWindow)
            deleteLater();
    });
    m_documentWait.start(m_session->newWindowWait());
    connect(this, &QWebEnginePage::windowCloseRequested, this, [this] {
        if (m_awaitingWindow)
            deleteLater();
    });
}

void WebEnginePage::showOnceItHasADocument()
{
    if (!m_awaitingWindow)
        return;
    // The history holds committed documents only; the empty one a new page
    // starts with is none of them.
    const QUrl shown = history()->currentItem().url();
    if (shown.isEmpty() || shown.scheme() == u"about"_s)
        return;
    m_awaitingWindow = false;
    m_documentWait.stop();
    m_session->openWindow(this);
}

QWebEnginePage *WebEnginePage::createWindow(WebWindowType)
{
    // Same session, no frame reports: the program follows only its own
    // browser's documents.
    auto *page = new WebEnginePage(m_session, nullptr, m_session);
    page->awaitWindow();
    return page;
}

void WebEnginePage::javaScriptAlert(const QUrl &securityOrigin, const QString &msg)
{
    if (!isSilent())
        QWebEnginePage::javaScriptAlert(securityOrigin, msg);
}

bool WebEnginePage::javaScriptConfirm(const QUrl &securityOrigin, const QString &msg)
{
    if (!isSilent())
        return QWebEnginePage::javaScriptConfirm(securityOrigin, msg);
    // Unanswered, a page's question counts as "no"; but a page must not keep
    // the program from navigating away by asking before it unloads.
    return msg == leavePageQuestion();
}

bool WebEnginePage::javaScriptPrompt(const QUrl &securityOrigin, const QString &msg,
                                     const QString &defaultValue, QString *result)
{
    if (!isSilent())
        return QWebEnginePage::javaScriptPrompt(securityOrigin, msg, defaultValue, result);
    return false;
}

void WebEnginePage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message,
                                             int, const QString &)
{
    if (const auto origin = m_session->gestureChannel().originFrom(message)) {
        m_session->noteGesture(*origin);
        return;
    }
    if (m_frameChannel) {
        if (const auto address = m_frameChannel->addressFrom(message))
            Q_EMIT frameLoaded(*address);
    }
    // Nothing the page writes goes to the program's output: the program keeps
    // no log, and the messages and their source addresses (which hold the
    // session value) would leave the session on the terminal or in a journal.
}

} // namespace qqf
