// Serves the stand-in mail service until interrupted, for trying the program
// against it by hand: point the program's mail home address at the printed URL.
#include "mailstub.h"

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
    return app.exec();
}
