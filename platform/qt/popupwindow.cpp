#include "popupwindow.h"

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

void PopupWindow::showTitle()
{
    // The host stands beside the page's own title: a page can name itself
    // anything, but not the place it came from.
    const QString host = m_page->url().host();
    const QString title = m_page->title();
    if (host.isEmpty())
        setWindowTitle(title);
    else if (title.isEmpty() || title == m_page->url().toString())
        setWindowTitle(host);
    else
        setWindowTitle(title + u" - "_s + host);
}

} // namespace qqf
