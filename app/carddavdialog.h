#pragma once

#include "extract/saveformat.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLineEdit;

namespace qqf {

// "通过 CardDAV 导出通讯录": the server, the QQ number, the authorization code
// (hidden as it is typed), whether to remember it, and the kind of file.
class CardDavDialog final : public QDialog
{
public:
    CardDavDialog(QWidget *parent, SaveFormat format);

    void setServer(const QString &server);
    void setUser(const QString &user);
    void setCode(const QString &code);
    void setRemember(bool remember);

    QString server() const;
    QString user() const;
    QString code() const;
    bool remember() const;
    SaveFormat format() const;

private:
    void updateOk();

    QLineEdit *m_server;
    QLineEdit *m_user;
    QLineEdit *m_code;
    QCheckBox *m_remember;
    QComboBox *m_format;
    QDialogButtonBox *m_buttons;
};

} // namespace qqf
