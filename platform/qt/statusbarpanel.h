#pragma once

#include "platform/statusbar.h"

class QLabel;
class QStatusBar;

namespace qqf {

// Panel 1 of a QStatusBar: a label that the panel adds to the bar.
class StatusBarPanel final : public StatusBar
{
public:
    explicit StatusBarPanel(QStatusBar *bar, int stretch = 0);

    void setStatusText(const QString &text) override;
    QString statusText() const override;

    // For the window's layout (the panel's width).
    QLabel *label() const { return m_label; }

private:
    QLabel *m_label;
};

} // namespace qqf
