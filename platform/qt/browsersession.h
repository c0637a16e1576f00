#pragma once

#include "platform/qt/gesturechannel.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <chrono>
#include <functional>

class QWebEngineDownloadRequest;
class QWebEnginePage;
class QWebEngineProfile;
class QWidget;

namespace qqf {

class Desktop;
class WebEnginePage;

// What every page of one browser shares: the profile (off the record, so
// cookies and cache stay in memory), the silence of dialogs, which top-level
// addresses the pages show themselves, the windows that pages open, and the
// downloads they start. The windows and their pages go with the session,
// before the profile.
//
// A page can ask for much without the user: windows, the desktop's browser,
// downloads. What it gets follows the user's clicks in the pages of the
// service (the gesture channel tells of them):
// - a page opens a window only from a click (Chromium's rule for window.open
//   once pages may not open windows on their own);
// - an address outside the service goes to the desktop only when a click in
//   a page of the service came just before it; one click, one address, and
//   not more than one a second; a click in a frame of another site counts
//   for nothing;
// - one download asks at a time; after the first, a download asks only when
//   a click came just before it, and is refused otherwise.
class BrowserSession final : public QObject
{
    Q_OBJECT

public:
    // Where a top-level navigation goes.
    enum class Route {
        Show,     // the page loads it
        HandOver, // the desktop's browser (or mail program) opens it instead
        Refuse,   // nobody opens it
    };
    using AddressTest = std::function<bool(const QUrl &)>;
    // Asks where to save a download; `suggested` is the path offered first.
    // An empty answer saves nothing.
    using SaveQuestion = std::function<QString(QWidget *parent, const QString &suggested)>;
    // The file name to offer for the one a server suggests.
    using FileNameRule = std::function<QString(const QString &suggested)>;

    explicit BrowserSession(QObject *parent = nullptr);
    ~BrowserSession() override;

    QWebEngineProfile *profile() const { return m_profile; }

    bool isSilent() const { return m_silent; }
    void setSilent(bool silent) { m_silent = silent; }

    // Pages show the top-level addresses that `inService` accepts (and blank
    // pages); web and mail addresses outside it go to `desktop`, the rest
    // nowhere. Without a test every address is shown.
    void setServiceScope(AddressTest inService, Desktop *desktop);
    Route route(const QUrl &url) const;
    // Hands `url` (a HandOver address) to the desktop when a click of the
    // user allows it (see above); forgets it otherwise.
    void handOverAfterGesture(const QUrl &url);

    // Where the pages' scripts report the user's clicks, and what to do with
    // a report: a click in a frame whose origin is `origin`.
    const GestureChannel &gestureChannel() const { return m_gestureChannel; }
    void noteGesture(const QUrl &origin);

    // Shows a page that a page asked for in a window of its own.
    void openWindow(WebEnginePage *page);
    // How long a page made for a new window may go without a document of its
    // own before it is dropped, never shown (10 seconds unless set).
    std::chrono::milliseconds newWindowWait() const { return m_newWindowWait; }
    void setNewWindowWait(std::chrono::milliseconds wait) { m_newWindowWait = wait; }
    // The windows open now, oldest first.
    QList<QWidget *> windows() const;

    void setSaveQuestion(SaveQuestion question) { m_saveQuestion = std::move(question); }
    // Without a rule, the server's name is offered as it is (as far as Qt
    // WebEngine lets it through).
    void setFileNameRule(FileNameRule rule) { m_fileNameRule = std::move(rule); }

Q_SIGNALS:
    void windowOpened(QWidget *window);
    // What became of a download, for a status line; `page` started it.
    void downloadStatus(QWebEnginePage *page, const QString &text);

private:
    void onDownloadRequested(QWebEngineDownloadRequest *download);
    void follow(QWebEngineDownloadRequest *download);
    void handOver(const QUrl &url);
    // Whether a click of the user came a moment ago.
    bool hasFreshGesture() const;

    QWebEngineProfile *m_profile = nullptr;
    AddressTest m_inService;
    Desktop *m_desktop = nullptr;
    SaveQuestion m_saveQuestion;
    FileNameRule m_fileNameRule;
    QList<QPointer<QWidget>> m_windows;
    std::chrono::milliseconds m_newWindowWait { std::chrono::seconds(10) };
    bool m_silent = false;

    GestureChannel m_gestureChannel;
    // Since the last click in a page of the service; invalid before the first.
    QElapsedTimer m_gesture;
    bool m_gestureHandedOver = false;
    bool m_gestureDownloaded = false;
    QElapsedTimer m_lastHandOver;
    // A save question is open.
    bool m_asking = false;
    int m_downloadsAsked = 0;
};

} // namespace qqf
