#pragma once

#include <QString>

namespace qqf {

// Modal message boxes: one OK button, no icon. Returns when the user has closed
// the box. An empty title shows the application title.
class MessageBox
{
public:
    virtual ~MessageBox() = default;
    virtual void show(const QString &text, const QString &title = {}) = 0;
};

} // namespace qqf
