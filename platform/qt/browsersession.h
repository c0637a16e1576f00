#pragma once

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
    void handOver(const QUrl &url);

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

    QWebEngineProfile *m_profile = nullptr;
    AddressTest m_inService;
    Desktop *m_desktop = nullptr;
    SaveQuestion m_saveQuestion;
    FileNameRule m_fileNameRule;
    QList<QPointer<QWidget>> m_windows;
    std::chrono::milliseconds m_newWindowWait { std::chrono::seconds(10) };
    bool m_silent = false;
};

} // namespace qqf
