#pragma once

#include <QByteArray>
#include <QSize>
#include <QTest>

#include <functional>

class QApplication;

namespace qqf::test {

// How a test of the window is started on a desktop of its own.
struct DesktopTestOptions
{
    // The screen of the display the test starts (Xvfb with openbox).
    QSize screen { 1280, 1024 };
    // Settings kept by an earlier run (the remembered kind of file) left
    // behind: the settings folder is a new, empty one.
    bool freshSettings = false;
    // Qt WebEngine's processes prepared, and every host name led to the
    // stand-in on the loopback address.
    bool webEngine = true;
    bool standInHosts = true;
    // QTEST_FUNCTION_TIMEOUT, in milliseconds, unless the caller set it.
    QByteArray functionTimeout;
    // Called with the application made, before the test runs.
    std::function<void(QApplication &)> prepare;
};

// Starts the desktop, makes the application as `options` say and runs
// `test`, which gets the test's own arguments. Returns the test's result, or
// 1 when there is no desktop (said on standard error).
int runOnDesktop(int argc, char **argv, const DesktopTestOptions &options,
                 const std::function<int(int, char **)> &test);

// The same for a QTest object of type `Test`.
template<class Test>
int runOnDesktop(int argc, char **argv, const DesktopTestOptions &options = {})
{
    return runOnDesktop(argc, argv, options, [](int count, char **values) {
        Test test;
        return QTest::qExec(&test, count, values);
    });
}

} // namespace qqf::test
