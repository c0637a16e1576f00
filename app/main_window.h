#pragma once

#include "about/aboutwindow.h"

#include <QMainWindow>
#include <QPointer>

#include <chrono>
#include <memory>

class QAction;
class QMenu;
class QProgressBar;
class QPushButton;

namespace qqf {

class AllGroupsCommand;
class AppFolders;
class CardDavExportCommand;
class ClickableLabel;
class Desktop;
class ExtractionCommand;
class GroupProgressDialog;
class HiddenTextBox;
class MessageBox;
class ProgressBarControl;
class QtClipboard;
class QtEventPump;
class SecretStore;
class SessionTracker;
class StatusBarPanel;
#if QQFRIENDS_WEB_VIEW
class WebEngineBrowser;
using HostedBrowser = WebEngineBrowser;
#else
class NoViewBrowser;
using HostedBrowser = NoViewBrowser;
#endif
class WidgetMessageBox;

// The main window: the mail front end in its browser, the two step buttons,
// the logout pictures, the status line with its progress bar, and the menus.
class Form1 final : public QMainWindow
{
    Q_OBJECT

public:
    // Designed places, in pixels at 96 dots per inch.
    static constexpr int InnerWidth = 1029;
    static constexpr int BrowserTop = 72;
    static constexpr int Panel1MinimumWidth = 96;

    // `mailHomeUrl` is the mail service's front page (settings::MailHomeUrl).
    // `messages` shows the window's message boxes; without one, the window
    // shows modal boxes of its own.
    Form1(Desktop &desktop, const AppFolders &folders, QString mailHomeUrl,
          MessageBox *messages = nullptr, QWidget *parent = nullptr);
    ~Form1() override;

    HostedBrowser *browser() const { return WebBrowser1; }
    QString friendsFolder() const;
    QString statusText() const;
    float progressValue() const;
    QString sessionId() const;
    frmAbout *aboutWindow() const { return m_about; }
    // How long "提取全部分组" waits for a group's list (20 seconds unless set).
    void setGroupLoadTimeout(std::chrono::milliseconds timeout);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    class Pictures;
    class Events;

    void createControls();
    void createMenus();
    void load();
    void fitHeightToScreen();

    void showHowToOpenGroup();
    void extractShownGroup();
    void onAllGroups();
    void onCardDavExport();
    void logOut();
    void onAbout();
    void holdCommandsBack(bool held);

    Desktop &m_desktop;
    const AppFolders &m_folders;

    // Controls, with their designer names.
    HostedBrowser *WebBrowser1 = nullptr;
    QPushButton *Command4 = nullptr;
    QPushButton *Command6 = nullptr;
    ClickableLabel *Image1 = nullptr;
    ClickableLabel *Image2 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    HiddenTextBox *Text1 = nullptr; // SessionId
    HiddenTextBox *Text5 = nullptr; // GroupName
    HiddenTextBox *Text6 = nullptr; // GroupHeading
    QMenu *Mnu_wenjian = nullptr;
    QMenu *mnu_help = nullptr;
    QAction *mnu_allgroups = nullptr;

    std::unique_ptr<StatusBarPanel> m_statusPanel;
    std::unique_ptr<ProgressBarControl> m_progress;
    std::unique_ptr<QtClipboard> m_clipboard;
    std::unique_ptr<WidgetMessageBox> m_ownMessages;
    MessageBox *m_messages = nullptr;
    std::unique_ptr<QtEventPump> m_events;
    std::unique_ptr<Pictures> m_pictures;
    std::unique_ptr<SessionTracker> m_tracker;
    std::unique_ptr<Events> m_browserEvents;
    std::unique_ptr<ExtractionCommand> m_extraction;
    std::unique_ptr<GroupProgressDialog> m_groupProgress;
    std::unique_ptr<AllGroupsCommand> m_allGroups;
    std::unique_ptr<SecretStore> m_secrets;
    std::unique_ptr<CardDavExportCommand> m_cardDav;

    QPointer<frmAbout> m_about;
    QString m_mailHomeUrl;
    bool m_shown = false;
    bool m_closeWhenDone = false;
    // Step two or "提取全部分组" is running: the window waits for it to close.
    bool m_extractionRunning = false;
};

} // namespace qqf
