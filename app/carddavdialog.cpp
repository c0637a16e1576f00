#include "carddavdialog.h"

#include "extract/carddavtexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qqf {

using namespace Qt::Literals::StringLiterals;

CardDavDialog::CardDavDialog(QWidget *parent, SaveFormat format)
    : QDialog(parent), m_server(new QLineEdit(this)), m_user(new QLineEdit(this)),
      m_code(new QLineEdit(this)), m_remember(new QCheckBox(this)), m_format(new QComboBox(this)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    namespace t = texts::carddav;
    setObjectName(u"qqfCardDavDialog"_s);
    setWindowTitle(t::Title.toString());
    m_server->setObjectName(u"qqfCardDavServer"_s);
    m_server->setText(t::DefaultServer.toString());
    m_user->setObjectName(u"qqfCardDavUser"_s);
    m_code->setObjectName(u"qqfCardDavCode"_s);
    m_code->setEchoMode(QLineEdit::Password);
    // Kept out of input methods' histories and the clipboard.
    m_code->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    m_remember->setObjectName(u"qqfCardDavRemember"_s);
    m_remember->setText(t::RememberCode.toString());
    m_remember->setChecked(false);
    m_format->setObjectName(u"qqfCardDavFormat"_s);
    for (const SaveFormatRow &row : SaveFormats()) {
        m_format->addItem(row.caption.toString(), int(row.format));
        if (row.format == format)
            m_format->setCurrentIndex(m_format->count() - 1);
    }
    auto *hint = new QLabel(t::CodeHint.toString(), this);
    hint->setWordWrap(true);

    auto *form = new QFormLayout;
    form->addRow(t::ServerLabel.toString(), m_server);
    form->addRow(t::UserLabel.toString(), m_user);
    form->addRow(t::CodeLabel.toString(), m_code);
    form->addRow(QString(), hint);
    form->addRow(QString(), m_remember);
    form->addRow(t::FormatLabel.toString(), m_format);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_buttons);
    m_buttons->button(QDialogButtonBox::Ok)->setText(t::OkButton.toString());
    m_buttons->button(QDialogButtonBox::Cancel)->setText(t::CancelButton.toString());
    setMinimumWidth(460);

    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    for (QLineEdit *edit : { m_server, m_user, m_code })
        connect(edit, &QLineEdit::textChanged, this, &CardDavDialog::updateOk);
    updateOk();
}

void CardDavDialog::updateOk()
{
    m_buttons->button(QDialogButtonBox::Ok)
            ->setEnabled(!server().isEmpty() && !user().isEmpty() && !m_code->text().isEmpty());
}

void CardDavDialog::setServer(const QString &server)
{
    m_server->setText(server);
}
void CardDavDialog::setUser(const QString &user)
{
    m_user->setText(user);
}
void CardDavDialog::setCode(const QString &code)
{
    m_code->setText(code);
}
void CardDavDialog::setRemember(bool remember)
{
    m_remember->setChecked(remember);
}
QString CardDavDialog::server() const
{
    return m_server->text().trimmed();
}
QString CardDavDialog::user() const
{
    return m_user->text().trimmed();
}
QString CardDavDialog::code() const
{
    return m_code->text();
}
bool CardDavDialog::remember() const
{
    return m_remember->isChecked();
}
SaveFormat CardDavDialog::format() const
{
    return SaveFormat(m_format->currentData().toInt());
}

} // namespace qqf
