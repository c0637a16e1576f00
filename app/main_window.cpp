#include "main_window.h"

#include "about/aboutwindow.h"
#include "app/apptexts.h"
#include "app/carddavexportcommand.h"
#include "app/clickablelabel.h"
#include "app/downloadname.h"
#include "app/groupprogressdialog.h"
#include "app/hiddentextbox.h"
#include "app/mailservicescope.h"
#include "app/menucommands.h"
#include "app/saveformatmenu.h"
#include "app/sessiontracker.h"
#include "app/settings.h"
#include "app/stepone.h"
#include "extract/allgroupscommand.h"
#include "extract/carddavtexts.h"
#include "extract/extractioncommand.h"
#include "extract/friendsfolder.h"
#include "extract/programinfo.h"
#include "extract/texts.h"
#include "platform/ansicodec.h"
#include "platform/appfolders.h"
#include "platform/desktop.h"
#include "platform/qt/carddavclient.h"
#include "platform/qt/elidedlabel.h"
#include "platform/qt/keychainsecretstore.h"
#include "platform/qt/progressbarcontrol.h"
#include "platform/qt/qtclipboard.h"
#include "platform/qt/qteventpump.h"
#include "platform/qt/statusbarpanel.h"
#if QQFRIENDS_WEB_VIEW
#include "platform/qt/browsersession.h"
#include "platform/qt/webenginebrowser.h"
#else
#include "platform/win32qt/noviewbrowser_win32.h"
#endif
#include "platform/qt/widgetmessagebox.h"
#include "platform/windowframe.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace qqf {

using namespace Qt::Literals::StringLiterals;

class Form1::Pictures final : public LogoutPictures
{
public:
    Pictures(QLabel *image1, QLabel *image2) : m_image1(image1), m_image2(image2) { }
    void setImage1Visible(bool visible) override { m_image1->setVisible(visible); }
    void setImage2Visible(bool visible) override { m_image2->setVisible(visible); }
    void setImage1ToolTip(const QString &toolTip) override { m_image1->setToolTip(toolTip); }
    void setImage2ToolTip(const QString &toolTip) override { m_image2->setToolTip(toolTip); }

private:
    QLabel *m_image1;
    QLabel *m_image2;
};

class Form1::Events final : public BrowserEvents
{
public:
    explicit Events(SessionTracker &tracker) : m_tracker(tracker) { }
    void documentComplete(bool topLevel, const QString &address) override
    {
        m_tracker.documentComplete(topLevel, address);
    }
    void addressChanged(const QString &address) override { m_tracker.addressChanged(address); }
    void downloadBegin() override { m_tracker.downloadNotification(); }
    void downloadComplete() override { m_tracker.downloadNotification(); }

private:
    SessionTracker &m_tracker;
};

namespace {

QPushButton *makeButton(QWidget *parent, const char *name, QStringView caption, const QRect &place)
{
    auto *button = new QPushButton(caption.toString(), parent);
    button->setObjectName(QLatin1StringView(name));
    button->setGeometry(place);
    // A click leaves the keyboard where it was, in the page with the frame the
    // user works in; Tab still reaches the button, and Space or Enter press it.
    button->setFocusPolicy(Qt::TabFocus);
    button->setAutoDefault(true);
    return button;
}

ClickableLabel *makePicture(QWidget *parent, const char *name, const QString &resource)
{
    auto *picture = new ClickableLabel(parent);
    picture->setObjectName(QLatin1StringView(name));
    picture->setGeometry(256, 24, 24, 24);
    picture->setPixmap(QIcon(resource).pixmap(24, 24));
    picture->hide();
    return picture;
}

HiddenTextBox *makeHiddenBox(QWidget *parent, const char *name)
{
    auto *box = new HiddenTextBox(parent);
    box->setObjectName(QLatin1StringView(name));
    return box;
}

QAction *addSeparator(QMenu *menu, const char *name)
{
    QAction *separator = menu->addSeparator();
    separator->setObjectName(QLatin1StringView(name));
    return separator;
}

QAction *addItem(QMenu *menu, const char *name, QStringView caption)
{
    QAction *item = menu->addAction(caption.toString());
    item->setObjectName(QLatin1StringView(name));
    return item;
}

} // namespace

Form1::Form1(Desktop &desktop, const AppFolders &folders, QString mailHomeUrl, MessageBox *messages,
             QWidget *parent)
    : QMainWindow(parent), m_desktop(desktop), m_folders(folders), m_messages(messages),
      m_mailHomeUrl(std::move(mailHomeUrl))
{
    setObjectName(u"Form1"_s);
    setWindowTitle(program::Title.toString());
    setWindowIcon(QIcon(u":/qqfriends/icon.svg"_s));
    createControls();
    createMenus();
    load();
}

