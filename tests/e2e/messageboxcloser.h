#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

class QMessageBox;

namespace qqf::test {

// Closes the program's modal message boxes ("qqfMessageBox") as a user would,
// with their OK button, after letting the test look at each one once it is on
// the screen. The program waits in the box's own event loop, so only a timer
// can get at it. Set it up before the click that shows the box; it polls until
// stop() or until `bound` has passed.
class MessageBoxCloser : public QObject {
    Q_OBJECT

public:
    using Look = std::function<void(QMessageBox &box)>;

    explicit MessageBoxCloser(
        Look look, std::chrono::milliseconds bound = std::chrono::seconds(60));
    ~MessageBoxCloser() override;

    void stop();
    int closed() const { return m_closed; }

private:
    void poll();

    Look m_look;
    QTimer m_timer;
    QElapsedTimer m_age;
    std::chrono::milliseconds m_bound;
    int m_closed = 0;
};

} // namespace qqf::test
