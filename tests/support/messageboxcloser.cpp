#include "messageboxcloser.h"

#include "tests/support/realinput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace qqf::test {

MessageBoxCloser::MessageBoxCloser(CloseBy closeBy, Look look, std::chrono::milliseconds bound)
    : m_closeBy(closeBy), m_look(std::move(look)), m_bound(bound)
{
    m_timer.setInterval(std::chrono::milliseconds(20));
    connect(&m_timer, &QTimer::timeout, this, &MessageBoxCloser::poll);
    m_age.start();
    m_timer.start();
}

MessageBoxCloser::~MessageBoxCloser() = default;

void MessageBoxCloser::stop()
{
    m_timer.stop();
}

void MessageBoxCloser::poll()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (m_bound != Unbounded && std::chrono::milliseconds(m_age.elapsed()) > m_bound) {
        stop();
        if (box) {
            m_timedOut = true;
            box->reject();
        }
        return;
    }
    if (!box || box->objectName() != u"qqfMessageBox"_s)
        return;
    if (m_closeBy == CloseBy::Code) {
        if (m_look)
            m_look(*box);
        m_texts << box->text();
        box->accept();
        return;
    }
    if (!box->isVisible())
        return;
    // The input sent to this box is still on its way.
    if (box == m_closing)
        return;
    // Looked at only once it is drawn, so that a screenshot shows it, and
    // once the window manager has given it the keyboard, as a person sees it.
    if (!box->windowHandle() || !box->windowHandle()->isExposed()
        || QApplication::activeWindow() != box)
        return;
    box->repaint();
    // The look and the input may turn the event loop; this box must not be
    // looked at twice.
    m_timer.stop();
    if (m_look)
        m_look(*box);
    m_closing = box;
    m_texts << box->text();
    if (m_closeBy == CloseBy::EnterKey) {
        RealInput::key(u"Return"_s);
    } else if (QAbstractButton *ok = box->button(QMessageBox::Ok)) {
        RealInput::click(RealInput::centreOf(ok));
    }
    m_timer.start();
}

} // namespace qqf::test
