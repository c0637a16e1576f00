#pragma once

#include <QString>

#include <utility>

#include <sys/types.h>

namespace qqf::test {

// A display of the test's own: Xvfb with the openbox window manager on it, so
// that windows are placed, activated and focused as on a desktop, and input
// comes through the X server as a person's does (RealInput). Start it before the
// application connects; it sets DISPLAY for this process and its children.
class VirtualDesktop
{
public:
    // `screen` is Xvfb's: width x height x depth.
    explicit VirtualDesktop(QString screen = QStringLiteral("1280x1024x24"))
        : m_screen(std::move(screen))
    {
    }
    ~VirtualDesktop();
    VirtualDesktop(const VirtualDesktop &) = delete;
    VirtualDesktop &operator=(const VirtualDesktop &) = delete;

    // False, with the reason in error(), when a program is missing or the
    // display or the window manager did not come up.
    bool start();
    void stop();
    QString error() const { return m_error; }

private:
    QString m_screen;
    pid_t m_xvfb = 0;
    pid_t m_openbox = 0;
    QString m_error;
};

} // namespace qqf::test
