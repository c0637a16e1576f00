#pragma once

class QWidget;

namespace qqf {

// Rounds the four corners of a top-level window at its outer size (a 9 x 9
// pixel ellipse at 96 DPI, scaled with the window's DPI), and keeps the shape
// following the window: every later change of size, state or DPI, and every
// new native window, gets it anew; maximized, the window has no region. Where
// the system rounds corners itself (Windows 11) it is asked to instead. True
// when the window has its shape now; where the system has no window regions
// the window manager's frame decides and this returns false.
bool RoundWindowCorners(QWidget *window);

// Takes the sizing border off a top-level window: the user can't resize it by
// dragging its edges, but it keeps its minimize and maximize buttons. True
// where the system could do so; elsewhere the window manager's frame decides.
bool FixWindowBorder(QWidget *window);

} // namespace qqf
