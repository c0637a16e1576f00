/*
 * Polls for the active question box every 20 ms, since the box runs its own event loop, and
 * answers it with a key press through RealInput once it is exposed and active.
 */
#include "inputboxanswerer.h"

#include "tests/support/realinput.h"

#include <QApplication>
#include <QInputDialog>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace qqf::test {

InputBoxAnswerer::InputBoxAnswerer(Answer answer, Look look)
    : m_answer(answer), m_look(std::move(look))
{
    m_timer.setInterval(20);
    connect(&m_timer, &QTimer::timeout, this, &InputBoxAnswerer::poll);
    m_timer.start();
}

void InputBoxAnswerer::poll()
{
    auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
    if (!box || box->objectName() != u"qqfInputBox"_s || !box->isVisible() || box == m_answering)
        return;
    if (!box->windowHandle() || !box->windowHandle()->isExposed()
        || QApplication::activeWindow() != box)
        return;
    box->repaint();
    // The look and the key press can turn the event loop; a poll in between would handle the box
    // twice.
    m_timer.stop();
    if (m_look)
        m_look(*box);
    m_answering = box;
    // Recorded before the key is sent, as the box may be gone afterwards.
    m_asked.append({ box->labelText(), box->textValue() });
    RealInput::key(m_answer == Answer::Return ? u"Return"_s : u"Escape"_s);
    m_timer.start();
}

} // namespace qqf::test
