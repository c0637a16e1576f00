#pragma once

#include <QString>

#include <optional>

namespace qqf {

// Modal message boxes: one OK button, no icon. Returns when the user has closed
// the box. An empty title shows the application title.
class MessageBox
{
public:
    virtual ~MessageBox() = default;
    virtual void show(const QString &text, const QString &title = {}) = 0;
    // Asks for a line of text: a prompt, an edit field holding `initial`, OK
    // and Cancel. The text when the user chose OK; nothing on Cancel.
    virtual std::optional<QString> askText(const QString &prompt, const QString &initial,
                                           const QString &title = {}) = 0;
};

} // namespace qqf
