#pragma once

#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace qqf::test {

// Input as a person gives it: mouse and keyboard through the X server's test
// extension (xdotool), the same events a person's hands make, under a window
// manager that activates windows and moves the focus. Qt's synthetic events
// skip activation and focus; these do not.
//
// An object of this class makes sure a window manager runs on the display
// (openbox, started for the test when none runs yet; VirtualDesktop brings a
// display with its own). The input itself needs no object. Every call runs
// while the event loop turns, so that the window can answer the window
// manager meanwhile, and returns once xdotool has handed its events over.
class RealInput
{
public:
    RealInput();
    ~RealInput();
    RealInput(const RealInput &) = delete;
    RealInput &operator=(const RealInput &) = delete;

    // Empty when a window manager runs and xdotool is there; otherwise why not.
    QString problem() const { return m_problem; }

    // Whether xdotool and xwininfo are there to be run.
    static bool available();

    // Raises and activates the window, and waits until the manager says so.
    static bool activate(QWidget *window);
    // Moves the pointer over `local` in `widget`, where Qt places it on the
    // screen, and clicks the left button.
    static bool click(QWidget *widget, QPoint local);
    // One key or chord by its X key name: "Return", "Tab", "space", "alt+s".
    static bool key(const QString &keys);
    // Types plain ASCII text, one key after the other.
    static bool type(const QString &text);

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
    static bool moveTo(QPoint screen);
    // A click at a place on the screen; the pointer rests a moment before the
    // button goes down, as a hand's does.
    static bool click(QPoint screen);
    // The same with the right button (a context menu).
    static bool rightClick(QPoint screen);
    // Turns the mouse wheel over a place on the screen by `notches`: down
    // (toward the end of a list) when positive, up when negative.
    static bool wheel(QPoint screen, int notches);

private:
    // Runs the program to its end; its standard output goes to `output`.
    static bool run(const QStringList &arguments,
                    const QString &program = QStringLiteral("xdotool"),
                    QByteArray *output = nullptr);

    QProcess m_windowManager;
    QString m_problem;
};

} // namespace qqf::test
