#include "messageboxcloser.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace qqf::test {

MessageBoxCloser::MessageBoxCloser(Look look, std::chrono::milliseconds bound)
    : m_look(std::move(look))
    , m_bound(bound)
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
    if (std::chrono::milliseconds(m_age.elapsed()) > m_bound) {
        stop();
        return;
    }
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || box->objectName() != u"qqfMessageBox"_s || !box->isVisible())
        return;
    // Looked at only once it is drawn, so that a screenshot shows it.
    if (!box->windowHandle() || !box->windowHandle()->isExposed())
        return;
    box->repaint();
    // The look may turn the event loop; this box must not be looked at twice.
    m_timer.stop();
    if (m_look)
        m_look(*box);
    m_timer.start();
    ++m_closed;
    if (QAbstractButton *ok = box->button(QMessageBox::Ok))
        ok->click();
    else
        box->reject();
}

} // namespace qqf::test
