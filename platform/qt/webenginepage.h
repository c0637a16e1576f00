#pragma once

#include <QWebEnginePage>

namespace qqf {

class FrameReportChannel;

// Answers what a page may ask of the program: JavaScript dialogs, certificate
// errors and new windows. When silent, no dialog reaches the user; a bad
// certificate always stops the load; a new window loads in this page instead.
// Reports of the frame channel arrive as console messages and leave as
// frameLoaded(); nothing else of the page's console goes anywhere.
class WebEnginePage final : public QWebEnginePage
{
    Q_OBJECT

public:
    WebEnginePage(QWebEngineProfile *profile, const FrameReportChannel *frameChannel,
                  QObject *parent = nullptr);

    void setSilent(bool silent) { m_silent = silent; }
    bool isSilent() const { return m_silent; }
    // The address the top-level document was loaded from: the last main-frame
    // navigation the browser itself made, redirects followed. A page's script
    // can change url() within its document (history.replaceState) but not this.
    QUrl documentUrl() const { return m_documentUrl; }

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
    const FrameReportChannel *m_frameChannel;
    QUrl m_documentUrl;
    bool m_silent = false;
};

} // namespace qqf
