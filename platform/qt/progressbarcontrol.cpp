/*
 * Clamps progress to the range and mirrors it in the bar.
 */
#include "progressbarcontrol.h"

#include <QProgressBar>

#include <algorithm>
#include <cmath>

namespace qqf {

namespace {
constexpr float Minimum = 0;
constexpr float Maximum = 100;
} // namespace

ProgressBarControl::ProgressBarControl(QProgressBar *bar) : m_bar(bar)
{
    m_bar->setRange(int(Minimum), int(Maximum));
    m_bar->setValue(int(Minimum));
}

void ProgressBarControl::setValue(float value)
{
    // NaN would pass through std::clamp, so the previous value stays.
    if (std::isnan(value))
        return;
    m_value = std::clamp(value, Minimum, Maximum);
    // 99.5 shows as 100 while m_value stays 99.5.
    m_bar->setValue(int(std::lround(m_value)));
}

} // namespace qqf
