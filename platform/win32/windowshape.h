#pragma once

// The main window's rounded corners, in plain Win32 so that Wine can test it.

#include <windows.h>

namespace qqf::win32 {

// How a system rounds a window's corners.
enum class CornerStyle {
    // A window region: a rounded rectangle over the window's outer rectangle.
    region,
    // The system's own rounded corners (Windows 11, asked for through
    // DWMWA_WINDOW_CORNER_PREFERENCE): a region there would cut off the
    // frame's shadow.
    system,
};

// The style for this system: `system` from Windows 11 (build 22000) on.
CornerStyle CornerStyleOfThisSystem();

// The corner ellipse for a window at `dpi` dots per inch: 9 x 9 pixels at 96,
// scaled with the DPI.
int CornerEllipseSize(UINT dpi);

// What a window looks like after UpdateWindowShape.
enum class ShapeOutcome {
    rounded,       // a rounded region over its whole current rectangle
    systemCorners, // no region; the system rounds its corners
    unshaped,      // maximized (or minimized): no region, the whole window shows
    failed,        // the window refused the region, or there is no window
};

// Gives the window the shape that fits its current size, state and DPI.
// Call it at every change of size, state or DPI and whenever the native
// window is created anew: a region does not follow the window by itself.
// The size comes from the window's real outer rectangle (GetWindowRect); a
// maximized window has no region, since its frame lies partly off the screen
// and its corners belong to the screen's. The window owns a region once it
// took it; a refused one is deleted here.
ShapeOutcome UpdateWindowShape(HWND window, CornerStyle style);
inline ShapeOutcome UpdateWindowShape(HWND window)
{
    return UpdateWindowShape(window, CornerStyleOfThisSystem());
}

} // namespace qqf::win32
