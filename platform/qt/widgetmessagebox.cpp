#include "widgetmessagebox.h"

#include <QMessageBox>
#include <QPushButton>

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

} // namespace

WidgetMessageBox::WidgetMessageBox(QString applicationTitle, QWidget *parent)
    : m_applicationTitle(std::move(applicationTitle)), m_parent(parent)
{
}

void WidgetMessageBox::show(const QString &text, const QString &title)
{
    QMessageBox box(m_parent);
    box.setObjectName(u"qqfMessageBox"_s);
    box.setWindowModality(Qt::ApplicationModal);
    box.setIcon(QMessageBox::NoIcon);
    box.setWindowTitle(title.isEmpty() ? m_applicationTitle : title);
    // Texts may come from a web page: never read them as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(text));
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    // The button reads as it does on Simplified-Chinese Windows, whatever
    // translations are installed.
    box.button(QMessageBox::Ok)->setText(u"确定"_s);
    box.exec();
}

} // namespace qqf
