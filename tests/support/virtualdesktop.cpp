#include "virtualdesktop.h"

#include "tests/support/realinput.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

using namespace Qt::StringLiterals;

namespace qqf::test {

namespace {

// Starts a program with the current environment; 0 when it could not.
pid_t spawn(const QString &program, const QStringList &arguments,
            posix_spawn_file_actions_t *actions = nullptr)
{
    QList<QByteArray> storage { program.toLocal8Bit() };
    for (const QString &argument : arguments)
        storage.append(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &a : storage)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], actions, nullptr, argv.data(), environ) != 0)
        return 0;
    return pid;
}

void end(pid_t &pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 50 && ::waitpid(pid, &status, WNOHANG) == 0; ++i)
        QThread::msleep(20);
    if (::waitpid(pid, &status, WNOHANG) == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    pid = 0;
}

// Whether the program still runs; once it has ended, its status is kept
// for exitStatus() and the pid is set to -1.
int g_lastStatus = -1;

bool running(pid_t &pid)
{
    if (pid <= 0)
        return false;
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == 0)
        return true;
    g_lastStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    pid = -1;
    return false;
}

int exitStatus(pid_t pid)
{
    return pid == -1 ? g_lastStatus : -1;
}

// The display number Xvfb writes to the pipe once it accepts clients.
int readDisplayNumber(int fd, int timeoutMs)
{
    QByteArray text;
    QElapsedTimer clock;
    clock.start();
    while (!text.contains('\n') && clock.elapsed() < timeoutMs) {
        pollfd p { fd, POLLIN, 0 };
        if (::poll(&p, 1, 100) <= 0)
            continue;
        char buffer[16];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, n);
    }
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    return ok ? number : -1;
}

// Whether a window manager has announced itself on the display.
bool windowManagerRunning(const QString &xprop)
{
    QProcess process;
    process.start(xprop, { u"-root"_s, u"_NET_SUPPORTING_WM_CHECK"_s });
    if (!process.waitForFinished(5000))
        return false;
    return process.readAllStandardOutput().contains("window id");
}

} // namespace

VirtualDesktop::~VirtualDesktop()
{
    stop();
}

bool VirtualDesktop::start()
{
    const QString xvfb = QStandardPaths::findExecutable(u"Xvfb"_s);
    const QString openbox = QStandardPaths::findExecutable(u"openbox"_s);
    const QString xprop = QStandardPaths::findExecutable(u"xprop"_s);
    if (xvfb.isEmpty() || openbox.isEmpty() || xprop.isEmpty() || !RealInput::available()) {
        m_error = u"Xvfb, openbox, xprop, xwininfo and xdotool are needed "
                  "(scripts/setup.sh installs them)"_s;
        return false;
    }

    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        m_error = u"no pipe"_s;
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    // The display is a free one that Xvfb picks itself.
    m_xvfb = spawn(xvfb,
                   { u"-displayfd"_s, QString::number(pipeFds[1]), u"-screen"_s, u"0"_s, m_screen,
                     u"-nolisten"_s, u"tcp"_s },
                   &actions);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    const int display = m_xvfb ? readDisplayNumber(pipeFds[0], 20000) : -1;
    ::close(pipeFds[0]);
    if (display < 0) {
        m_error = u"Xvfb did not start"_s;
        stop();
        return false;
    }
    ::setenv("DISPLAY", QByteArray(":" + QByteArray::number(display)).constData(), 1);

    // On a busy machine openbox has been seen to end at once now and then;
    // it gets a second and third chance before the test gives up.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        m_openbox = spawn(openbox, { u"--sm-disable"_s });
        QElapsedTimer clock;
        clock.start();
        while (running(m_openbox) && clock.elapsed() < 20000) {
            if (windowManagerRunning(xprop))
                return true;
            QThread::msleep(50);
        }
        const int status = exitStatus(m_openbox);
        m_error = u"openbox did not start (attempt %1, %2)"_s.arg(attempt).arg(
                status >= 0 ? u"exit status %1"_s.arg(status) : u"no answer"_s);
        qWarning("%s", qPrintable(m_error));
        end(m_openbox);
    }
    stop();
    return false;
}

void VirtualDesktop::stop()
{
    end(m_openbox);
    end(m_xvfb);
}

} // namespace qqf::test
