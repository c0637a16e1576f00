#pragma once

#include "platform/messagebox.h"

class QWidget;

namespace qqf {

// Message boxes as modal QMessageBox windows, named "qqfMessageBox" so that
// tests can find them.
class WidgetMessageBox final : public MessageBox
{
public:
    // `applicationTitle` is shown when a message names no title of its own.
    explicit WidgetMessageBox(QString applicationTitle, QWidget *parent = nullptr);

    void show(const QString &text, const QString &title = {}) override;
    // A QInputDialog named "qqfInputBox".
    std::optional<QString> askText(const QString &prompt, const QString &initial,
                                   const QString &title = {}) override;

private:
    QString m_applicationTitle;
    QWidget *m_parent;
};

} // namespace qqf
