#pragma once

#include "platform/browser.h"

#include <QUrl>
#include <QWidget>

#include <chrono>
#include <functional>

class QLabel;

namespace qqf {

class Desktop;

// The browser of the Windows build made without a web view (mingw-w64 has no
// Qt WebEngine): where the page would be, it says so and how to build the
// full program. Nothing is ever loaded; the lists it reads are empty, so the
// extraction finds no friends and says so, and the rest of the window works.
class NoViewBrowser final : public QWidget, public Browser
{
    Q_OBJECT

public:
    explicit NoViewBrowser(QWidget *parent = nullptr);

    void setEvents(BrowserEvents *events) { m_events = events; }
    void setServiceScope(std::function<bool(const QUrl &)> inService, Desktop *desktop);

    void navigate(const QString &address) override;
    void stop() override { }
    QString locationUrl() const override { return QString(); }
    void execCommand(BrowserCommand command) override { Q_UNUSED(command) }
    void setSilent(bool silent) override { Q_UNUSED(silent) }
    PageList readList(const std::function<void(int percent)> &progress,
                      const std::function<bool()> &stop = {}) override;
    void deleteSessionData() override { }
    QList<GroupPanelEntry> readGroupPanel() override { return {}; }
    GroupOpening openGroup(const GroupPanelEntry &entry, std::chrono::milliseconds timeout,
                           const std::function<bool()> &stop) override;

    // No frame is ever worked in.
    bool focusWorkedFrame(std::chrono::milliseconds timeout = std::chrono::seconds(2));

    // The address the window asked for, which this build cannot show.
    QString requestedAddress() const { return m_requested; }

Q_SIGNALS:
    void downloadStatus(const QString &text);

private:
    QLabel *m_notice = nullptr;
    BrowserEvents *m_events = nullptr;
    QString m_requested;
};

} // namespace qqf
