#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace qqf {

class Desktop;

// The About window: the program's title and version, the maker's address, and
// the button that starts the system information tool. Modeless, without an
// owner; it deletes itself when closed, so each opening builds it afresh.
class frmAbout final : public QDialog
{
    Q_OBJECT

public:
    explicit frmAbout(Desktop &desktop, QWidget *parent = nullptr);

    // Looks the system information tool up and starts it, or says it is not
    // available.
    void StartSysInfo();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    void load();

    Desktop &m_desktop;
    QLabel *Image1 = nullptr;
    QLabel *picIcon = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblDescription = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *lblEngine = nullptr;
    QLabel *lblDisclaimer = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdSysInfo = nullptr;
};

} // namespace qqf
