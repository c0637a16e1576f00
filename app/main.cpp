#include "appfolders.h"
#include "main_window.h"
#include "systemdesktop.h"
#include "webengineenvironment.h"

#include "qqfriends_config.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    qqf::prepareWebEngineEnvironment();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qqfriends"));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                                .arg(QQFRIENDS_VERSION_MAJOR)
                                                .arg(QQFRIENDS_VERSION_MINOR)
                                                .arg(QQFRIENDS_VERSION_PATCH));

    const qqf::SystemAppFolders folders;
    const std::unique_ptr<qqf::Desktop> desktop = qqf::CreateSystemDesktop();
    qqf::Form1 form(*desktop, folders);
    form.show();
    return app.exec();
}
