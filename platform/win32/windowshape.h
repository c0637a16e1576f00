#pragma once

#include <windows.h>

namespace qqf::win32 {

// Rounds the four corners of a window with a 9 x 9 pixel ellipse, over the
// window's outer size in pixels. The window owns the region once it took it;
// a refused region is deleted here. False when the window keeps its shape.
bool roundWindowCorners(HWND window, int width, int height);

} // namespace qqf::win32