Form1::~Form1()
{
    // The browser reports to objects that go before it.
    WebBrowser1->setEvents(nullptr);
}

void Form1::createControls()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The band above the browser holds the buttons and pictures at their
    // designed places.
    auto *band = new QWidget(central);
    band->setObjectName(u"toolBand"_s);
    band->setFixedHeight(BrowserTop);
    Image1 = makePicture(band, "Image1", u":/qqfriends/logout-grey.svg"_s);
    Image2 = makePicture(band, "Image2", u":/qqfriends/logout-green.svg"_s);
    Command4 = makeButton(band, "Command4", texts::app::Command4Caption, QRect(352, 24, 113, 25));
    Command6 = makeButton(band, "Command6", texts::app::Command6Caption, QRect(552, 24, 113, 25));
    layout->addWidget(band);

    WebBrowser1 = new HostedBrowser(central);
    WebBrowser1->setObjectName(u"WebBrowser1"_s);
    // Only the mail service shows here; the desktop's browser opens the rest.
    WebBrowser1->setServiceScope(
            [scope = MailServiceScope(m_mailHomeUrl, settings::MailServiceDomains())](
                    const QUrl &url) { return scope.contains(url); },
            &m_desktop);
    layout->addWidget(WebBrowser1, 1);
    setCentralWidget(central);

    QStatusBar *StatusBar1 = statusBar();
    StatusBar1->setObjectName(u"StatusBar1"_s);
    StatusBar1->setSizeGripEnabled(false);
    m_statusPanel = std::make_unique<StatusBarPanel>(StatusBar1);
    m_statusPanel->label()->setMinimumWidth(Panel1MinimumWidth);
    ProgressBar1 = new QProgressBar(StatusBar1);
    ProgressBar1->setObjectName(u"ProgressBar1"_s);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    StatusBar1->addWidget(ProgressBar1, 1);
    m_progress = std::make_unique<ProgressBarControl>(ProgressBar1);
    // Downloads say what became of them at the right end, while there is news.
    auto *downloads = new ElidedLabel(StatusBar1);
    downloads->setObjectName(u"downloadStatus"_s);
    downloads->hide();
    StatusBar1->addPermanentWidget(downloads);
    connect(WebBrowser1, &HostedBrowser::downloadStatus, downloads,
            [downloads](const QString &text) {
                downloads->setWholeText(text);
                downloads->setVisible(!text.isEmpty());
            });
#if QQFRIENDS_WEB_VIEW
    WebBrowser1->session()->setFileNameRule(
            [](const QString &suggested) { return DownloadFileName(suggested); });
#endif

    // They show what the session tracker and the extraction keep (the
    // session id, the group's name and heading), empty at start as those are.
    // The program never reads them back: the tracker and the extraction keep
    // their own.
    Text1 = makeHiddenBox(central, "Text1");
    Text5 = makeHiddenBox(central, "Text5");
    Text6 = makeHiddenBox(central, "Text6");

    setTabOrder(WebBrowser1, Command4);
    setTabOrder(Command4, Command6);

    m_clipboard = std::make_unique<QtClipboard>();
    if (!m_messages) {
        m_ownMessages = std::make_unique<WidgetMessageBox>(program::Title.toString(), this);
        m_messages = m_ownMessages.get();
    }
    m_events = std::make_unique<QtEventPump>();
    m_pictures = std::make_unique<Pictures>(Image1, Image2);
    m_tracker = std::make_unique<SessionTracker>(*WebBrowser1, *m_statusPanel, *m_progress,
                                                 *m_pictures, *Text1, m_mailHomeUrl);
    m_tracker->setServiceScope(
            [scope = MailServiceScope(m_mailHomeUrl, settings::MailServiceDomains())](
                    const QUrl &url) { return scope.contains(url); });
    m_browserEvents = std::make_unique<Events>(*m_tracker);
    WebBrowser1->setEvents(m_browserEvents.get());
    // Step two and 提取全部分组 read the same page and report in the same controls.
    const ExtractionHost host { *WebBrowser1,      *m_statusPanel, *m_progress,
                                *m_clipboard,      *m_messages,    *m_events,
                                SystemAnsiCodec(), *Text6,         *Text5 };
    m_extraction = std::make_unique<ExtractionCommand>(host);
    // The browser hands over a big group's text in well under a second, but on
    // a busy machine it has taken more than two; the wait ends when it arrives.
    m_extraction->setClipboardTimeout(std::chrono::seconds(8));
    m_groupProgress = std::make_unique<GroupProgressDialog>(this);
    m_allGroups = std::make_unique<AllGroupsCommand>(host, *m_groupProgress);
    m_allGroups->setClipboardTimeout(std::chrono::seconds(8));
    // Esc calls step two off while it reads a list that takes its time.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] { m_extraction->cancel(); });

    connect(Command4, &QPushButton::clicked, this, &Form1::showHowToOpenGroup);
    connect(Command6, &QPushButton::clicked, this, &Form1::extractShownGroup);
    connect(Image2, &ClickableLabel::clicked, this, &Form1::logOut);
}

