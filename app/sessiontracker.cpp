#include "sessiontracker.h"

#include "apptexts.h"
#include "browser.h"
#include "statusbar.h"
#include "textbox.h"

namespace qqf {

std::optional<QString> CaptureSessionId(QStringView address)
{
    const qsizetype marker = address.indexOf(texts::SessionMarker);
    if (marker < 0)
        return std::nullopt;
    QStringView sid = address.sliced(marker + texts::SessionMarker.size());
    const qsizetype next = sid.indexOf(texts::SessionMarker);
    if (next >= 0)
        sid = sid.first(next);
    const qsizetype end = sid.indexOf(texts::SessionEndMarker);
    if (end >= 0)
        sid = sid.first(end);
    return sid.toString();
}

QString LogoutAddress(QStringView mailHomeUrl, QStringView sessionId)
{
    return mailHomeUrl % texts::LogoutPath % sessionId % texts::LogoutTail;
}

void SessionTracker::documentComplete(bool topLevel, const QString &address)
{
    if (address.contains(texts::LoginPageMarker)) {
        m_statusBar.setStatusText(texts::StatusLogin.toString());
        m_pictures.setImage1Visible(true);
        m_pictures.setImage1ToolTip(texts::LogoutToolTip.toString());
        m_pictures.setImage2Visible(false);
    }
    if (address.contains(texts::MailFrameMarker)) {
        m_statusBar.setStatusText(texts::StatusLoggedIn.toString());
        m_pictures.setImage1Visible(false);
        m_pictures.setImage2Visible(true);
        m_pictures.setImage2ToolTip(texts::LogoutToolTip.toString());
    }
    if (address.contains(texts::ContactMarker)) {
        m_statusBar.setStatusText(texts::StatusBringUpFriends.toString());
        m_progressBar.setValue(39);
        m_pictures.setImage1Visible(true);
        m_pictures.setImage2Visible(false);
    }
    if (address.contains(texts::FriendGroupMarker)) {
        m_statusBar.setStatusText(texts::StatusBringUpFriends.toString());
        m_progressBar.setValue(39);
    }
    // Only the top-level document carries the session; a frame's address
    // never sets it, whatever it holds.
    if (topLevel) {
        if (auto sid = CaptureSessionId(address))
            m_sessionId.setText(*sid);
    }
}

void SessionTracker::downloadNotification()
{
    m_browser.setSilent(true);
}

void SessionTracker::logout()
{
    m_browser.navigate(LogoutAddress(m_mailHomeUrl, m_sessionId.text()));
}

} // namespace qqf
