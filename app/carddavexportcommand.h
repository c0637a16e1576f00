#pragma once

#include "extract/saveformat.h"
#include "platform/carddav.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace qqf {

class MessageBox;
class SecretStore;

// 文件 → 通过 CardDAV 导出通讯录…: asks for the account in the dialog, reads
// the address books with a progress dialog that can call it off, writes the
// groups as 提取全部分组 does and shows the summary. The server and the
// number are kept in the user's settings; the code only in the keyring, and
// only when "记住授权码" is ticked.
class CardDavExportCommand
{
public:
    using MakeSource = std::function<std::unique_ptr<CardDavSource>()>;

    CardDavExportCommand(QWidget *window, MessageBox &messages, SecretStore &secrets,
                         MakeSource makeSource);

    // Shows the dialog; runs the export when it is confirmed.
    void run(SaveFormat format, const QString &friendsFolder);
    bool isRunning() const { return m_running; }

private:
    QWidget *m_window;
    MessageBox &m_messages;
    SecretStore &m_secrets;
    MakeSource m_makeSource;
    bool m_running = false;
};

} // namespace qqf
