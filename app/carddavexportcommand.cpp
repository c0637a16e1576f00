#include "carddavexportcommand.h"

#include "app/apptexts.h"
#include "app/carddavdialog.h"
#include "extract/carddavexport.h"
#include "extract/carddavtexts.h"
#include "extract/programinfo.h"
#include "platform/ansicodec.h"
#include "platform/messagebox.h"
#include "platform/qt/qteventpump.h"
#include "platform/secretstore.h"
#include "platform/usersettings.h"

#include <QPointer>
#include <QProgressDialog>
#include <QScopedValueRollback>
#include <QUrl>

namespace qqf {
namespace {

using namespace Qt::Literals::StringLiterals;

const QString ServerKey = u"carddav/server"_s;
const QString UserKey = u"carddav/user"_s;
// Whether a code is in the keyring: the keyring is asked only then.
const QString RememberedKey = u"carddav/remembered"_s;

QString secretKey(const QString &server, const QString &user)
{
    return u"carddav "_s % CardDavServerUrl(server).host().toLower() % u' ' % user;
}

// The progress of the reading, with 取消.
class ProgressWatcher final : public CardDavWatcher
{
public:
    explicit ProgressWatcher(QWidget *window) : m_dialog(new QProgressDialog(window))
    {
        m_dialog->setObjectName(u"qqfCardDavProgress"_s);
        m_dialog->setWindowTitle(texts::carddav::Title.toString());
        m_dialog->setLabelText(texts::carddav::Reading.toString());
        m_dialog->setCancelButtonText(texts::app::AllGroupsCancel.toString());
        m_dialog->setRange(0, 0);
        m_dialog->setMinimumDuration(0);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setWindowModality(Qt::WindowModal);
        m_dialog->setMinimumWidth(420);
        m_dialog->show();
    }
    ~ProgressWatcher() override { delete m_dialog.data(); }

    void readingCards(qsizetype cards, const QString &book) override
    {
        if (m_dialog)
            m_dialog->setLabelText(texts::carddav::Reading % u'\n'
                                   % texts::carddav::ReadCount.arg(QString::number(cards), book));
    }
    bool cancelled() const override { return !m_dialog || m_dialog->wasCanceled(); }

private:
    QPointer<QProgressDialog> m_dialog;
};

} // namespace

CardDavExportCommand::CardDavExportCommand(QWidget *window, MessageBox &messages,
                                           SecretStore &secrets, MakeSource makeSource)
    : m_window(window), m_messages(messages), m_secrets(secrets),
      m_makeSource(std::move(makeSource))
{
}

void CardDavExportCommand::run(SaveFormat format, const QString &friendsFolder)
{
    if (m_running)
        return;
    const QScopedValueRollback running(m_running, true);
    const std::unique_ptr<QSettings> settings = OpenUserSettings();

    CardDavDialog dialog(m_window, format);
    const QString storedServer = settings
            ? settings->value(ServerKey, texts::carddav::DefaultServer.toString()).toString()
            : texts::carddav::DefaultServer.toString();
    const QString storedUser = settings ? settings->value(UserKey).toString() : QString();
    const bool remembered = settings && settings->value(RememberedKey, false).toBool();
    dialog.setServer(storedServer);
    dialog.setUser(storedUser);
    if (remembered && !storedUser.isEmpty()) {
        if (const std::optional<QString> code =
                    m_secrets.read(secretKey(storedServer, storedUser))) {
            dialog.setCode(*code);
            dialog.setRemember(true);
        }
    }
    if (dialog.exec() != QDialog::Accepted)
        return;

    CardDavAccount account { CardDavServerUrl(dialog.server()), dialog.user(), dialog.code() };
    QString notKept;
    if (settings) {
        settings->setValue(ServerKey, dialog.server());
        settings->setValue(UserKey, dialog.user());
    }
    // What was kept for the account before goes when the box is unticked,
    // or when it was kept for another account.
    if (remembered)
        m_secrets.remove(secretKey(storedServer, storedUser));
    bool kept = false;
    if (dialog.remember()) {
        QString reason;
        kept = m_secrets.write(secretKey(dialog.server(), dialog.user()), account.code, &reason);
        if (!kept)
            notKept = texts::carddav::CodeNotKept.arg(reason);
    }
    if (settings) {
        settings->setValue(RememberedKey, kept);
        settings->sync();
    }
    dialog.setCode(QString());

    CardDavExportResult result;
    {
        ProgressWatcher watcher(m_window);
        const std::unique_ptr<CardDavSource> source = m_makeSource();
        QtEventPump events;
        result = ExportContacts(*source, account, watcher, friendsFolder, dialog.format(),
                                SystemAnsiCodec(), &events);
    }
    account.code.fill(u'\0');
    m_messages.show(result.message + notKept, texts::carddav::Title.toString());
}

} // namespace qqf
