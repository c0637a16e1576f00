#include "webengineenvironment.h"

#include <QCoreApplication>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace qqf {

void prepareWebEngineEnvironment()
{
#ifdef Q_OS_UNIX
    // Chromium refuses to start its sandboxed helper processes as root; in
    // containers and on build machines the program runs as root all the same.
    // A value the user set on purpose is left as it is.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
    // No Chromium flags of our own: under Xvfb, Mesa's software GL serves the
    // GPU thread well enough, and every flag would also apply on real desktops.
    // The web view and the widgets draw through one shared GL context; Qt
    // WebEngine wants this settled before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

} // namespace qqf
