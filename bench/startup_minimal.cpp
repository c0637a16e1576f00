// bench_startup_minimal: the least a Qt WebEngine window must do to show a
// page, as the baseline for the program's start-up: the same environment, a
// window of the program's size, one view, one page.
//
//   bench_startup_minimal URL

#include "platform/qt/webengineenvironment.h"

#include <QApplication>
#include <QScreen>
#include <QUrl>
#include <QWebEngineView>

int main(int argc, char *argv[])
{
    qqf::PrepareWebEngineEnvironment();
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2)
        return 2;

    QWebEngineView view;
    const QScreen *screen = QGuiApplication::primaryScreen();
    view.resize(1029, screen ? qRound(0.85 * screen->geometry().height()) : 700);
    view.load(QUrl(args.at(1)));
    view.show();
    return app.exec();
}
