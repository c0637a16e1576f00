#pragma once

class QWidget;

namespace qqf {

// Rounds the four corners of a top-level window at its outer size (a 9 x 9
// pixel ellipse). True when the window took the shape; where the system has no
// window regions the window manager's frame decides and this returns false.
bool RoundWindowCorners(QWidget *window);

// Takes the sizing border off a top-level window: the user can't resize it by
// dragging its edges, but it keeps its minimize and maximize buttons. True
// where the system could do so; elsewhere the window manager's frame decides.
bool FixWindowBorder(QWidget *window);

} // namespace qqf
