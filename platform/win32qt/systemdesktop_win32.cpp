/*
 * Hands the caller sole ownership of a new Win32Desktop, seen as Desktop.
 */
#include "platform/systemdesktop.h"

#include "platform/win32qt/desktop_win32.h"

namespace qqf {

std::unique_ptr<Desktop> CreateSystemDesktop()
{
    return std::make_unique<Win32Desktop>();
}

} // namespace qqf
