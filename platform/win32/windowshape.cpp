#include "windowshape.h"

namespace qqf::win32 {

bool roundWindowCorners(HWND window, int width, int height)
{
    // The right and bottom edges of a region lie outside it: one pixel more
    // keeps the window's last column and row.
    HRGN region = CreateRoundRectRgn(0, 0, width + 1, height + 1, 9, 9);
    if (!region)
        return false;
    if (!SetWindowRgn(window, region, TRUE)) {
        DeleteObject(region);
        return false;
    }
    return true;
}

} // namespace qqf::win32
