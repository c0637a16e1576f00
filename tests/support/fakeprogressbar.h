#pragma once

#include "platform/statusbar.h"
#include "tests/support/testlog.h"

namespace qqf::test {

// Keeps its value; with a log, every value set is logged too.
class FakeProgressBar final : public ProgressBar
{
public:
    explicit FakeProgressBar(Log *log = nullptr, float start = 0) : m_log(log), m_value(start) { }
    void setValue(float value) override
    {
        if (m_log)
            m_log->add(QStringLiteral("progress ") + QString::number(value));
        m_value = value;
    }
    float value() const override { return m_value; }

private:
    Log *m_log;
    float m_value;
};

} // namespace qqf::test
