#include "platform/qt/webengineenvironment.h"

namespace qqf {

void PrepareWebEngineSandbox()
{
    // Chromium's sandbox runs for every user on Windows: nothing to prepare.
}

} // namespace qqf
