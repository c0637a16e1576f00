/*
 * Supplies the Qt implementation as the Desktop, owned by the caller.
 */
#include "platform/systemdesktop.h"

#include "platform/qt/qtdesktop.h"

namespace qqf {

std::unique_ptr<Desktop> CreateSystemDesktop()
{
    return std::make_unique<QtDesktop>();
}

} // namespace qqf
