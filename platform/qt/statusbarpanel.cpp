#include "statusbarpanel.h"

#include <QLabel>
#include <QStatusBar>

namespace qqf {

StatusBarPanel::StatusBarPanel(QStatusBar *bar, int stretch) : m_label(new QLabel(bar))
{
    // Page-derived text must show as it is.
    m_label->setTextFormat(Qt::PlainText);
    bar->addWidget(m_label, stretch);
}

void StatusBarPanel::setStatusText(const QString &text)
{
    m_label->setText(text);
}

QString StatusBarPanel::statusText() const
{
    return m_label->text();
}

} // namespace qqf
