#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

#include <sys/resource.h>
#include <sys/types.h>

namespace qqf::test {

// How a child program is started.
struct ChildOptions
{
    // Standard input comes from this file; empty: from /dev/null.
    QString stdinFile;
    // RLIMIT_FSIZE for the child, with SIGXFSZ ignored so that a write past the
    // limit fails (as on a full disk) instead of killing it.
    std::optional<rlim_t> fileSizeLimit;
    // SIGKILL this long after the start, if it is still running then.
    std::optional<std::chrono::microseconds> killAfter;
    // Variables set for the child ("NAME=value"), beside those it inherits.
    QStringList environment;
    // The user (and group) the child runs as, where the test runs as root:
    // permission bits stop root nowhere.
    std::optional<uid_t> user;
};

struct ChildRun
{
    bool started = false;
    int exitCode = -1; // when it exited
    int signal = 0;    // when a signal ended it
    QByteArray out;
    QByteArray err;
    long maxRssKiB = 0; // peak resident set size of the child alone
    std::chrono::microseconds elapsed {};
};

// Runs `program` to its end with fork and exec, so that the child's own
// resource use can be read and a kill lands at a known moment.
ChildRun runChild(const QString &program, const QStringList &arguments,
                  const ChildOptions &options = {});

// The command-line extractor built beside the tests.
QString extractProgram();

} // namespace qqf::test
