#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

class QInputDialog;

namespace qqf::test {

// Answers the program's question boxes ("qqfInputBox") as a user does: once
// the box is on the screen and has the keyboard, `look` sees it, then a real
// Return key press takes the text it was given (or Escape cancels it). Keeps
// what each box asked and held. Set it up before the input that shows a box.
class InputBoxAnswerer : public QObject
{
    Q_OBJECT

public:
    enum class Answer { Return, Escape };
    struct Asked
    {
        QString prompt;
        QString initial;
        friend bool operator==(const Asked &, const Asked &) = default;
    };
    using Look = std::function<void(QInputDialog &box)>;

    explicit InputBoxAnswerer(Answer answer = Answer::Return, Look look = {});

    const QList<Asked> &asked() const { return m_asked; }

private:
    void poll();

    Answer m_answer;
    Look m_look;
    QTimer m_timer;
    QPointer<QInputDialog> m_answering;
    QList<Asked> m_asked;
};

} // namespace qqf::test
