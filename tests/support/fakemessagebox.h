#pragma once

#include "platform/messagebox.h"
#include "tests/support/testlog.h"

#include <functional>

namespace qqf::test {

// Logs each message as "message [title] text" and returns at once, as if the
// user had closed the box; `onShow` runs while the box would be open.
class FakeMessageBox final : public MessageBox
{
public:
    explicit FakeMessageBox(Log &log) : m_log(log) { }
    void show(const QString &text, const QString &title) override
    {
        m_log.add(QStringLiteral("message [") + title + QStringLiteral("] ") + text);
        if (onShow)
            onShow();
    }
    std::function<void()> onShow;

private:
    Log &m_log;
};

} // namespace qqf::test
