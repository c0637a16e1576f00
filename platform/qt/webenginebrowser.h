#pragma once

#include "platform/browser.h"
#include "platform/qt/framereportchannel.h"

#include <QWebEngineView>

#include <chrono>
#include <functional>

namespace qqf {

class BrowserSession;
class Desktop;
class WebEnginePage;

// The hosted web browser: a Qt WebEngine view behind the Browser interface.
// It keeps nothing on disk: its profile is off the record, so no cookie, cache
// entry or password outlives the run. Windows that its pages open share its
// session but report nothing to its events.
class WebEngineBrowser final : public QWebEngineView, public Browser
{
    Q_OBJECT

public:
    explicit WebEngineBrowser(QWidget *parent = nullptr);
    ~WebEngineBrowser() override;

    // Where the notifications go; the owner keeps `events` alive while set.
    void setEvents(BrowserEvents *events) { m_events = events; }
    // Top-level documents come only from addresses `inService` accepts; web
    // and mail addresses outside it open through `desktop` (kept alive by the
    // owner), and the page stays where it was. Frames are left alone.
    void setServiceScope(std::function<bool(const QUrl &)> inService, Desktop *desktop);

    void navigate(const QString &address) override;
    void stop() override;
    QString locationUrl() const override;
    void execCommand(BrowserCommand command) override;
    void setSilent(bool silent) override;
    PageList readList(const std::function<void(int percent)> &progress,
                      const std::function<bool()> &stop = {}) override;
    PageList readDigitNamedRows() override;
    void deleteSessionData() override;
    QList<GroupPanelEntry> readGroupPanel() override;
    GroupOpening openGroup(const GroupPanelEntry &entry, std::chrono::milliseconds timeout,
                           const std::function<bool()> &stop) override;

    // Gives the page's focus back to the frame the user last clicked or typed
    // in, so that the editing commands act on it; waits up to `timeout` for
    // the page to have done so. False when no such frame is known.
    bool focusWorkedFrame(std::chrono::milliseconds timeout = std::chrono::seconds(2));

    WebEnginePage *webPage() const { return m_page; }
    BrowserSession *session() const { return m_session; }

Q_SIGNALS:
    // What became of a download: a line for the status bar.
    void downloadStatus(const QString &text);

private:
    void onLoadStarted();
    void onLoadFinished(bool ok);
    void onFrameLoaded(const QString &address);
    void onUrlChanged(const QUrl &url);

    const FrameReportChannel m_frameChannel;
    BrowserSession *m_session = nullptr;
    WebEnginePage *m_page = nullptr;
    BrowserEvents *m_events = nullptr;
    // Between loadStarted and loadFinished: an address change then is the
    // load's own, not a move within the document.
    bool m_loading = false;
    QUrl m_reportedUrl;
};

} // namespace qqf
