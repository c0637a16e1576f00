#include "desktoptest.h"

#include "platform/qt/webengineenvironment.h"
#include "tests/support/standinhosts.h"
#include "tests/support/virtualdesktop.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

namespace qqf::test {

int runOnDesktop(int argc, char **argv, const DesktopTestOptions &options,
                 const std::function<int(int, char **)> &test)
{
    // A display of its own with a window manager, so that input, focus and
    // activation are those of a desktop.
    VirtualDesktop desktop;
    if (!desktop.start(options.screen.width(), options.screen.height())) {
        std::fprintf(stderr, "FAIL: no desktop for real input: %s\n", qPrintable(desktop.error()));
        return 1;
    }
    std::optional<QTemporaryDir> settings;
    if (options.freshSettings) {
        settings.emplace();
        if (!settings->isValid()) {
            std::fprintf(stderr, "FAIL: no settings folder: %s\n",
                         qPrintable(settings->errorString()));
            return 1;
        }
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings->path()));
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    if (!options.functionTimeout.isEmpty() && qEnvironmentVariableIsEmpty("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", options.functionTimeout);
    if (options.webEngine)
        PrepareWebEngineEnvironment();

    StandInHostArguments standIn(argc, argv);
    int plainCount = argc;
    QApplication app(options.standInHosts ? standIn.count() : plainCount,
                     options.standInHosts ? standIn.values() : argv);
    app.setQuitOnLastWindowClosed(false);
    if (options.prepare)
        options.prepare(app);
    return test(argc, argv);
}

} // namespace qqf::test
