#pragma once

#include "platform/desktop.h"

namespace qqf {

// Programs and the desktop's handlers on systems other than Windows: commands
// start through QProcess, folders, files and web addresses open through
// QDesktopServices.
class QtDesktop final : public Desktop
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
