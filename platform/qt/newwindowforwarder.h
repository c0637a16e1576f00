#pragma once

#include <QWebEnginePage>

namespace qqf {

// The page handed out for a request to open a new window: it never loads
// anything itself. Its first navigation goes to `target` instead, and then it
// deletes itself.
class NewWindowForwarder final : public QWebEnginePage
{
    Q_OBJECT

public:
    NewWindowForwarder(QWebEngineProfile *profile, QWebEnginePage *target);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    QWebEnginePage *m_target;
    bool m_forwarded = false;
};

} // namespace qqf
