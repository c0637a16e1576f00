#pragma once

#include "textbox.h"

#include <QLineEdit>

namespace qqf {

// A hidden text box of the window that holds one of the program's values.
class LineEditTextBox final : public TextBox
{
public:
    explicit LineEditTextBox(QLineEdit *edit) : m_edit(edit) { }
    QString text() const override { return m_edit->text(); }
    void setText(const QString &text) override { m_edit->setText(text); }

private:
    QLineEdit *m_edit;
};

} // namespace qqf