void Form1::createMenus()
{
    QMenuBar *bar = menuBar();
    Mnu_wenjian = bar->addMenu(texts::app::MenuFile.toString());
    Mnu_wenjian->setObjectName(u"Mnu_wenjian"_s);
    QAction *mnu_open = addItem(Mnu_wenjian, "mnu_open", texts::app::MenuOpen);
    // Every QQ-friend group of the address book at once; only a logged-in
    // session has an address book.
    mnu_allgroups = addItem(Mnu_wenjian, "mnu_allgroups", texts::app::MenuAllGroups);
    mnu_allgroups->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    mnu_allgroups->setEnabled(m_tracker->loggedIn());
    m_tracker->setLoginChanged([this](bool loggedIn) { mnu_allgroups->setEnabled(loggedIn); });
    // The contacts over CardDAV need no page, and so no login.
    QAction *mnu_carddav = addItem(Mnu_wenjian, "mnu_carddav", texts::carddav::MenuItem);
    // "保存格式": the kind of file step two writes, remembered for the user.
    auto *formats = new SaveFormatMenu(Mnu_wenjian);
    m_extraction->setSaveFormat(formats->current());
    m_allGroups->setSaveFormat(formats->current());
    connect(formats, &SaveFormatMenu::chosen, this, [this](SaveFormat format) {
        m_extraction->setSaveFormat(format);
        m_allGroups->setSaveFormat(format);
    });
    addSeparator(Mnu_wenjian, "mnu_line1");
    QAction *mnu_quit = addItem(Mnu_wenjian, "mnu_quit", texts::app::MenuQuit);

    mnu_help = bar->addMenu(texts::app::MenuHelp.toString());
    mnu_help->setObjectName(u"mnu_help"_s);
    QAction *mnu_helpcontent = addItem(mnu_help, "mnu_helpcontent", texts::app::MenuHelpContent);
    addSeparator(mnu_help, "mnu_line3");
    QAction *mnu_aboutQQ = addItem(mnu_help, "mnu_aboutQQ", texts::app::MenuAboutQQ);
    QAction *mnu_website = addItem(mnu_help, "mnu_website", texts::app::MenuWebsite);
    addSeparator(mnu_help, "mnu_line2");
    QAction *mnu_about = addItem(mnu_help, "mnu_about", texts::app::MenuAbout);

    connect(mnu_open, &QAction::triggered, this,
            [this] { menu::OpenFriendsFolder(m_desktop, *m_messages, friendsFolder()); });
    connect(mnu_allgroups, &QAction::triggered, this, &Form1::onAllGroups);
    connect(mnu_carddav, &QAction::triggered, this, &Form1::onCardDavExport);
    connect(mnu_quit, &QAction::triggered, this, [this] { menu::Quit(m_desktop); });
    connect(mnu_helpcontent, &QAction::triggered, this,
            [this] { menu::OpenHelp(m_desktop, *m_messages, m_folders.applicationFolder()); });
    connect(mnu_aboutQQ, &QAction::triggered, this,
            [this] { menu::OpenQqPage(m_desktop, *m_messages); });
    connect(mnu_website, &QAction::triggered, this,
            [this] { menu::OpenWebsite(m_desktop, *m_messages); });
    connect(mnu_about, &QAction::triggered, this, &Form1::onAbout);
}

void Form1::load()
{
    // Every step runs, whatever became of the one before.
    fitHeightToScreen();
    FixWindowBorder(this);
    RoundWindowCorners(this);

    const QString skin =
            QDir(m_folders.applicationFolder()).filePath(texts::app::SkinFileName.toString());
    if (QFile file(skin); file.exists() && file.open(QIODevice::ReadOnly))
        qApp->setStyleSheet(QString::fromUtf8(file.readAll()));

    m_extraction->setFriendsFolder(EnsureFriendsFolder(m_folders));
    m_allGroups->setFriendsFolder(m_extraction->friendsFolder());
    WebBrowser1->navigate(m_mailHomeUrl);
}

void Form1::fitHeightToScreen()
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The outer height is 0.85 of the screen's; the frame's own height is only
    // known once the window is shown, and is then taken off again.
    const int outerHeight = qRound(0.85 * screen->geometry().height());
    const int frame = m_shown ? frameGeometry().height() - geometry().height() : 0;
    const QRect available = screen->availableGeometry();
    // The designed width, or less on a screen narrower than the window and
    // its frame (1,024 pixels): the whole window stays on the screen.
    const int sideFrames = m_shown ? frameGeometry().width() - geometry().width() : 0;
    resize(qMin(InnerWidth, available.width() - sideFrames), outerHeight - frame);
    const QSize outer = m_shown ? frameGeometry().size() : size();
    move(qMax(available.left(), available.center().x() - outer.width() / 2),
         available.center().y() - outer.height() / 2);
}

