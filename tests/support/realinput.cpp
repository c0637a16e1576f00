#include "realinput.h"

#include "tests/support/eventwait.h"

#include <QCursor>
#include <QStandardPaths>
#include <QTest>

#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace qqf::test {

namespace {

constexpr int CommandTimeoutMs = 20000;

// Any failure gives an empty result, which windowManagerRuns() takes as no window manager.
QByteArray xprop(const QStringList &arguments)
{
    QProcess process;
    process.start(u"xprop"_s, arguments);
    if (!process.waitForFinished(CommandTimeoutMs) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

// Whether a window manager runs on the display: the root window names its
// check window, and that window is still there (a manager that ended leaves
// the root's properties behind).
bool windowManagerRuns()
{
    // The id follows "# " in xprop's output. Asking that window for the same property fails if it
    // no longer exists.
    const QByteArray check = xprop({ u"-root"_s, u"_NET_SUPPORTING_WM_CHECK"_s });
    const qsizetype hash = check.indexOf("# ");
    if (hash < 0)
        return false;
    const QString id = QString::fromLatin1(check.mid(hash + 2).trimmed());
    return xprop({ u"-id"_s, id, u"_NET_SUPPORTING_WM_CHECK"_s }).contains("window id");
}

} // namespace

RealInput::RealInput()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        m_problem = u"no X display"_s;
        return;
    }
    if (windowManagerRuns())
        return;
    m_windowManager.setStandardOutputFile(QProcess::nullDevice());
    m_windowManager.setStandardErrorFile(QProcess::nullDevice());
    m_windowManager.start(u"openbox"_s, { u"--sm-disable"_s });
    if (!m_windowManager.waitForStarted()) {
        m_problem = u"openbox did not start: "_s + m_windowManager.errorString();
        return;
    }
    if (!qqf::test::waitFor(windowManagerRuns, CommandTimeoutMs)) {
        m_problem = u"openbox did not take the display"_s;
        return;
    }
    // The manager announces itself before it manages windows, and a window
    // mapped in between is never shown: map one until it shows.
    QWidget probe;
    probe.resize(40, 40);
    bool shown = false;
    for (int attempt = 0; attempt < 20 && !shown; ++attempt) {
        probe.show();
        shown = QTest::qWaitForWindowExposed(&probe, 1000);
        if (!shown) {
            probe.hide();
            QTest::qWait(100);
        }
    }
    if (!shown)
        m_problem = u"openbox does not show windows"_s;
    else if (!activate(&probe))
        m_problem = u"openbox does not activate windows"_s;
}

RealInput::~RealInput()
{
    // Asks openbox to end, gives it 5 seconds, then kills it. The last wait collects a killed
    // process and returns at once for one that has finished.
    if (m_windowManager.state() != QProcess::NotRunning) {
        m_windowManager.terminate();
        if (!m_windowManager.waitForFinished(5000))
            m_windowManager.kill();
        m_windowManager.waitForFinished();
    }
}

bool RealInput::available()
{
    return !QStandardPaths::findExecutable(u"xdotool"_s).isEmpty()
            && !QStandardPaths::findExecutable(u"xwininfo"_s).isEmpty();
}

bool RealInput::run(const QStringList &arguments, const QString &program, QByteArray *output)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        qWarning("%s did not start", qPrintable(program));
        return false;
    }
    const bool finished = qqf::test::waitFor(
            [&process] { return process.state() == QProcess::NotRunning; }, CommandTimeoutMs);
    if (!finished) {
        qWarning("%s %s did not finish", qPrintable(program), qPrintable(arguments.join(u' ')));
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    const bool ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!ok)
        qWarning("%s %s: %s", qPrintable(program), qPrintable(arguments.join(u' ')),
                 process.readAllStandardError().constData());
    return ok;
}

bool RealInput::activate(QWidget *window)
{
    // The window manager deals with top-level windows, so the id is that of the window around the
    // given widget.
    const QString id = QString::number(window->window()->winId());
    // Two waits: --sync is for the X side, the second for Qt to have seen the activation too.
    return run({ u"windowactivate"_s, u"--sync"_s, id })
            && QTest::qWaitForWindowActive(window->window());
}

bool RealInput::click(QWidget *widget, QPoint local)
{
    const QPoint global = widget->mapToGlobal(local);
    // With the pointer there already, xdotool's --sync waits for a move that
    // never comes, about fifteen seconds.
    QStringList arguments { u"mousemove"_s };
    if (QCursor::pos(widget->screen()) != global)
        arguments << u"--sync"_s;
    return run(arguments << QStringList { QString::number(global.x()), QString::number(global.y()),
                                          u"click"_s, u"1"_s });
}

bool RealInput::key(const QString &keys)
{
    return run({ u"key"_s, u"--clearmodifiers"_s, keys });
}

bool RealInput::type(const QString &text)
{
    // The "--" lets text that starts with a dash be typed, not read as an option. At 40 ms a
    // character, 500 characters use up the 20 seconds that run() allows.
    return run({ u"type"_s, u"--delay"_s, u"40"_s, u"--"_s, text });
}

QPoint RealInput::windowOrigin(const QWidget *window)
{
    // xwininfo translates the window's origin to the screen through the
    // window manager's frame; xdotool's getwindowgeometry counts the frame
    // twice under a reparenting window manager.
    QByteArray info;
    run({ u"-id"_s, QString::number(quintptr(window->window()->winId())) }, u"xwininfo"_s, &info);
    QPoint origin;
    for (QString line : QString::fromLocal8Bit(info).split(u'\n')) {
        // xwininfo indents its lines, so they are trimmed before the comparison. If the two lines
        // are missing, the origin stays (0, 0).
        line = line.trimmed();
        if (line.startsWith(u"Absolute upper-left X:"))
            origin.setX(line.section(u':', 1).trimmed().toInt());
        else if (line.startsWith(u"Absolute upper-left Y:"))
            origin.setY(line.section(u':', 1).trimmed().toInt());
    }
    return origin;
}

QPoint RealInput::onScreen(const QWidget *widget, QPoint local)
{
    const QWidget *window = widget->window();
    // With the window at (100, 50), the widget at (10, 20) in it and local (5, 5), the result is
    // (115, 75).
    return windowOrigin(window) + widget->mapTo(window, local);
}

bool RealInput::moveTo(QPoint screen)
{
    return run({ u"mousemove"_s, QString::number(screen.x()), QString::number(screen.y()) });
}

bool RealInput::click(QPoint screen)
{
    // One xdotool call moves, pauses 0.1 seconds and clicks, so the pointer has arrived before the
    // button goes down.
    return run({ u"mousemove"_s, QString::number(screen.x()), QString::number(screen.y()),
                 u"sleep"_s, u"0.1"_s, u"click"_s, u"1"_s });
}

bool RealInput::rightClick(QPoint screen)
{
    return run({ u"mousemove"_s, QString::number(screen.x()), QString::number(screen.y()),
                 u"sleep"_s, u"0.1"_s, u"click"_s, u"3"_s });
}

// The sign gives the direction: -3 sends button 4 three times (up), 3 sends button 5 three times
// (down).
bool RealInput::wheel(QPoint screen, int notches)
{
    // X reports the wheel as buttons 4 (up) and 5 (down), one click a notch.
    return run({ u"mousemove"_s, QString::number(screen.x()), QString::number(screen.y()),
                 u"sleep"_s, u"0.1"_s, u"click"_s, u"--repeat"_s,
                 QString::number(std::abs(notches)), u"--delay"_s, u"50"_s,
                 notches < 0 ? u"4"_s : u"5"_s });
}

} // namespace qqf::test
