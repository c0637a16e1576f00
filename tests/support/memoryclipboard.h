#pragma once

#include "platform/clipboard.h"

namespace qqf::test {

// A clipboard in memory; what is set on it counts as a change.
class MemoryClipboard final : public Clipboard
{
public:
    void clear() override { m_text.clear(); }
    QString text() const override { return m_text; }
    bool waitForChange(std::chrono::milliseconds) override { return m_changed; }
    void setText(const QString &text)
    {
        m_text = text;
        m_changed = true;
    }

private:
    QString m_text;
    bool m_changed = false;
};

} // namespace qqf::test
