#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>

class QMessageBox;

namespace qqf::test {

// Closes the program's modal message boxes ("qqfMessageBox") as a user would,
// with a real key press or a real click on their OK button, after letting the
// test look at each one once it is on the screen and has the keyboard. The
// program waits in the box's own event loop, so only a timer can get at it.
// Set it up before the input that shows the box; it polls until stop() or
// until `bound` has passed. A box still open then is closed from here, so
// that the test can end, and counts as a failure (timedOut()).
class MessageBoxCloser : public QObject {
    Q_OBJECT

public:
    enum class CloseBy { EnterKey, OkClick };
    using Look = std::function<void(QMessageBox &box)>;

    explicit MessageBoxCloser(Look look, CloseBy closeBy = CloseBy::OkClick,
        std::chrono::milliseconds bound = std::chrono::seconds(60));
    ~MessageBoxCloser() override;

    void stop();
    // Boxes looked at and sent their closing input.
    int closed() const { return m_closed; }
    bool timedOut() const { return m_timedOut; }

private:
    void poll();

    Look m_look;
    CloseBy m_closeBy;
    QTimer m_timer;
    QElapsedTimer m_age;
    std::chrono::milliseconds m_bound;
    QPointer<QMessageBox> m_closing; // sent its input, not gone yet
    int m_closed = 0;
    bool m_timedOut = false;
};

} // namespace qqf::test
