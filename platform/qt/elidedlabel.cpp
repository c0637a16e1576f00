/*
 * Keeps the whole text apart from the one QLabel shows, and works out the shown one again when the
 * text, the size or the font changes. The size hint is measured on the whole text, so a label that
 * is elided now still asks for the room to show everything.
 */
#include "elidedlabel.h"

#include <QEvent>
#include <QStringBuilder>

using namespace Qt::StringLiterals;

namespace qqf {

ElidedLabel::ElidedLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void ElidedLabel::setWholeText(const QString &text)
{
    m_wholeText = text;
    // Escaped: a tooltip would take a text that looks like markup for markup.
    setToolTip(text.isEmpty() ? QString() : u"<p>"_s % text.toHtmlEscaped() % u"</p>"_s);
    showWhatFits();
    // The elided text may stay the same although the whole one changed; the layout must still ask
    // for the new hint.
    updateGeometry();
}

QSize ElidedLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    return { fontMetrics().horizontalAdvance(m_wholeText) + margins.left() + margins.right()
                     + 2 * margin(),
             QLabel::sizeHint().height() };
}

QSize ElidedLabel::minimumSizeHint() const
{
    return { qMin(sizeHint().width(), 10 * fontMetrics().averageCharWidth()),
             QLabel::minimumSizeHint().height() };
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    showWhatFits();
}

void ElidedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        showWhatFits();
}

void ElidedLabel::showWhatFits()
{
    setText(fontMetrics().elidedText(m_wholeText, Qt::ElideMiddle,
                                     contentsRect().width() - 2 * margin()));
}

} // namespace qqf
