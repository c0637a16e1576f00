#pragma once

#include <QString>

#include <sys/types.h>

namespace qqf::test {

// A display of the test's own: Xvfb with the openbox window manager on it, so
// that windows are placed, activated and focused as on a desktop, and input
// comes through the X server as a person's does (RealInput). Start it before the
// application connects; it sets DISPLAY for this process and its children.
class VirtualDesktop
{
public:
    VirtualDesktop() = default;
    ~VirtualDesktop();
    VirtualDesktop(const VirtualDesktop &) = delete;
    VirtualDesktop &operator=(const VirtualDesktop &) = delete;

    // False, with the reason in error(), when a program is missing or the
    // display or the window manager did not come up.
    // The screen is `width` × `height` pixels.
    bool start(int width = 1280, int height = 1024);
    void stop();
    QString error() const { return m_error; }

private:
    pid_t m_xvfb = 0;
    pid_t m_openbox = 0;
    QString m_error;
};

} // namespace qqf::test