void Form1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    if (frameGeometry().height() != geometry().height()) {
        fitHeightToScreen();
    } else {
        // Under a window manager the frame is usually announced a moment after
        // the window is shown (on X11 as _NET_FRAME_EXTENTS); the outer height
        // is fitted once it is known.
        auto *frameWatch = new QTimer(this);
        frameWatch->setInterval(20);
        QElapsedTimer shownFor;
        shownFor.start();
        connect(frameWatch, &QTimer::timeout, this, [this, frameWatch, shownFor] {
            const bool known = frameGeometry().height() != geometry().height();
            if (known)
                fitHeightToScreen();
            if (known || shownFor.hasExpired(2000)) {
                frameWatch->stop();
                frameWatch->deleteLater();
            }
        });
        frameWatch->start();
    }
    FixWindowBorder(this);
    RoundWindowCorners(this);
    WebBrowser1->setFocus();
}

void Form1::closeEvent(QCloseEvent *event)
{
    // A running extraction still needs the window; it closes when done. The
    // walk through all groups ends with the group it is reading.
    if (m_extractionRunning) {
        m_closeWhenDone = true;
        if (m_allGroups->isRunning())
            m_allGroups->finishQuietly();
        event->ignore();
        return;
    }
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window != this)
            window->close();
    }
    event->accept();
}

void Form1::showHowToOpenGroup()
{
    RunStepOne(*m_statusPanel, *WebBrowser1, *m_messages, m_mailHomeUrl);
}

void Form1::extractShownGroup()
{
    if (m_extractionRunning)
        return;
    {
        // Also while the page hands the focus back, before the extraction runs.
        const QScopedValueRollback running(m_extractionRunning, true);
        // Pressed from the keyboard, the button holds the focus. Held back, it
        // would pass it on as Tab does, and the page, entered as if by Tab, may
        // focus its first link. The page takes it back first, as after a
        // click, and the button gets it again when done, for the next Space or
        // Enter.
        const QPointer<QWidget> keyboardAt = focusWidget();
        const bool onButton = keyboardAt == Command4 || keyboardAt == Command6;
        if (onButton)
            WebBrowser1->setFocus(Qt::OtherFocusReason);
        holdCommandsBack(true);
        // Tabbing out of the page left no frame focused, and the page may have
        // moved the focus by itself: the copy is of the frame the user worked in.
        WebBrowser1->focusWorkedFrame();
        m_extraction->run();
        holdCommandsBack(false);
        if (onButton && keyboardAt)
            keyboardAt->setFocus(Qt::OtherFocusReason);
    }
    if (m_closeWhenDone)
        close();
}

void Form1::onAllGroups()
{
    // A shortcut may come while the menus are held back.
    if (m_extractionRunning || !m_tracker->loggedIn())
        return;
    {
        const QScopedValueRollback running(m_extractionRunning, true);
        holdCommandsBack(true);
        m_allGroups->run();
        holdCommandsBack(false);
    }
    if (m_closeWhenDone)
        close();
}

void Form1::onCardDavExport()
{
    if (m_extractionRunning)
        return;
    if (!m_cardDav) {
        m_secrets = std::make_unique<KeychainSecretStore>();
        m_cardDav = std::make_unique<CardDavExportCommand>(
                this, *m_messages, *m_secrets, [] { return std::make_unique<QtCardDavClient>(); });
    }
    {
        const QScopedValueRollback running(m_extractionRunning, true);
        holdCommandsBack(true);
        m_cardDav->run(m_extraction->saveFormat(), m_extraction->friendsFolder());
        holdCommandsBack(false);
    }
    if (m_closeWhenDone)
        close();
}

void Form1::setGroupLoadTimeout(std::chrono::milliseconds timeout)
{
    m_allGroups->setGroupTimeout(timeout);
}

void Form1::logOut()
{
    if (!m_extractionRunning)
        m_tracker->logout();
}

void Form1::onAbout()
{
    if (m_about) {
        m_about->raise();
        m_about->activateWindow();
        return;
    }
    m_about = new frmAbout(m_desktop);
    m_about->show();
}

void Form1::holdCommandsBack(bool held)
{
    Command4->setEnabled(!held);
    Command6->setEnabled(!held);
    menuBar()->setEnabled(!held);
}

QString Form1::friendsFolder() const
{
    return m_extraction->friendsFolder();
}

QString Form1::statusText() const
{
    return m_statusPanel->statusText();
}

float Form1::progressValue() const
{
    return m_progress->value();
}

QString Form1::sessionId() const
{
    return m_tracker->sessionId();
}

} // namespace qqf
