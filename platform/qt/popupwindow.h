#pragma once

#include <QMainWindow>

class QWebEngineView;

namespace qqf {

class ElidedLabel;
class WebEnginePage;

// A plain browser window for a page that a page opened (window.open, a link
// with a target): the page, its title, and a status line for its downloads.
// It takes the page over and goes when closed, or when its page asks to close.
class PopupWindow final : public QMainWindow
{
    Q_OBJECT

public:
    explicit PopupWindow(WebEnginePage *page);
    ~PopupWindow() override;

    QWebEngineView *view() const { return m_view; }
    WebEnginePage *page() const { return m_page; }
    // What became of a download that the page started, in the status line.
    void showDownloadStatus(const QString &text);

private:
    void showTitle();

    QWebEngineView *m_view = nullptr;
    WebEnginePage *m_page = nullptr;
    ElidedLabel *m_downloadStatus = nullptr;
};

} // namespace qqf
