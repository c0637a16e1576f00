/*
 * Adjusts the native frame of a Qt window through its HWND; winId() creates the native window if
 * there is none yet.
 */
#include "windowframe.h"

#include "windowshape.h"

#include <QWidget>

namespace qqf {

bool RoundWindowCorners(QWidget *window)
{
    // Qt measures in logical pixels, Win32 in physical ones: 800 wide at a ratio of 1.5 becomes
    // 1200.
    const QRect outer = window->frameGeometry();
    const qreal ratio = window->devicePixelRatioF();
    return win32::roundWindowCorners(reinterpret_cast<HWND>(window->winId()),
                                     qRound(outer.width() * ratio), qRound(outer.height() * ratio));
}

bool FixWindowBorder(QWidget *window)
{
    const HWND hwnd = reinterpret_cast<HWND>(window->winId());
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    if (style == 0)
        return false;
    // Without WS_THICKFRAME the user can't resize the window by dragging its border.
    SetWindowLongPtrW(hwnd, GWL_STYLE, (style & ~LONG_PTR(WS_THICKFRAME)) | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    // The frame is drawn anew only when told that it changed.
    return SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                        SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED)
            != FALSE;
}

} // namespace qqf
