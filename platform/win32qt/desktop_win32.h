#pragma once

#include "platform/desktop.h"

namespace qqf {

// The desktop commands on Windows: Explorer, Notepad and the shell.
class Win32Desktop final : public Desktop
{
public:
    bool startCommandLine(const QString &commandLine) override;
    bool openFolder(const QString &folder) override;
    bool openTextFile(const QString &file) override;
    bool openWebAddress(const QString &address) override;
    bool isOrdinaryFile(const QString &path) const override;
    [[noreturn]] void quitNow() override;
};

} // namespace qqf
