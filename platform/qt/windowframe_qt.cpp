#include "platform/windowframe.h"

namespace qqf {

bool RoundWindowCorners(QWidget *)
{
    // No window regions here: the window manager draws the frame.
    return false;
}

bool FixWindowBorder(QWidget *)
{
    // X11 and Wayland have no window that can be maximized but not resized.
    return false;
}

} // namespace qqf
