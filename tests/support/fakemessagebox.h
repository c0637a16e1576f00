#pragma once

#include "platform/messagebox.h"
#include "tests/support/testlog.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace qqf::test {

// Logs each message as "message [title] text" and returns at once, as if the
// user had closed the box; `onShow` runs while the box would be open. A
// question is logged as "ask [title] prompt | initial" and answered with
// `answer` (nothing: Cancel). The texts shown are kept in `shown` too.
class FakeMessageBox final : public MessageBox
{
public:
    explicit FakeMessageBox(Log &log) : m_log(log) { }
    void show(const QString &text, const QString &title) override
    {
        m_log.add(QStringLiteral("message [") + title + QStringLiteral("] ") + text);
        shown.append(text);
        if (onShow)
            onShow();
    }
    std::optional<QString> askText(const QString &prompt, const QString &initial,
                                   const QString &title) override
    {
        m_log.add(QStringLiteral("ask [") + title + QStringLiteral("] ") + prompt
                  + QStringLiteral(" | ") + initial);
        return answer;
    }
    std::function<void()> onShow;
    std::optional<QString> answer;
    QStringList shown;

private:
    Log &m_log;
};

} // namespace qqf::test
