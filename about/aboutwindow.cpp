#include "aboutwindow.h"

#include "about/abouttexts.h"
#include "extract/programinfo.h"
#include "platform/desktop.h"
#include "platform/qt/widgetmessagebox.h"
#include "platform/sysinfotool.h"
#include "qqfriends_config.h"

#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#if QQFRIENDS_WEB_VIEW
#include <QtWebEngineCore/qtwebenginecoreglobal.h>
#endif

namespace qqf {

using namespace Qt::Literals::StringLiterals;

namespace {

// Inner size and places in pixels at 96 dots per inch.
constexpr QSize InnerSize(389, 237);

// The default colour is an invalid QColor, which leaves the label with the text colour of its
// inherited palette. The parent owns the result.
QLabel *makeLabel(QWidget *parent, const char *name, const QRect &place, const QColor &color = {})
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1StringView(name));
    label->setGeometry(place);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Without this QLabel guesses the format, and text that looks like markup would be rendered
    // instead of shown as written.
    label->setTextFormat(Qt::PlainText);
    if (color.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    }
    return label;
}

void makeRule(QWidget *parent, const char *name, const QRect &place, const QColor &color)
{
    auto *rule = new QWidget(parent);
    rule->setObjectName(QLatin1StringView(name));
    rule->setGeometry(place);
    // A plain child widget paints no background by default; without this the rule's colour would
    // not show.
    rule->setAutoFillBackground(true);
    QPalette palette = rule->palette();
    palette.setColor(QPalette::Window, color);
    rule->setPalette(palette);
}

// The address label: a click opens it.
class AddressLabel final : public QLabel
{
public:
    AddressLabel(QWidget *parent, std::function<void()> onClick)
        : QLabel(parent), m_onClick(std::move(onClick))
    {
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Qt keeps sending the mouse to the label where the button was pressed, so the position is
        // checked: dragging off before letting go cancels the click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onClick();
        QLabel::mouseReleaseEvent(event);
    }

private:
    std::function<void()> m_onClick;
};

} // namespace

// Qt::CustomizeWindowHint turns off the default title-bar hints, so the title and the close button
// have to be requested explicitly.
frmAbout::frmAbout(Desktop &desktop, QWidget *parent)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                      | Qt::MSWindowsFixedSizeDialogHint),
      m_desktop(desktop)
{
    setObjectName(u"frmAbout"_s);
    // Closing deletes the object, so it must be created with new, and a pointer kept to it must
    // cope with its going.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowIcon(QIcon(u":/qqfriends/icon.svg"_s));
    setFixedSize(InnerSize);
    createControls();
    load();
}

void frmAbout::createControls()
{
    Image1 = makeLabel(this, "Image1", QRect(16, 24, 73, 73));
    // Never shown: it only holds the picture that load() copies into Image1.
    picIcon = makeLabel(this, "picIcon", QRect(328, 104, 49, 50));
    picIcon->setPixmap(QIcon(u":/qqfriends/about.svg"_s).pixmap(49, 50));
    picIcon->hide();
    lblTitle = makeLabel(this, "lblTitle", QRect(88, 16, 259, 32), Qt::black);
    lblVersion = makeLabel(this, "lblVersion", QRect(88, 40, 259, 15));
    lblDescription = makeLabel(this, "lblDescription", QRect(88, 64, 259, 54), Qt::black);
    lblDescription->setText(texts::about::AboutDescription.toString());
    Label2 = makeLabel(this, "Label2", QRect(88, 120, 41, 17));
    Label2->setText(texts::about::AboutSiteCaption.toString());

    // Label1 is still null here; the lambda reads it at the click, after the assignment below. The
    // scheme is added there, so the label's text must not carry one.
    auto *address = new AddressLabel(
            this, [this] { m_desktop.openWebAddress(texts::about::WebScheme % Label1->text()); });
    address->setObjectName(u"Label1"_s);
    address->setGeometry(128, 120, 161, 17);
    address->setTextFormat(Qt::PlainText);
    address->setText(QStringLiteral(QQFRIENDS_MAKER_WEB_ADDRESS));
    address->setCursor(Qt::PointingHandCursor);
    QPalette palette = address->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Highlight));
    address->setPalette(palette);
    Label1 = address;

    // The browser engine's age matters for the mail session it holds: name it.
    lblEngine = makeLabel(this, "lblEngine", QRect(88, 138, 289, 16));
    // The label is 16 pixels high, room for one line; wrapped text would be cut off. It ends at
    // 154, just above the rule at 155.
    lblEngine->setWordWrap(false);

    // An engraved rule: a grey line over a white one.
    makeRule(this, "Line1_1", QRect(6, 155, 371, 1), QColor(128, 128, 128));
    // Starting one pixel further right and down gives the engraved look; both lines end at the
    // same edge, 6 + 371 = 7 + 370 = 377.
    makeRule(this, "Line1_0", QRect(7, 156, 370, 2), Qt::white);

    lblDisclaimer = makeLabel(this, "lblDisclaimer", QRect(16, 167, 242, 55), Qt::black);
    lblDisclaimer->setText(texts::about::AboutDisclaimer.toString());

    cmdOK = new QPushButton(texts::about::AboutOk.toString(), this);
    cmdOK->setObjectName(u"cmdOK"_s);
    cmdOK->setGeometry(275, 168, 100, 23);
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    cmdSysInfo = new QPushButton(texts::about::AboutSysInfo.toString(), this);
    cmdSysInfo->setObjectName(u"cmdSysInfo"_s);
    cmdSysInfo->setGeometry(276, 197, 99, 23);
    // Enter presses the focused button, as on any dialog; with the focus
    // elsewhere it presses the default button.
    cmdSysInfo->setAutoDefault(true);
    setTabOrder(cmdOK, cmdSysInfo);

    // Esc rejects the dialog, which closes it as the button does.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::close);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);
}

void frmAbout::load()
{
    setWindowTitle(texts::about::AboutCaption.arg(program::Title));
    lblVersion->setText(texts::about::AboutVersion.arg(program::Version));
    lblTitle->setText(texts::about::AboutTitle.arg(program::Title));
    // The Chromium version is what tells how old the engine is; with Qt
    // WebEngine's beside it the line runs past the window, so that one waits
    // in the tooltip.
#if QQFRIENDS_WEB_VIEW
    const QString engine =
            texts::about::AboutEngine.arg(QLatin1StringView(qWebEngineChromiumVersion()));
    lblEngine->setText(engine);
    lblEngine->setToolTip(engine % u" (Qt WebEngine "_s % QLatin1StringView(qWebEngineVersion())
                          % u')');
#else
    lblEngine->setText(texts::about::AboutNoWebView.toString());
#endif
    Image1->setPixmap(picIcon->pixmap());
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void frmAbout::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centres on the area left free by panels and taskbars. With 1920 by 1040 available at the
    // origin, the centre (959, 519) minus the window's own (194, 118) gives (765, 401). The frame
    // is not counted, so it shifts the contents slightly. With no screen the position stays as it
    // was.
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    activateWindow();
    cmdOK->setFocus();
}

void frmAbout::StartSysInfo()
{
    // Lives on the stack for this one call and ties its messages to this window.
    WidgetMessageBox messages(program::Title.toString(), this);
    StartSysInfoTool(m_desktop, messages);
}

} // namespace qqf
