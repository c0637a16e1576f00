#pragma once

#include <QString>
#include <QStringView>
#include <QUrl>

#include <functional>
#include <optional>

namespace qqf {

class Browser;
class ProgressBar;
class StatusBar;
class TextBox;

// The two logout pictures: Image1 (inactive, grey) and Image2 (active, green).
class LogoutPictures
{
public:
    virtual ~LogoutPictures() = default;
    virtual void setImage1Visible(bool visible) = 0;
    virtual void setImage2Visible(bool visible) = 0;
    virtual void setImage1ToolTip(const QString &toolTip) = 0;
    virtual void setImage2ToolTip(const QString &toolTip) = 0;
};

// The session value in a top-level mail frame address: the text after
// "cgi-bin/frame_html?sid=" up to its next occurrence, cut before "&r=".
// Nothing when the marker is not there.
std::optional<QString> CaptureSessionId(QStringView address);

// The session value of the later single-page mail service's page,
// "…/home/index?sid=…": up to the next "&" or "#". Nothing when the address
// is not that page's or has no session value.
std::optional<QString> CaptureSinglePageSessionId(const QUrl &address);

// The address that logs the session out.
QString LogoutAddress(QStringView mailHomeUrl, QStringView sessionId);

// Follows the login from the addresses the browser completes.
class SessionTracker
{
public:
    SessionTracker(Browser &browser, StatusBar &statusBar, ProgressBar &progressBar,
                   LogoutPictures &pictures, TextBox &sessionIdBox, QString mailHomeUrl)
        : m_browser(browser), m_statusBar(statusBar), m_progressBar(progressBar),
          m_pictures(pictures), m_sessionIdBox(sessionIdBox), m_mailHomeUrl(std::move(mailHomeUrl))
    {
    }

    // The mail service's addresses (the window's MailServiceScope); only
    // there does a single-page mail page count. None without it.
    void setServiceScope(std::function<bool(const QUrl &)> inService)
    {
        m_inService = std::move(inService);
    }

    // The address rules, in order; each rule whose test holds takes effect.
    // `topLevel` tells the browser's own document from a frame's.
    void documentComplete(bool topLevel, const QString &address);
    // The top-level address changed without a load (a route of a page drawn
    // by its scripts): the rules apply, but the page wrote that address
    // itself, so no session value is taken from it.
    void addressChanged(const QString &address);
    // DownloadBegin and DownloadComplete alike.
    void downloadNotification();
    // A click on the active logout picture. The single-page service has no
    // logout address: its session is forgotten instead, and the front page
    // shown.
    void logout();
    // The session value last captured; empty before the first.
    const QString &sessionId() const { return m_sessionId; }
    // Logged in: a mail page came since the last login page or logout.
    bool loggedIn() const { return m_loggedIn; }
    // Told each time loggedIn() changes.
    void setLoginChanged(std::function<void(bool loggedIn)> changed)
    {
        m_loginChanged = std::move(changed);
    }

private:
    // The login page's status and the grey picture.
    void showLoggedOut();
    void applyRules(bool topLevel, const QString &address, bool loaded);
    void setLoggedIn(bool loggedIn);

    Browser &m_browser;
    StatusBar &m_statusBar;
    ProgressBar &m_progressBar;
    LogoutPictures &m_pictures;
    // Shows the session value (Text1); written, never read.
    TextBox &m_sessionIdBox;
    QString m_sessionId;
    QString m_mailHomeUrl;
    std::function<bool(const QUrl &)> m_inService;
    std::function<void(bool)> m_loginChanged;
    // The last mail page was the single-page service's.
    bool m_singlePage = false;
    bool m_loggedIn = false;
};

} // namespace qqf
