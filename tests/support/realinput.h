#pragma once

#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>

class QWidget;

namespace qqf::test {

// Input as a person gives it: through the X server, with xdotool, under a
// window manager that activates windows and moves the focus (openbox, started
// for the test when no window manager runs on the display yet). Qt's
// synthetic events skip activation and focus; these do not.
class RealInput
{
public:
    RealInput();
    ~RealInput();
    RealInput(const RealInput &) = delete;
    RealInput &operator=(const RealInput &) = delete;

    // Empty when a window manager runs and xdotool is there; otherwise why not.
    QString problem() const { return m_problem; }

    // Raises and activates the window, and waits until the manager says so.
    bool activate(QWidget *window);
    // Moves the pointer over `local` in `widget` and clicks the left button.
    bool click(QWidget *widget, QPoint local);
    // Presses keys given in xdotool's names ("Return", "Tab", "alt+s").
    bool key(const QString &keys);

private:
    // Runs xdotool while the event loop turns, so that the window can answer
    // the window manager meanwhile.
    bool xdotool(const QStringList &arguments);

    QProcess m_windowManager;
    QString m_problem;
};

} // namespace qqf::test
