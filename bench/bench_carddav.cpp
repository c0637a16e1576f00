// What `qqfriends-extract --carddav` runs (the client, the reader, the
// groups' files), with a certificate authority of the benchmark's own added
// for this process alone: bench_carddav URL USER CA-FILE FOLDER FORMAT, the
// code in QQFRIENDS_CARDDAV_CODE. bench/carddav_bench.py times it.

#include "extract/carddavexport.h"
#include "platform/ansicodec.h"
#include "platform/qt/carddavclient.h"

#include <QCoreApplication>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <cstdio>

namespace {

class Quiet final : public qqf::CardDavWatcher
{
public:
    void readingCards(qsizetype, const QString &) override { }
    bool cancelled() const override { return false; }
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: bench_carddav URL USER CA-FILE FOLDER FORMAT\n");
        return 2;
    }
    qqf::QtCardDavClient client;
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.addCaCertificates(QSslCertificate::fromPath(args[3]));
    client.setSslConfiguration(ssl);
    Quiet watcher;
    const qqf::CardDavExportResult result = qqf::ExportContacts(
            client, { QUrl(args[1]), args[2], qEnvironmentVariable("QQFRIENDS_CARDDAV_CODE") },
            watcher, args[4], qqf::SaveFormatFromKey(args[5]).value_or(qqf::SaveFormat::Xlsx),
            qqf::SystemAnsiCodec(), nullptr);
    if (result.outcome != qqf::CardDavExportResult::Outcome::Saved) {
        std::fprintf(stderr, "%s\n", qPrintable(result.message));
        return 1;
    }
    return 0;
}
