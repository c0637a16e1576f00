#include "platform/windowframe.h"

#include "platform/win32/windowshape.h"

#include <QEvent>
#include <QWidget>

namespace qqf {
namespace {

const QString FollowerName = QStringLiteral("qqf_windowShapeFollower");

// A region is cut for one size of one native window. This keeps the shape in
// step with the window: every change of size, state, screen or DPI, and every
// new native window, gets the shape that fits it now.
class WindowShapeFollower final : public QObject
{
public:
    explicit WindowShapeFollower(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(FollowerName);
        window->installEventFilter(this);
    }

    bool apply() const
    {
        // Before the native window exists there is nothing to shape; its
        // creation (WinIdChange) brings the shape.
        if (!m_window->internalWinId())
            return false;
        return win32::UpdateWindowShape(reinterpret_cast<HWND>(m_window->internalWinId()))
                != win32::ShapeOutcome::failed;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window) {
            switch (event->type()) {
            case QEvent::Show:
            case QEvent::Resize:
            case QEvent::WindowStateChange:
            case QEvent::WinIdChange:
            case QEvent::ScreenChangeInternal:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
            case QEvent::DevicePixelRatioChange:
#endif
                apply();
                break;
            default:
                break;
            }
        }
        return false;
    }

private:
    QWidget *m_window;
};

} // namespace

bool RoundWindowCorners(QWidget *window)
{
    auto *follower = static_cast<WindowShapeFollower *>(
            window->findChild<QObject *>(FollowerName, Qt::FindDirectChildrenOnly));
    if (!follower) {
        window->winId(); // the native window, so that there is something to shape now
        follower = new WindowShapeFollower(window);
    }
    return follower->apply();
}

bool FixWindowBorder(QWidget *window)
{
    const HWND hwnd = reinterpret_cast<HWND>(window->winId());
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    if (style == 0)
        return false;
    SetWindowLongPtrW(hwnd, GWL_STYLE,
                      (style & ~LONG_PTR(WS_THICKFRAME)) | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    // The frame is drawn anew only when told that it changed.
    return SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                        SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED)
            != FALSE;
}

} // namespace qqf
