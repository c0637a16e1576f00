/*
 * Logs each status text and keeps the latest for statusText(), which gives a null string until one
 * is set; the log must outlive it.
 */
#pragma once

#include "platform/statusbar.h"
#include "tests/support/testlog.h"

namespace qqf::test {

class FakeStatusBar final : public StatusBar
{
public:
    explicit FakeStatusBar(Log &log) : m_log(log) { }
    void setStatusText(const QString &text) override
    {
        m_log.add(QStringLiteral("status ") + text);
        m_text = text;
    }
    QString statusText() const override { return m_text; }

private:
    Log &m_log;
    QString m_text;
};

} // namespace qqf::test
