#include "groupprogressdialog.h"

#include "app/apptexts.h"
#include "extract/programinfo.h"

#include <QProgressDialog>

namespace qqf {

using namespace Qt::Literals::StringLiterals;

GroupProgressDialog::~GroupProgressDialog()
{
    walkEnded();
}

QProgressDialog *GroupProgressDialog::dialog()
{
    if (!m_dialog) {
        m_dialog = new QProgressDialog(m_window);
        m_dialog->setObjectName(u"qqfGroupProgress"_s);
        m_dialog->setWindowTitle(program::Title.toString());
        m_dialog->setCancelButtonText(texts::app::AllGroupsCancel.toString());
        // Shown at once, and kept until the walk ends: Qt's own would close
        // and reset it when the last group's value is reached.
        m_dialog->setMinimumDuration(0);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setWindowModality(Qt::NonModal);
        m_dialog->setMinimumWidth(420);
    }
    return m_dialog;
}

void GroupProgressDialog::readingGroup(int index, int total, const QString &name)
{
    QProgressDialog *shown = dialog();
    shown->setMaximum(total);
    shown->setValue(index);
    shown->setLabelText(texts::app::AllGroupsReading.toString().arg(
            name, QString::number(index + 1), QString::number(total)));
    shown->show();
}

void GroupProgressDialog::writingFile(const QString &fileName)
{
    QProgressDialog *shown = dialog();
    shown->setValue(shown->maximum());
    shown->setLabelText(texts::app::AllGroupsWriting.toString().arg(fileName));
    // The one file is written whole or not at all; there is nothing to call off.
    shown->setCancelButtonText(QString());
    shown->show();
}

bool GroupProgressDialog::cancelled() const
{
    return m_dialog && m_dialog->wasCanceled();
}

void GroupProgressDialog::walkEnded()
{
    delete m_dialog.data();
}

} // namespace qqf
