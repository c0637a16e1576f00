#include "browsersession.h"

#include "platform/desktop.h"
#include "platform/platformtexts.h"
#include "platform/qt/downloadfailure.h"
#include "platform/qt/downloadnamelimit.h"
#include "platform/qt/popupwindow.h"
#include "platform/qt/webenginepage.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

namespace qqf {
namespace {

// How long a click allows what follows from it: long enough for a link's
// address to come back redirected, short enough that a page cannot save one
// up for later.
constexpr qint64 GestureLifeMs = 2000;
// The least time between two addresses handed to the desktop.
constexpr qint64 HandOverIntervalMs = 1000;

QString askWithFileDialog(QWidget *parent, const QString &suggested)
{
    return QFileDialog::getSaveFileName(parent, texts::platform::SaveFileTitle.toString(),
                                        suggested);
}

QString downloadsFolder()
{
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return downloads.isEmpty() ? QDir::homePath() : downloads;
}

QString percent(qint64 part, qint64 whole)
{
    return QString::number(whole > 0 ? part * 100 / whole : 0) + u'%';
}

} // namespace

BrowserSession::BrowserSession(QObject *parent)
    : QObject(parent),
      // No storage name: off the record, everything stays in memory.
      m_profile(new QWebEngineProfile(this)), m_saveQuestion(askWithFileDialog)
{
    connect(m_profile, &QWebEngineProfile::downloadRequested, this,
            &BrowserSession::onDownloadRequested);
    // window.open() works from a click only.
    m_profile->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    m_profile->scripts()->insert(m_gestureChannel.script());
}

BrowserSession::~BrowserSession()
{
    // Every page must go before the profile: the windows with theirs, then
    // the pages that never got a window.
    for (const QPointer<QWidget> &window : std::as_const(m_windows))
        delete window.data();
    qDeleteAll(findChildren<QWebEnginePage *>(Qt::FindDirectChildrenOnly));
    delete m_profile;
}

void BrowserSession::setServiceScope(AddressTest inService, Desktop *desktop)
{
    m_inService = std::move(inService);
    m_desktop = desktop;
}

BrowserSession::Route BrowserSession::route(const QUrl &url) const
{
    if (!m_inService)
        return Route::Show;
    const QString scheme = url.scheme();
    // An empty page, or a frame's inline document.
    if (scheme == u"about"_s)
        return Route::Show;
    // A blob belongs to the page that made it; its address holds that page's.
    const QUrl origin = scheme == u"blob"_s ? QUrl(url.path()) : url;
    const QString originScheme = origin.scheme();
    const bool web = originScheme == u"http"_s || originScheme == u"https"_s;
    if (web && m_inService(origin))
        return Route::Show;
    // Web and mail addresses are the desktop's to open; anything else a page
    // asks for (local files, data, other schemes) nobody opens.
    if (origin == url && (web || scheme == u"mailto"_s))
        return Route::HandOver;
    return Route::Refuse;
}

void BrowserSession::noteGesture(const QUrl &origin)
{
    // A click in a frame of another site (an advertisement) allows nothing.
    const bool web = origin.scheme() == u"http"_s || origin.scheme() == u"https"_s;
    if (!web || (m_inService && !m_inService(origin)))
        return;
    m_gesture.start();
    m_gestureHandedOver = false;
    m_gestureDownloaded = false;
}

bool BrowserSession::hasFreshGesture() const
{
    return m_gesture.isValid() && !m_gesture.hasExpired(GestureLifeMs);
}

void BrowserSession::handOverAfterGesture(const QUrl &url)
{
    if (!hasFreshGesture() || m_gestureHandedOver)
        return;
    if (m_lastHandOver.isValid() && !m_lastHandOver.hasExpired(HandOverIntervalMs))
        return;
    m_gestureHandedOver = true;
    m_lastHandOver.start();
    handOver(url);
}

void BrowserSession::handOver(const QUrl &url)
{
    // Encoded, the address is plain ASCII on its way to the desktop.
    if (m_desktop)
        m_desktop->openWebAddress(url.toString(QUrl::FullyEncoded));
}

void BrowserSession::openWindow(WebEnginePage *page)
{
    auto *window = new PopupWindow(page);
    m_windows.removeAll(nullptr);
    m_windows.append(window);
    connect(this, &BrowserSession::downloadStatus, window,
            [window](QWebEnginePage *from, const QString &text) {
                if (from == window->page())
                    window->showDownloadStatus(text);
            });
    window->show();
    Q_EMIT windowOpened(window);
}

QList<QWidget *> BrowserSession::windows() const
{
    QList<QWidget *> open;
    for (const QPointer<QWidget> &window : m_windows) {
        if (window)
            open.append(window);
    }
    return open;
}

void BrowserSession::onDownloadRequested(QWebEngineDownloadRequest *download)
{
    // Nothing is saved that the user did not place: the request is decided
    // here, and one left undecided is cancelled by Qt WebEngine.
    QPointer<QWebEnginePage> page = download->page();
    const QWebEngineView *view = page ? QWebEngineView::forPage(page) : nullptr;
    QWidget *parent = view ? view->window() : nullptr;
    const QString suggested = QFileInfo(download->downloadFileName()).fileName();
    const QString name = m_fileNameRule ? m_fileNameRule(suggested) : suggested;
    // A page that starts downloads without end must not keep the user
    // answering questions, nor keep the window from closing.
    if (m_asking) {
        download->cancel();
        Q_EMIT downloadStatus(page, texts::platform::DownloadWhileAsking.arg(name));
        return;
    }
    if (m_downloadsAsked > 0 && (!hasFreshGesture() || m_gestureDownloaded)) {
        download->cancel();
        Q_EMIT downloadStatus(page, texts::platform::DownloadWithoutClick.arg(name));
        return;
    }
    ++m_downloadsAsked;
    m_gestureDownloaded = true;
    const QPointer<QWebEngineDownloadRequest> asked = download;
    m_asking = true;
    const QString path = m_saveQuestion(parent, QDir(downloadsFolder()).filePath(name));
    m_asking = false;
    // The window may have gone while the question was open, and the download with it.
    if (!asked)
        return;
    if (path.isEmpty()) {
        download->cancel();
        Q_EMIT downloadStatus(page, texts::platform::DownloadNoTarget.arg(name));
        return;
    }
    const QFileInfo target(path);
    // Qt WebEngine cancels a download whose folder it cannot make, and calls
    // that a cancel; it is a failure, and the user hears so.
    if (!QDir().mkpath(target.absolutePath())) {
        download->cancel();
        Q_EMIT downloadStatus(
                page,
                texts::platform::DownloadFolderFailed.arg(
                        target.fileName(), QDir::toNativeSeparators(target.absolutePath())));
        return;
    }
    // A name the user made too long fails with Qt WebEngine's most general
    // reason; this one says what to change.
    if (!DownloadNameFits(target.fileName())) {
        download->cancel();
        Q_EMIT downloadStatus(
                page,
                texts::platform::DownloadFailed.arg(
                        target.fileName(),
                        DownloadFailureReason(QWebEngineDownloadRequest::FileNameTooLong)));
        return;
    }
    download->setDownloadDirectory(target.absolutePath());
    download->setDownloadFileName(target.fileName());
    download->accept();
    follow(download);
}

void BrowserSession::follow(QWebEngineDownloadRequest *download)
{
    const QPointer<QWebEnginePage> page = download->page();
    const auto report = [this, page, download] {
        const QString name = download->downloadFileName();
        const QString path = QDir::toNativeSeparators(
                QDir(download->downloadDirectory()).filePath(download->downloadFileName()));
        QString text;
        switch (download->state()) {
        case QWebEngineDownloadRequest::DownloadRequested:
        case QWebEngineDownloadRequest::DownloadInProgress:
            text = texts::platform::Downloading.arg(
                    name,
                    download->totalBytes() > 0
                            ? percent(download->receivedBytes(), download->totalBytes())
                            : QString::number(download->receivedBytes() / 1024) + u" KB"_s);
            break;
        case QWebEngineDownloadRequest::DownloadCompleted:
            text = texts::platform::Downloaded.arg(name, path);
            break;
        case QWebEngineDownloadRequest::DownloadCancelled:
            // Qt WebEngine may cancel a download after it failed: the
            // failure stays the news.
            if (download->interruptReason() == QWebEngineDownloadRequest::NoReason
                || download->interruptReason() == QWebEngineDownloadRequest::UserCanceled) {
                text = texts::platform::DownloadCancelled.arg(name);
                break;
            }
            [[fallthrough]];
        case QWebEngineDownloadRequest::DownloadInterrupted:
            text = texts::platform::DownloadFailed.arg(
                    name, DownloadFailureReason(download->interruptReason()));
            break;
        }
        Q_EMIT downloadStatus(page, text);
    };
    connect(download, &QWebEngineDownloadRequest::receivedBytesChanged, this, report);
    connect(download, &QWebEngineDownloadRequest::stateChanged, this, report);
    report();
}

} // namespace qqf
