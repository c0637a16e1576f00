#include "webenginebrowser.h"

#include "platform/qt/browsersession.h"
#include "platform/qt/grouppanelreader.h"
#include "platform/qt/listreader.h"
#include "platform/qt/pagescript.h"
#include "platform/qt/webenginepage.h"
#include "platform/qt/workedframe.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>

#include <memory>

using namespace Qt::StringLiterals;

namespace qqf {

WebEngineBrowser::WebEngineBrowser(QWidget *parent)
    : QWebEngineView(parent), m_session(new BrowserSession(this))
{
    m_session->profile()->scripts()->insert(m_frameChannel.script());
    m_session->profile()->scripts()->insert(workedframe::Script());
    m_page = new WebEnginePage(m_session, &m_frameChannel, this);
    setPage(m_page);

    connect(m_page, &QWebEnginePage::loadStarted, this, &WebEngineBrowser::onLoadStarted);
    connect(m_page, &QWebEnginePage::loadFinished, this, &WebEngineBrowser::onLoadFinished);
    connect(m_page, &WebEnginePage::frameLoaded, this, &WebEngineBrowser::onFrameLoaded);
    connect(m_page, &QWebEnginePage::urlChanged, this, &WebEngineBrowser::onUrlChanged);
    // Downloads of this browser's windows, whichever started them.
    connect(m_session, &BrowserSession::downloadStatus, this,
            [this](QWebEnginePage *, const QString &text) { Q_EMIT downloadStatus(text); });
}

WebEngineBrowser::~WebEngineBrowser()
{
    // The page must go before its profile, which goes with the session; the
    // session takes the windows that pages opened, and their pages, first.
    delete m_page;
    delete m_session;
}

void WebEngineBrowser::setServiceScope(std::function<bool(const QUrl &)> inService,
                                       Desktop *desktop)
{
    m_session->setServiceScope(std::move(inService), desktop);
}

void WebEngineBrowser::navigate(const QString &address)
{
    QUrl url = QUrl::fromUserInput(address);
    if (!url.isValid())
        url = QUrl(address);
    m_page->load(url);
}

void WebEngineBrowser::stop()
{
    m_page->triggerAction(QWebEnginePage::Stop);
}

QString WebEngineBrowser::locationUrl() const
{
    return m_page->url().toString();
}

void WebEngineBrowser::execCommand(BrowserCommand command)
{
    // The commands act on the focused frame's document, or on the top-level
    // one when no frame has the focus.
    switch (command) {
    case BrowserCommand::SelectAll:
        m_page->triggerAction(QWebEnginePage::SelectAll);
        break;
    case BrowserCommand::Copy:
        m_page->triggerAction(QWebEnginePage::Copy);
        break;
    case BrowserCommand::Unselect:
        m_page->triggerAction(QWebEnginePage::Unselect);
        break;
    }
}

bool WebEngineBrowser::focusWorkedFrame(std::chrono::milliseconds timeout)
{
    // The editing commands go to the page by another way than scripts do, so
    // they are sent only once the page has answered.
    struct Answer
    {
        bool given = false;
        bool focused = false;
        QPointer<QEventLoop> loop;
    };
    auto answer = std::make_shared<Answer>();
    m_page->runJavaScript(workedframe::FocusScript(), QWebEngineScript::ApplicationWorld,
                          [answer](const QVariant &result) {
                              answer->given = true;
                              answer->focused = result.toBool();
                              if (answer->loop)
                                  answer->loop->quit();
                          });
    if (!answer->given) {
        QEventLoop loop;
        answer->loop = &loop;
        QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return answer->focused;
}

void WebEngineBrowser::setSilent(bool silent)
{
    m_page->setSilent(silent);
}

PageList WebEngineBrowser::readList(const std::function<void(int percent)> &progress,
                                    const std::function<bool()> &stop)
{
    return ReadPageList(m_page, progress, stop);
}

PageList WebEngineBrowser::readDigitNamedRows()
{
    return ReadDigitNamedRows(m_page);
}

QList<GroupPanelEntry> WebEngineBrowser::readGroupPanel()
{
    return ReadGroupPanel(m_page);
}

GroupOpening WebEngineBrowser::openGroup(const GroupPanelEntry &entry,
                                         std::chrono::milliseconds timeout,
                                         const std::function<bool()> &stop)
{
    return OpenGroup(m_page, entry, timeout, stop);
}

void WebEngineBrowser::deleteSessionData()
{
    // Not the HTTP cache: clearing it (Qt WebEngine 6.4) can leave the load
    // that follows a logout waiting for ever, and the off-the-record cache
    // holds nothing that logs anyone in.
    m_session->profile()->cookieStore()->deleteAllCookies();
    // The stores are cleared before the page may go elsewhere.
    auto answered = std::make_shared<bool>(false);
    QEventLoop loop;
    QPointer<QEventLoop> waiting(&loop);
    m_page->runJavaScript(ScriptResource(u":/qqfriends/clearstorage.js"_s),
                          QWebEngineScript::ApplicationWorld,
                          [answered, waiting](const QVariant &) {
                              *answered = true;
                              if (waiting)
                                  waiting->quit();
                          });
    if (!*answered) {
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

void WebEngineBrowser::onLoadStarted()
{
    m_loading = true;
    if (m_events)
        m_events->downloadBegin();
}

void WebEngineBrowser::onLoadFinished(bool ok)
{
    m_loading = false;
    m_reportedUrl = m_page->url();
    if (!m_events)
        return;
    m_events->downloadComplete();
    // A load that failed, was stopped or was replaced by another left no
    // complete document.
    // The note on a refused certificate is the program's, not a document.
    if (ok && !m_page->showsCertificateRefusal()) {
        const QUrl loaded = m_page->documentUrl();
        m_events->documentComplete(true, (loaded.isEmpty() ? m_page->url() : loaded).toString());
    }
}

void WebEngineBrowser::onUrlChanged(const QUrl &url)
{
    // A page drawn by its own scripts moves between its views by changing the
    // address's fragment (or its history entry) without loading: no load
    // reports it, so the new address is reported here.
    if (m_loading || url == m_reportedUrl || m_reportedUrl.isEmpty())
        return;
    m_reportedUrl = url;
    if (m_events)
        m_events->addressChanged(url.toString());
}

void WebEngineBrowser::onFrameLoaded(const QString &address)
{
    if (m_events)
        m_events->documentComplete(false, address);
}

} // namespace qqf
