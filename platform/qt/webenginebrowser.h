#pragma once

#include "browser.h"
#include "framereportchannel.h"

#include <QWebEngineView>

#include <chrono>

class QWebEngineProfile;

namespace qqf {

class WebEnginePage;

// The hosted web browser: a Qt WebEngine view behind the Browser interface.
// It keeps nothing on disk: its profile is off the record, so no cookie, cache
// entry or password outlives the run.
class WebEngineBrowser final : public QWebEngineView, public Browser
{
    Q_OBJECT

public:
    explicit WebEngineBrowser(QWidget *parent = nullptr);
    ~WebEngineBrowser() override;

    // Where the notifications go; the owner keeps `events` alive while set.
    void setEvents(BrowserEvents *events) { m_events = events; }

    void navigate(const QString &address) override;
    void stop() override;
    QString locationUrl() const override;
    void execCommand(const QString &command) override;
    void setSilent(bool silent) override;
    const void *object() const override { return static_cast<const QObject *>(this); }

    // Gives the page's focus back to the frame the user last clicked or typed
    // in, so that the editing commands act on it; waits up to `timeout` for
    // the page to have done so. False when no such frame is known.
    bool focusWorkedFrame(std::chrono::milliseconds timeout = std::chrono::seconds(2));

    // What DocumentComplete passes for every frame's document.
    const void *frameObject() const { return &m_frameObject; }
    WebEnginePage *webPage() const { return m_page; }

private:
    void onLoadStarted();
    void onLoadFinished(bool ok);
    void onFrameLoaded(const QString &address);

    const FrameReportChannel m_frameChannel;
    QWebEngineProfile *m_profile = nullptr;
    WebEnginePage *m_page = nullptr;
    BrowserEvents *m_events = nullptr;
    // Only its address matters: the identity of "a frame" in DocumentComplete.
    const char m_frameObject = 0;
};

} // namespace qqf
