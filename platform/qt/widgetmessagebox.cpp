#include "widgetmessagebox.h"

#include <QInputDialog>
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
    box.setOkButtonText(u"确定"_s);
    box.setCancelButtonText(u"取消"_s);
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

} // namespace qqf
