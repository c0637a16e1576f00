#pragma once

#include <QString>

namespace qqf {

// Starting other programs and opening things with the desktop's handlers.
class Desktop
{
public:
    virtual ~Desktop() = default;

    // Starts a command line with a normal, focused window (window style 1),
    // without waiting. False when the start failed.
    virtual bool startCommandLine(const QString &commandLine) = 0;
    // Opens a folder in the system's file manager ("explorer" on Windows).
    virtual bool openFolder(const QString &folder) = 0;
    // Opens a text file in the system's text editor (Notepad on Windows).
    virtual bool openTextFile(const QString &file) = 0;
    // Opens a web address with the default handler; on Windows ShellExecuteW
    // with no owner, no verb, no parameters, no directory and show command 0.
    // False when no handler could be started for it (elsewhere than on
    // Windows: no xdg-open and no browser found); Windows always says true.
    virtual bool openWebAddress(const QString &address) = 0;
    // Tells whether `path` is an ordinary file (not a folder, hidden or system file).
    virtual bool isOrdinaryFile(const QString &path) const = 0;
    // Ends the process at once; no close handling runs.
    virtual void quitNow() = 0;
};

} // namespace qqf
