// Serves the stand-in mail service until interrupted, for trying the program
// against it by hand (and for the package test): point the program's mail home
// address at the printed URL. Every request follows as a line "METHOD path".
//
//   run_mailstub [--generation original|2018|spa]
//
// The new version ("spa") lives at the host names mail.qq.com and
// wx.mail.qq.com; the browser must map them to 127.0.0.1, e.g. with Chromium's
// --host-resolver-rules="MAP *.qq.com 127.0.0.1" (for the program: after
// --webEngineArgs).
#include "tests/mailstub/mailstub.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption generationOption(u"generation"_s,
                                              u"Which pages to serve: original, 2018 or spa."_s,
                                              u"name"_s, u"original"_s);
    parser.addOption(generationOption);
    parser.process(app);

    using qqf::test::Generation;
    const QString name = parser.value(generationOption);
    Generation generation = Generation::Original;
    if (name == u"2018")
        generation = Generation::Framed2018;
    else if (name == u"spa")
        generation = Generation::SinglePage;
    else if (name != u"original")
        parser.showHelp(2);

    qqf::test::MailStub stub;
    stub.setGeneration(generation);
    QTextStream out(stdout);
    if (!stub.start()) {
        QTextStream(stderr) << "mailstub: cannot listen on 127.0.0.1\n";
        return 1;
    }
    out << (generation == Generation::SinglePage ? stub.singlePageHomeUrl() : stub.baseUrl())
        << Qt::endl;
    QObject::connect(&stub, &qqf::test::MailStub::requestHandled, &stub,
                     [&out](const qqf::test::StubRequest &request) {
                         out << request.method << ' ' << request.path << Qt::endl;
                     });
    return app.exec();
}
