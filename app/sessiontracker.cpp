/*
 * Turns the browser's addresses into login state, status text, pictures and the session value.
 * Both documentComplete and addressChanged end in applyRules, which tests one address against
 * every rule in turn, so a later match overwrites what an earlier one displayed. The session value
 * and m_singlePage change together there, and logout() relies on that pair to choose between a
 * logout address and deleting the session data.
 */
#include "sessiontracker.h"

#include "app/apptexts.h"
#include "platform/browser.h"
#include "platform/statusbar.h"
#include "platform/textbox.h"

namespace qqf {

// For example, "cgi-bin/frame_html?sid=AB12&r=7" gives "AB12". A marker with nothing after it
// gives an empty string, not nullopt, so the caller still counts it as captured.
std::optional<QString> CaptureSessionId(QStringView address)
{
    const qsizetype marker = address.indexOf(texts::app::SessionMarker);
    if (marker < 0)
        return std::nullopt;
    QStringView sid = address.sliced(marker + texts::app::SessionMarker.size());
    const qsizetype next = sid.indexOf(texts::app::SessionMarker);
    if (next >= 0)
        sid = sid.first(next);
    const qsizetype end = sid.indexOf(texts::app::SessionEndMarker);
    if (end >= 0)
        sid = sid.first(end);
    return sid.toString();
}

std::optional<QString> CaptureSinglePageSessionId(const QUrl &address)
{
    if (!address.path().endsWith(texts::app::SinglePagePath))
        return std::nullopt;
    // The query as written, so that the value is taken as the page shows it.
    const QString query = address.query(QUrl::FullyEncoded);
    for (const QStringView pair : QStringView(query).split(u'&')) {
        // Splitting at the first "=" keeps later ones in the value: "sid=A=B" gives "A=B". A key
        // with an empty value is passed over and the search goes on. A fragment needs no cutting,
        // since QUrl keeps it out of the query.
        const qsizetype equals = pair.indexOf(u'=');
        if (equals >= 0 && pair.first(equals) == texts::app::SinglePageSessionKey
            && equals + 1 < pair.size())
            return pair.sliced(equals + 1).toString();
    }
    return std::nullopt;
}

QString LogoutAddress(QStringView mailHomeUrl, QStringView sessionId)
{
    return mailHomeUrl % texts::app::LogoutPath % sessionId % texts::app::LogoutTail;
}

void SessionTracker::showLoggedOut()
{
    m_statusBar.setStatusText(texts::app::StatusLogin.toString());
    m_pictures.setImage1Visible(true);
    m_pictures.setImage1ToolTip(texts::app::LogoutToolTip.toString());
    m_pictures.setImage2Visible(false);
}

void SessionTracker::documentComplete(bool topLevel, const QString &address)
{
    applyRules(topLevel, address, true);
}

void SessionTracker::addressChanged(const QString &address)
{
    applyRules(true, address, false);
}

void SessionTracker::applyRules(bool topLevel, const QString &address, bool loaded)
{
    // The single-page service's own pages are only ever top-level documents.
    std::optional<QUrl> singlePageUrl;
    // Without a scope function m_inService is empty, and calling it would throw; singlePageUrl
    // then stays unset and both single-page rules are off.
    if (topLevel && m_inService) {
        if (QUrl url(address); m_inService(url))
            singlePageUrl = std::move(url);
    }
    // Its login page's address lacks the first rule's marker; it is the login
    // page all the same.
    if (address.contains(texts::app::LoginPageMarker)
        || (singlePageUrl && singlePageUrl->path() == texts::app::SinglePageLoginPath)) {
        showLoggedOut();
        setLoggedIn(false);
    }
    if (address.contains(texts::app::MailFrameMarker)) {
        setLoggedIn(true);
        m_statusBar.setStatusText(texts::app::StatusLoggedIn.toString());
        m_pictures.setImage1Visible(false);
        m_pictures.setImage2Visible(true);
        m_pictures.setImage2ToolTip(texts::app::LogoutToolTip.toString());
    }
    // The single-page service's mail page is its mail frame.
    const std::optional<QString> singlePageSid =
            singlePageUrl ? CaptureSinglePageSessionId(*singlePageUrl) : std::nullopt;
    if (singlePageSid) {
        setLoggedIn(true);
        m_statusBar.setStatusText(texts::app::StatusLoggedIn.toString());
        m_pictures.setImage1Visible(false);
        m_pictures.setImage2Visible(true);
        m_pictures.setImage2ToolTip(texts::app::LogoutToolTip.toString());
    }
    // Only the display changes here: the grey picture returns, but loggedIn() keeps its value.
    if (address.contains(texts::app::ContactMarker)) {
        m_statusBar.setStatusText(texts::app::StatusBringUpFriends.toString());
        m_progressBar.setValue(39);
        m_pictures.setImage1Visible(true);
        m_pictures.setImage2Visible(false);
    }
    if (address.contains(texts::app::FriendGroupMarker)) {
        m_statusBar.setStatusText(texts::app::StatusBringUpFriends.toString());
        m_progressBar.setValue(39);
    }
    // Only a top-level document that was loaded from the address carries the
    // session; a frame's address never sets it, whatever it holds, and
    // neither does an address a page gave itself.
    if (topLevel && loaded) {
        // The frame marker is tried first, so an address that satisfies both forms is treated as
        // the older service's.
        if (auto sid = CaptureSessionId(address)) {
            m_sessionId = std::move(*sid);
            m_sessionIdBox.setText(m_sessionId);
            m_singlePage = false;
        } else if (singlePageSid) {
            m_sessionId = std::move(*singlePageSid);
            m_sessionIdBox.setText(m_sessionId);
            m_singlePage = true;
        }
    }
}

void SessionTracker::setLoggedIn(bool loggedIn)
{
    // Repeated mail or login pages stop here, so the callback hears only real changes.
    if (loggedIn == m_loggedIn)
        return;
    m_loggedIn = loggedIn;
    if (m_loginChanged)
        m_loginChanged(loggedIn);
}

void SessionTracker::downloadNotification()
{
    m_browser.setSilent(true);
}

void SessionTracker::logout()
{
    // This branch leaves the pictures and the login flag alone; they change once an address
    // matching the login rule arrives.
    if (!m_singlePage) {
        m_browser.navigate(LogoutAddress(m_mailHomeUrl, m_sessionId));
        return;
    }
    // The session data goes before the navigation, so that the front page is not requested with
    // the old session. m_sessionId keeps the last captured value.
    m_browser.deleteSessionData();
    m_singlePage = false;
    setLoggedIn(false);
    m_browser.navigate(m_mailHomeUrl);
    showLoggedOut();
}

} // namespace qqf
