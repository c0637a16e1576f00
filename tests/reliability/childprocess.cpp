/*
 * Runs a program to its end and reports its output, exit code or signal, peak memory and run time.
 * Arguments, environment and group are worked out in the parent; the forked child then only
 * redirects its streams, applies the limit and the user, and calls execve. Output goes to files in
 * a temporary directory, so the child can't block on a full pipe while the parent waits. The files
 * are read after the child has been reaped and before the directory is removed on return.
 */
#include "childprocess.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace qqf::test {

QString extractProgram()
{
    return QStringLiteral(QQFRIENDS_EXTRACT_BIN);
}

ChildRun runChild(const QString &program, const QStringList &arguments, const ChildOptions &options)
{
    ChildRun run;
    QTemporaryDir dir;
    if (!dir.isValid())
        return run;

    // Everything the child needs is made before fork: after it, only calls that
    // are safe in a child of a threaded process.
    const QByteArray outPath = QFile::encodeName(dir.filePath(QStringLiteral("out")));
    const QByteArray errPath = QFile::encodeName(dir.filePath(QStringLiteral("err")));
    const QByteArray inPath = options.stdinFile.isEmpty() ? QByteArray("/dev/null")
                                                          : QFile::encodeName(options.stdinFile);
    std::vector<QByteArray> argStorage;
    argStorage.push_back(QFile::encodeName(program));
    for (const QString &argument : arguments)
        argStorage.push_back(argument.toLocal8Bit());
    // Holds bare pointers into argStorage, so that list must be complete by now and stay untouched
    // until execve.
    std::vector<char *> argv;
    for (QByteArray &argument : argStorage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // The inherited environment, then the test's own variables, which win.
    std::vector<QByteArray> envStorage;
    for (const QString &variable : options.environment)
        envStorage.push_back(variable.toLocal8Bit());
    std::vector<char *> envp;
    for (char **inherited = environ; *inherited; ++inherited) {
        const QByteArrayView entry(*inherited);
        const qsizetype equals = entry.indexOf('=');
        // Compares the name with its equals sign: an own "PATH=/x" replaces an inherited
        // "PATH=/bin" but leaves "PATHEXT=y" alone.
        const bool overridden = std::any_of(
                envStorage.cbegin(), envStorage.cend(),
                [&](const QByteArray &own) { return own.startsWith(entry.first(equals + 1)); });
        if (equals > 0 && !overridden)
            envp.push_back(*inherited);
    }
    for (QByteArray &variable : envStorage)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    gid_t group = 0;
    // Looked up before fork because getpwuid is not safe in the child of a threaded process. A
    // user without an account entry gets the group of the same number.
    if (options.user) {
        const passwd *account = getpwuid(*options.user);
        group = account ? account->pw_gid : gid_t(*options.user);
    }

    timespec begin {};
    clock_gettime(CLOCK_MONOTONIC, &begin);
    const pid_t pid = fork();
    if (pid < 0)
        return run;
    if (pid == 0) {
        // Opened before the change of user below, while the process may still enter the temporary
        // directory.
        const int in = open(inPath.constData(), O_RDONLY);
        const int out = open(outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0)
            _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (options.fileSizeLimit) {
            // An ignored signal stays ignored across execve, so this holds for the program too.
            // The limit also covers the two output files.
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit { *options.fileSizeLimit, *options.fileSizeLimit };
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        // Groups first, user last: after setuid the process no longer has the right to change its
        // groups. Exit code 126 marks a failure here, 127 a failed open or execve.
        if (options.user
            && (setgroups(0, nullptr) != 0 || setgid(group) != 0 || setuid(*options.user) != 0))
            _exit(126);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    // Says only that fork worked; a program that could not be executed still counts as started and
    // ends with exit code 127.
    run.started = true;

    if (options.killAfter) {
        const auto micros = options.killAfter->count();
        // 1500000 microseconds become 1 s and 500000000 ns. An interrupted sleep writes the
        // remainder back into delay, so the loop goes on with what is left.
        timespec delay { time_t(micros / 1000000), long(micros % 1000000) * 1000 };
        while (nanosleep(&delay, &delay) != 0 && errno == EINTR) { }
        // The child has not been waited for yet, so its pid can't have passed to another process,
        // even if it has already ended.
        kill(pid, SIGKILL);
    }
    int status = 0;
    rusage usage {};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) { }
    timespec end {};
    clock_gettime(CLOCK_MONOTONIC, &end);
    // The nanosecond part may be negative: from 1.9 s to 3.1 s is 2000000 - 800000 = 1200000
    // microseconds.
    run.elapsed = std::chrono::microseconds((end.tv_sec - begin.tv_sec) * 1000000
                                            + (end.tv_nsec - begin.tv_nsec) / 1000);
    if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        run.signal = WTERMSIG(status);
    run.maxRssKiB = usage.ru_maxrss;

    QFile out(dir.filePath(QStringLiteral("out")));
    if (out.open(QIODevice::ReadOnly))
        run.out = out.readAll();
    QFile err(dir.filePath(QStringLiteral("err")));
    if (err.open(QIODevice::ReadOnly))
        run.err = err.readAll();
    return run;
}

} // namespace qqf::test
