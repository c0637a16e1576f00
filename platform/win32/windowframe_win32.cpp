#include "windowframe.h"

#include "windowshape.h"

#include <QWidget>

namespace qqf {

bool RoundWindowCorners(QWidget *window)
{
    const QRect outer = window->frameGeometry();
    const qreal ratio = window->devicePixelRatioF();
    return win32::roundWindowCorners(reinterpret_cast<HWND>(window->winId()),
                                     qRound(outer.width() * ratio), qRound(outer.height() * ratio));
}

} // namespace qqf
