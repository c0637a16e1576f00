#include "webenginepage.h"

#include "platform/qt/browsersession.h"
#include "platform/qt/framereportchannel.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWebEngineCertificateError>

using namespace Qt::StringLiterals;

namespace qqf {
namespace {

// How long a new window that shows an empty page waits for its opener to send
// it somewhere before it is shown empty (for the opener to write into).
constexpr auto BlankWindowDelay = std::chrono::milliseconds(400);

// Qt WebEngine asks beforeunload through javaScriptConfirm with this text.
QString leavePageQuestion()
{
    return QCoreApplication::translate(
            "QWebEnginePage",
            "Are you sure you want to leave this page? Changes that you made may not be saved.");
}

QString certificateRefusalPage(const QString &host)
{
    return uR"(<!DOCTYPE html><html lang="zh-CN"><head><meta charset="utf-8">
<title>证书不受信任</title>
<style>body{font-family:sans-serif;margin:3em;max-width:40em;color:#222}h1{font-size:1.3em}</style>
</head><body><h1>网站的证书不受信任</h1>
<p id="refusal">%1 出示的证书不受信任，程序没有连接这个网站，也没有向它发送任何内容。</p>
<p>可能有人在冒充这个网站。请稍后再试，或换一个网络。</p></body></html>)"_s.arg(
            host.toHtmlEscaped());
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

bool WebEnginePage::acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame)
{
    if (!isMainFrame)
        return true;
    if (m_refusal == Refusal::Loading && url.scheme() == u"data"_s)
        return true;
    switch (m_session->route(url)) {
    case BrowserSession::Route::HandOver:
        m_session->handOver(url);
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
    if (m_awaitingWindow && !isBlank(url))
        showInWindow();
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
    if (m_awaitingWindow && isBlank(m_documentUrl)) {
        QTimer::singleShot(BlankWindowDelay, this, [this] {
            if (m_awaitingWindow)
                showInWindow();
        });
    }
}

void WebEnginePage::showInWindow()
{
    m_awaitingWindow = false;
    m_session->openWindow(this);
}

QWebEnginePage *WebEnginePage::createWindow(WebWindowType)
{
    // Same session, no frame reports: the program follows only its own
    // browser's documents.
    auto *page = new WebEnginePage(m_session, nullptr, m_session);
    page->m_awaitingWindow = true;
    connect(page, &QWebEnginePage::windowCloseRequested, page, [page] {
        if (page->m_awaitingWindow)
            page->deleteLater();
    });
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
    if (m_frameChannel) {
        if (const auto address = m_frameChannel->addressFrom(message))
            Q_EMIT frameLoaded(*address);
    }
    // Nothing the page writes goes to the program's output: the program keeps
    // no log, and the messages and their source addresses (which hold the
    // session value) would leave the session on the terminal or in a journal.
}

} // namespace qqf
