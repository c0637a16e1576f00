#pragma once

#include "platform/desktop.h"
#include "tests/support/testlog.h"

namespace qqf::test {

// Logs what the program asks of the desktop; starts and opens nothing.
class FakeDesktop final : public Desktop
{
public:
    explicit FakeDesktop(Log &log) : m_log(log) { }
    bool startCommandLine(const QString &commandLine) override
    {
        m_log.add(QStringLiteral("start ") + commandLine);
        return startSucceeds;
    }
    bool openFolder(const QString &folder) override
    {
        m_log.add(QStringLiteral("folder ") + folder);
        return opensSucceed;
    }
    bool openTextFile(const QString &file) override
    {
        m_log.add(QStringLiteral("text ") + file);
        return opensSucceed;
    }
    bool openWebAddress(const QString &address) override
    {
        m_log.add(QStringLiteral("web ") + address);
        return opensSucceed;
    }
    bool isOrdinaryFile(const QString &path) const override
    {
        m_log.add(QStringLiteral("probe ") + path);
        return false;
    }
    void quitNow() override { m_log.add(QStringLiteral("quit")); }
    bool startSucceeds = true;
    // What openFolder(), openTextFile() and openWebAddress() answer.
    bool opensSucceed = true;

private:
    Log &m_log;
};

} // namespace qqf::test
