#include "windowframe.h"

namespace qqf {

bool RoundWindowCorners(QWidget *)
{
    // No window regions here: the window manager draws the frame.
    return false;
}

} // namespace qqf
