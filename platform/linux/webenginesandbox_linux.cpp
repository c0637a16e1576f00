#include "platform/qt/webengineenvironment.h"

#include <QByteArray>
#include <QtGlobal>

#include <unistd.h>

namespace qqf {

void PrepareWebEngineSandbox()
{
    // Chromium refuses to start its sandboxed helper processes as root; in
    // containers and on build machines the program runs as root all the same.
    // A value the user set on purpose is left as it is.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

} // namespace qqf
