// Serves the stand-in mail service until interrupted, for trying the program
// against it by hand (and for the package test): point the program's mail home
// address at the printed URL. Every request follows as a line "METHOD path".
//
//   run_mailstub [--generation original|2018|spa] [--contacts rows|hover|beside|paged]
//
// --contacts chooses how the new version draws a group's list (generation.h):
// only the rows in view (the default), a list that grows by batches with the
// address in a card on hover or beside the name, or a list in pages.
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
    const QCommandLineOption contactsOption(
            u"contacts"_s,
            u"How the new version draws a group's list: rows, hover, beside or paged."_s,
            u"layout"_s, u"rows"_s);
    parser.addOption(contactsOption);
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

    using qqf::test::ContactsLayout;
    const QString layoutName = parser.value(contactsOption);
    ContactsLayout layout = ContactsLayout::RowsInView;
    if (layoutName == u"hover")
        layout = ContactsLayout::GrowingHover;
    else if (layoutName == u"beside")
        layout = ContactsLayout::GrowingBeside;
    else if (layoutName == u"paged")
        layout = ContactsLayout::Paged;
    else if (layoutName != u"rows")
        parser.showHelp(2);

    qqf::test::MailStub stub;
    stub.setGeneration(generation);
    stub.setContactsLayout(layout);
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
