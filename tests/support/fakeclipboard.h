#pragma once

#include "platform/clipboard.h"
#include "tests/support/testlog.h"

#include <optional>

namespace qqf::test {

// A clipboard in memory that logs clearing and waiting. A copy handed over
// with copyLater() arrives only while the clipboard is waited for.
class FakeClipboard final : public Clipboard
{
public:
    explicit FakeClipboard(Log &log) : m_log(log) { }
    void clear() override
    {
        m_log.add(QStringLiteral("clear"));
        m_text.clear();
    }
    QString text() const override { return m_text; }
    bool waitForChange(std::chrono::milliseconds) override
    {
        m_log.add(QStringLiteral("wait"));
        if (m_copied) {
            m_text = *m_copied;
            m_copied.reset();
            return true;
        }
        return false;
    }
    void copyLater(const QString &text) { m_copied = text; }

private:
    Log &m_log;
    QString m_text;
    std::optional<QString> m_copied;
};

} // namespace qqf::test
