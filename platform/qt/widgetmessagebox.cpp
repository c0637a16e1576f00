#include "widgetmessagebox.h"

#include "platform/platformtexts.h"

#include <QEvent>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace qqf {
namespace {

// The text as the box shows it: a CR, alone or before an LF, breaks the line
// as it does on Windows.
QString displayText(const QString &text)
{
    QString shown = text;
    shown.replace(u"\r\n"_s, u"\n"_s);
    shown.replace(u'\r', u'\n');
    return shown;
}

// A text of more lines than this is shown in a box the user can scroll and
// size: the summary of a thousand groups would be taller than any screen.
constexpr int MaxPlainLines = 20;
constexpr qsizetype MaxPlainLength = 2000;

bool isLong(const QString &shown)
{
    return shown.count(u'\n') >= MaxPlainLines || shown.size() > MaxPlainLength;
}

// A message box whose text scrolls: QMessageBox gives itself the fixed size
// of its whole text whenever it lays itself out, so the size is set free
// again each time, and the box fits the screen with its button in view.
class ScrollingMessageBox final : public QMessageBox
{
public:
    explicit ScrollingMessageBox(QWidget *parent) : QMessageBox(parent) { }

    // Moves the text into a scroll area; call after setText.
    void makeScrolling()
    {
        auto *label = findChild<QLabel *>(u"qt_msgbox_label"_s);
        if (!label || !layout())
            return;
        auto *scroll = new QScrollArea(this);
        scroll->setObjectName(u"qqfMessageScroll"_s);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        delete layout()->replaceWidget(label, scroll);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        scroll->setWidget(label);
        setSizeGripEnabled(true);
        m_label = label;
    }

protected:
    bool event(QEvent *event) override
    {
        const bool sizes = event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show
                || event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange;
        const QSize before = size();
        const bool handled = QMessageBox::event(event);
        if (m_label && sizes)
            fitScreen(before);
        return handled;
    }

private:
    // After QMessageBox has sized itself: the size it had before, which the
    // user may have chosen, or at first one that fits the screen.
    void fitScreen(QSize before)
    {
        // QMessageBox turns wrapping off to measure its text.
        m_label->setWordWrap(true);
        const QRect available = screen()->availableGeometry();
        setMinimumSize(std::min(320, available.width()), std::min(200, available.height()));
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (m_sized) {
            resize(before);
            return;
        }
        if (!isVisible())
            return;
        m_sized = true;
        // Room for the window's frame and the panels around the screen.
        const QSize size(std::min(640, available.width() * 4 / 5),
                         std::min(560, available.height() * 4 / 5));
        setGeometry(QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, size, available));
    }

    QLabel *m_label = nullptr; // the text, once it scrolls
    bool m_sized = false;
};

} // namespace

WidgetMessageBox::WidgetMessageBox(QString applicationTitle, QWidget *parent)
    : m_applicationTitle(std::move(applicationTitle)), m_parent(parent)
{
}

void WidgetMessageBox::show(const QString &text, const QString &title)
{
    ScrollingMessageBox box(m_parent);
    box.setObjectName(u"qqfMessageBox"_s);
    box.setWindowModality(Qt::ApplicationModal);
    box.setIcon(QMessageBox::NoIcon);
    box.setWindowTitle(title.isEmpty() ? m_applicationTitle : title);
    // Texts may come from a web page: never read them as markup.
    box.setTextFormat(Qt::PlainText);
    const QString shown = displayText(text);
    box.setText(shown);
    if (isLong(shown))
        box.makeScrolling();
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(texts::platform::OkButton.toString());
    box.exec();
}

std::optional<QString> WidgetMessageBox::askText(const QString &prompt, const QString &initial,
                                                 const QString &title)
{
    QInputDialog box(m_parent);
    box.setObjectName(u"qqfInputBox"_s);
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowTitle(title.isEmpty() ? m_applicationTitle : title);
    box.setInputMode(QInputDialog::TextInput);
    box.setLabelText(displayText(prompt));
    box.setTextValue(initial);
    box.setOkButtonText(texts::platform::OkButton.toString());
    box.setCancelButtonText(texts::platform::CancelButton.toString());
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

} // namespace qqf
