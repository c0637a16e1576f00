#include "sessiontracker.h"

#include "app/apptexts.h"
#include "platform/browser.h"
#include "platform/statusbar.h"
#include "platform/textbox.h"

namespace qqf {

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

QString LogoutAddress(QStringView mailHomeUrl, QStringView sessionId)
{
    return mailHomeUrl % texts::app::LogoutPath % sessionId % texts::app::LogoutTail;
}

void SessionTracker::documentComplete(bool topLevel, const QString &address)
{
    if (address.contains(texts::app::LoginPageMarker)) {
        m_statusBar.setStatusText(texts::app::StatusLogin.toString());
        m_pictures.setImage1Visible(true);
        m_pictures.setImage1ToolTip(texts::app::LogoutToolTip.toString());
        m_pictures.setImage2Visible(false);
    }
    if (address.contains(texts::app::MailFrameMarker)) {
        m_statusBar.setStatusText(texts::app::StatusLoggedIn.toString());
        m_pictures.setImage1Visible(false);
        m_pictures.setImage2Visible(true);
        m_pictures.setImage2ToolTip(texts::app::LogoutToolTip.toString());
    }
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
    // Only the top-level document carries the session; a frame's address
    // never sets it, whatever it holds.
    if (topLevel) {
        if (auto sid = CaptureSessionId(address)) {
            m_sessionId = std::move(*sid);
            m_sessionIdBox.setText(m_sessionId);
        }
    }
}

void SessionTracker::downloadNotification()
{
    m_browser.setSilent(true);
}

void SessionTracker::logout()
{
    m_browser.navigate(LogoutAddress(m_mailHomeUrl, m_sessionId));
}

} // namespace qqf
