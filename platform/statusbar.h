#pragma once

#include <QString>

namespace qqf {

// Panel 1 of the status bar: the one place where the program shows its state.
class StatusBar
{
public:
    virtual ~StatusBar() = default;
    virtual void setStatusText(const QString &text) = 0;
    virtual QString statusText() const = 0;
};

// The progress bar, range 0 to 100.
class ProgressBar
{
public:
    virtual ~ProgressBar() = default;
    virtual void setValue(float value) = 0;
    virtual float value() const = 0;
};

} // namespace qqf
