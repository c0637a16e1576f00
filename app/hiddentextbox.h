#pragma once

#include "platform/textbox.h"

#include <QWidget>

namespace qqf {

// A hidden text box of the window that holds one of the program's values. It
// is never shown and never edited, so it holds its text whole: an edit control
// would cut it (QLineEdit keeps at most 32,767 characters) or rewrite it (a
// text document turns no-break spaces and line ends into others).
class HiddenTextBox final : public QWidget, public TextBox
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)

public:
    explicit HiddenTextBox(QWidget *parent = nullptr) : QWidget(parent) { hide(); }
    QString text() const override { return m_text; }
    void setText(const QString &text) override { m_text = text; }

private:
    QString m_text;
};

} // namespace qqf
