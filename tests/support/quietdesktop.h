#pragma once

#include "platform/desktop.h"

#include <QString>

namespace qqf::test {

// A desktop that starts and opens nothing.
class QuietDesktop final : public Desktop
{
public:
    bool startCommandLine(const QString &) override { return false; }
    bool openFolder(const QString &) override { return false; }
    bool openTextFile(const QString &) override { return false; }
    bool openWebAddress(const QString &) override { return false; }
    bool isOrdinaryFile(const QString &) const override { return false; }
    void quitNow() override { }
};

} // namespace qqf::test
