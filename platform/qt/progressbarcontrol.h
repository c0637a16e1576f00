#pragma once

#include "platform/statusbar.h"

class QProgressBar;

namespace qqf {

// A QProgressBar with the range 0 to 100. The value is kept as given (within
// the range); the bar shows it rounded to a whole number.
class ProgressBarControl final : public ProgressBar
{
public:
    explicit ProgressBarControl(QProgressBar *bar);

    void setValue(float value) override;
    float value() const override { return m_value; }

    QProgressBar *bar() const { return m_bar; }

private:
    QProgressBar *m_bar;
    float m_value = 0;
};

} // namespace qqf
