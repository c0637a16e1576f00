// Serves the stand-in mail service until interrupted, for trying the program
// against it by hand (and for the package test): point the program's mail home
// address at the printed URL. Every request follows as a line "METHOD path".
#include "tests/mailstub/mailstub.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    qqf::test::MailStub stub;
    QTextStream out(stdout);
    if (!stub.start()) {
        QTextStream(stderr) << "mailstub: cannot listen on 127.0.0.1\n";
        return 1;
    }
    out << stub.baseUrl() << Qt::endl;
    QObject::connect(&stub, &qqf::test::MailStub::requestHandled, &stub,
                     [&out](const qqf::test::StubRequest &request) {
                         out << request.method << ' ' << request.path << Qt::endl;
                     });
    return app.exec();
}
