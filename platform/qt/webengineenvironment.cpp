#include "webengineenvironment.h"

#include <QCoreApplication>

namespace qqf {

void PrepareWebEngineEnvironment()
{
    PrepareWebEngineSandbox();
    // No Chromium flags of our own: under Xvfb, Mesa's software GL serves the
    // GPU thread well enough, and every flag would also apply on real desktops.
    // The web view and the widgets draw through one shared GL context; Qt
    // WebEngine wants this settled before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

} // namespace qqf
