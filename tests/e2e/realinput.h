#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <sys/types.h>

namespace qqf::test {

// A display of the test's own: Xvfb with the openbox window manager on it, so
// that windows are placed, activated and focused as on a desktop, and input
// comes through the X server as a person's does. Start it before the
// application connects; it sets DISPLAY for this process and its children.
class VirtualDesktop {
public:
    VirtualDesktop() = default;
    ~VirtualDesktop();
    VirtualDesktop(const VirtualDesktop &) = delete;
    VirtualDesktop &operator=(const VirtualDesktop &) = delete;

    // False, with the reason in error(), when a program is missing or the
    // display or the window manager did not come up.
    bool start();
    void stop();
    QString error() const { return m_error; }

private:
    pid_t m_xvfb = 0;
    pid_t m_openbox = 0;
    QString m_error;
};

// Mouse and keyboard through the X server's test extension (xdotool), the
// same events a person's hands make: the window manager and Qt see them as
// real input, with the focus and activation that go with it. Every call waits
// until xdotool has handed the events to the server.
class RealInput {
public:
    // Whether xdotool and xwininfo are there to be run.
    static bool available();

    // The top-left of a window's inner area on the screen, as the X server
    // has it (xwininfo).
    static QPoint windowOrigin(const QWidget *window);
    // Where a point of a widget lies on the screen: the window's place as the
    // X server reports it plus the widget's place in the window.
    static QPoint onScreen(const QWidget *widget, QPoint local);
    static QPoint centreOf(const QWidget *widget)
    {
        return onScreen(widget, widget->rect().center());
    }

    static void moveTo(QPoint screen);
    static void click(QPoint screen);
    // One key or chord by its X key name: "Return", "Tab", "space", "Escape".
    static void key(const QString &keys);
    // Types plain ASCII text, one key after the other.
    static void type(const QString &text);

private:
    static QString run(
        const QStringList &arguments, const QString &program = QStringLiteral("xdotool"));
};

} // namespace qqf::test
