#pragma once

#include <QString>

namespace qqf {

// A value that outlives a handler, kept as a text (a hidden text box of the
// main window in the program).
class TextBox
{
public:
    virtual ~TextBox() = default;
    virtual QString text() const = 0;
    virtual void setText(const QString &text) = 0;
};

// A text box that only holds its text: for hosts without a window.
class PlainTextBox final : public TextBox
{
public:
    explicit PlainTextBox(QString text = {}) : m_text(std::move(text)) { }
    QString text() const override { return m_text; }
    void setText(const QString &text) override { m_text = text; }

private:
    QString m_text;
};

} // namespace qqf
