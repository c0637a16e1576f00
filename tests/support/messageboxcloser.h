#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>

class QMessageBox;

namespace qqf::test {

// Closes the program's modal message boxes ("qqfMessageBox") and keeps their
// texts. The program waits in the box's own event loop, so only a timer can
// get at it. Set it up before the input that shows the box.
//
// CloseBy::Code accepts each box from code as soon as it is the active modal
// window: for tests without a window manager to give a box the keyboard, or
// about something else than the box. EnterKey and OkClick close it as a user
// would, with a real key press or a real click on its OK button (RealInput),
// once it is on the screen and has the keyboard; `look` sees each box first.
// It polls until stop() or until `bound` has passed; a box still open then is
// closed from here, so that the test can end, and counts as a failure
// (timedOut()).
class MessageBoxCloser : public QObject
{
    Q_OBJECT

public:
    enum class CloseBy { Code, EnterKey, OkClick };
    using Look = std::function<void(QMessageBox &box)>;
    static constexpr std::chrono::milliseconds Unbounded = std::chrono::milliseconds::max();

    explicit MessageBoxCloser(CloseBy closeBy = CloseBy::Code, Look look = {},
                              std::chrono::milliseconds bound = Unbounded);
    ~MessageBoxCloser() override;

    void stop();
    // The texts of the boxes closed, in order.
    QStringList texts() const { return m_texts; }
    // Boxes looked at and sent their closing input.
    int closed() const { return int(m_texts.size()); }
    bool timedOut() const { return m_timedOut; }

private:
    void poll();

    CloseBy m_closeBy;
    Look m_look;
    QTimer m_timer;
    QElapsedTimer m_age;
    std::chrono::milliseconds m_bound;
    QPointer<QMessageBox> m_closing; // sent its input, not gone yet
    QStringList m_texts;
    bool m_timedOut = false;
};

} // namespace qqf::test
