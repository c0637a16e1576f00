#pragma once

#include <QTimer>
#include <QWebEnginePage>

namespace qqf {

class BrowserSession;
class FrameReportChannel;

// Answers what a page may ask of the program: JavaScript dialogs, certificate
// errors, new windows, and which top-level addresses it shows.
// - When the session is silent, no dialog reaches the user.
// - A bad certificate always stops the load; when it stopped the top-level
//   document, a short page says so in its place.
// - A top-level navigation outside the session's scope is handed to the
//   desktop when the user's click led to it (the session decides), refused
//   otherwise, and the page stays where it was; frames are left alone.
// - A new window is a page of the same session, shown in a window of its own
//   once a document of an address (not an empty page) has come into it;
//   dropped when none comes within a few seconds.
// Reports of the frame channel arrive as console messages and leave as
// frameLoaded(), those of the gesture channel go to the session; nothing else
// of the page's console goes anywhere.
class WebEnginePage final : public QWebEnginePage
{
    Q_OBJECT

public:
    // `frameChannel` may be null: the page then reports no frames.
    WebEnginePage(BrowserSession *session, const FrameReportChannel *frameChannel,
                  QObject *parent = nullptr);

    void setSilent(bool silent);
    bool isSilent() const;
    // The address the top-level document was loaded from: the last main-frame
    // navigation the browser itself made, redirects followed. A page's script
    // can change url() within its document (history.replaceState) but not this.
    QUrl documentUrl() const { return m_documentUrl; }
    // Whether the page shows the program's note on a refused certificate
    // instead of a document of the site.
    bool showsCertificateRefusal() const { return m_refusal == Refusal::Shown; }

Q_SIGNALS:
    void frameLoaded(const QString &address);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg,
                          const QString &defaultValue, QString *result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int lineNumber, const QString &sourceID) override;

private:
    enum class Refusal { None, Pending, Loading, Shown };

    void onLoadFinished(bool ok);
    void awaitWindow();
    void showOnceItHasADocument();

    BrowserSession *m_session;
    const FrameReportChannel *m_frameChannel;
    QUrl m_documentUrl;
    QString m_refusedHost;
    Refusal m_refusal = Refusal::None;
    // A page made for a new window that has no window yet.
    bool m_awaitingWindow = false;
    QTimer m_documentWait;
};

} // namespace qqf
