#include "app/apptexts.h"
#include "app/chinesefont.h"
#include "app/main_window.h"
#include "app/menucommands.h"
#include "app/settings.h"
#include "app/systemlanguage.h"
#include "extract/programinfo.h"
#include "platform/appfolders.h"
#if QQFRIENDS_WEB_VIEW
#include "platform/qt/webengineenvironment.h"
#endif
#include "platform/qt/widgetmessagebox.h"
#include "platform/systemdesktop.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTimer>
#include <QTranslator>
#if QQFRIENDS_WEB_VIEW
#include <QtWebEngineCore/qtwebenginecoreglobal.h>
#endif

#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace {

bool asksForInformation(int argc, char *argv[])
{
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        for (const char *option : { "-h", "-?", "--help", "-v", "--version" }) {
            if (std::strcmp(argv[i], option) == 0)
                return true;
        }
    }
    return false;
}

// Qt's command-line parser says "Usage:" and "Options:" in English; in the
// help they are in the window's language, like the rest of it.
class ParserWords final : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (std::strcmp(context, "QCommandLineParser") != 0)
            return QString();
        if (std::strcmp(sourceText, "Usage: %1") == 0)
            return qqf::texts::app::ParserUsage.toString();
        if (std::strcmp(sourceText, "[options]") == 0)
            return qqf::texts::app::ParserOptionsPlaceholder.toString();
        if (std::strcmp(sourceText, "Options:") == 0)
            return qqf::texts::app::ParserOptions.toString();
        return QString();
    }
};

// --help and --version print and end the process before the window system is
// touched, so that they work in a terminal without a display. Every other
// argument is left to Qt and Qt WebEngine (-platform, --disable-gpu, ...).
[[noreturn]] void showInformation(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"qqfriends"_s);
    ParserWords words;
    QCoreApplication::installTranslator(&words);
    // The browser inside the window is a Chromium of its own; which one tells
    // how current its web platform and security fixes are.
#if QQFRIENDS_WEB_VIEW
    QCoreApplication::setApplicationVersion(
            qqf::program::Version % u'\n'
            % qqf::texts::app::EngineVersions.toString().arg(
                    QLatin1StringView(qVersion()), QLatin1StringView(qWebEngineVersion()),
                    QLatin1StringView(qWebEngineChromiumVersion()),
                    QLatin1StringView(qWebEngineChromiumSecurityPatchVersion())));
#else
    QCoreApplication::setApplicationVersion(
            qqf::program::Version % u'\n'
            % qqf::texts::app::NoWebViewVersions.toString().arg(QLatin1StringView(qVersion())));
#endif

    QCommandLineParser parser;
    // The help file this program opens, where it is.
    const QString helpFile = QDir::toNativeSeparators(
            qqf::menu::HelpFilePath(QCoreApplication::applicationDirPath()));
    parser.setApplicationDescription(
            qqf::program::Title % u' ' % qqf::program::Version % u"\n\n"_s
            % qqf::texts::app::CommandLineDescription.toString().arg(helpFile));
    // Not addHelpOption(): its --help-all promises the Qt options, which only
    // the window's application object knows.
    parser.addOption(QCommandLineOption({ u"h"_s, u"?"_s, u"help"_s },
                                        qqf::texts::app::HelpOptionHelp.toString()));
    parser.addOption(QCommandLineOption({ u"v"_s, u"version"_s },
                                        qqf::texts::app::VersionOptionHelp.toString()));
    // Qt's and Chromium's own arguments are unknown here: no error for them.
    parser.parse(QCoreApplication::arguments());
    if (parser.isSet(u"version"_s))
        parser.showVersion();
    parser.showHelp(0);
}

} // namespace

int main(int argc, char *argv[])
{
    if (asksForInformation(argc, argv))
        showInformation(argc, argv);

#if QQFRIENDS_WEB_VIEW
    qqf::PrepareWebEngineEnvironment();
#endif
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"qqfriends"_s);
    QApplication::setApplicationVersion(qqf::program::Version.toString());
    // The desktop entry qqfriends.desktop: the window is shown as its menu
    // item, with its name and icon.
    QGuiApplication::setDesktopFileName(u"qqfriends"_s);
    qqf::InstallQtTranslations(app);

    const qqf::SystemAppFolders folders;
    const std::unique_ptr<qqf::Desktop> desktop = qqf::CreateSystemDesktop();
    qqf::Form1 form(*desktop, folders, qqf::settings::MailHomeUrl());
    form.show();
    // Once the window is up, and once a run.
    QTimer::singleShot(0, &form, [&form] {
        qqf::WidgetMessageBox messages(qqf::program::Title.toString(), &form);
        qqf::WarnWithoutChineseFont(messages);
    });
    return app.exec();
}
