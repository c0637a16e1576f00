#include "app/main_window.h"
#include "app/settings.h"
#include "extract/programinfo.h"
#include "platform/appfolders.h"
#include "platform/qt/webengineenvironment.h"
#include "platform/systemdesktop.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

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

// --help and --version print and end the process before the window system is
// touched, so that they work in a terminal without a display. Every other
// argument is left to Qt and Qt WebEngine (-platform, --disable-gpu, ...).
[[noreturn]] void showInformation(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"qqfriends"_s);
    // The browser inside the window is a Chromium of its own; which one tells
    // how current its web platform and security fixes are.
    QCoreApplication::setApplicationVersion(
            qqf::program::Version % u"\nQt "_s % QLatin1StringView(qVersion())
            % u", Qt WebEngine "_s % QLatin1StringView(qWebEngineVersion()) % u" (Chromium "_s
            % QLatin1StringView(qWebEngineChromiumVersion()) % u", security fixes up to Chromium "_s
            % QLatin1StringView(qWebEngineChromiumSecurityPatchVersion()) % u')');

    QCommandLineParser parser;
    parser.setApplicationDescription(
            qqf::program::Title % u" (QQ friend extractor) "_s % qqf::program::Version
            % u"\n\nShows QQ Mail in a window. After you log in and open one group of QQ\n"
              "friends in the address book, \"第二步：提取好友\" writes every friend's nickname\n"
              "and mail address (QQ number and @qq.com) into a tab-separated file named\n"
              "after the group, with the extension .xls, in the folder QQ好友: beside the\n"
              "program, or in your documents folder when the program is installed (as by\n"
              "its Debian package) or its own folder can't be written. The menu \"帮助\" -\n"
              "\"帮助内容\" opens the help text, readme.txt beside the program or, for an\n"
              "installed program, in <prefix>/share/qqfriends.\n\n"
              "Arguments other than the options below go to Qt and Qt WebEngine\n"
              "(for example -platform xcb or --disable-gpu).\n"
              "See also: qqfriends-extract(1), man qqfriends."_s);
    // Not addHelpOption(): its --help-all promises the Qt options, which only
    // the window's application object knows.
    parser.addOption(
            QCommandLineOption({ u"h"_s, u"?"_s, u"help"_s }, u"Displays this help and exits."_s));
    parser.addVersionOption();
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

    qqf::prepareWebEngineEnvironment();
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"qqfriends"_s);
    QApplication::setApplicationVersion(qqf::program::Version.toString());

    const qqf::SystemAppFolders folders;
    const std::unique_ptr<qqf::Desktop> desktop = qqf::CreateSystemDesktop();
    qqf::Form1 form(*desktop, folders, qqf::settings::MailHomeUrl());
    form.show();
    return app.exec();
}
