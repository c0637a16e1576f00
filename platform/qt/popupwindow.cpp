#include "popupwindow.h"

#include "platform/platformtexts.h"
#include "platform/qt/elidedlabel.h"
#include "platform/qt/webenginepage.h"

#include <QStatusBar>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

namespace qqf {

PopupWindow::PopupWindow(WebEnginePage *page) : m_view(new QWebEngineView(this)), m_page(page)
{
    setObjectName(u"popupWindow"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    m_page->setParent(this);
    m_view->setPage(m_page);
    setCentralWidget(m_view);
    statusBar()->setSizeGripEnabled(true);
    m_downloadStatus = new ElidedLabel(statusBar());
    m_downloadStatus->setObjectName(u"downloadStatus"_s);
    statusBar()->addWidget(m_downloadStatus, 1);
    resize(1000, 720);

    connect(m_page, &QWebEnginePage::titleChanged, this, &PopupWindow::showTitle);
    connect(m_page, &QWebEnginePage::urlChanged, this, &PopupWindow::showTitle);
    connect(m_page, &QWebEnginePage::windowCloseRequested, this, &QWidget::close);
    showTitle();
}

PopupWindow::~PopupWindow()
{
    // The page goes before the view that shows it.
    m_view->setPage(nullptr);
    delete m_page;
}

void PopupWindow::showDownloadStatus(const QString &text)
{
    m_downloadStatus->setWholeText(text);
}

void PopupWindow::showTitle()
{
    // The host stands beside the page's own title: a page can name itself
    // anything, but not the place it came from. An empty page that its opener
    // wrote into has no place of its own, and says so.
    const QUrl url = m_page->url();
    const QString title = m_page->title();
    const bool blank = url.isEmpty() || url.scheme() == u"about"_s;
    // A blob's address holds the address of the page that made it.
    const QString host = blank          ? texts::platform::NoAddress.toString()
            : url.scheme() == u"blob"_s ? QUrl(url.path()).host()
                                        : url.host();
    if (host.isEmpty())
        setWindowTitle(title);
    else if (title.isEmpty() || title == url.toString())
        setWindowTitle(host);
    else
        setWindowTitle(title + u" - "_s + host);
}

} // namespace qqf
