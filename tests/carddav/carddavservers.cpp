#include "carddavservers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

namespace qqf::test {
namespace {

bool run(const QString &program, const QStringList &arguments, const QString &folder = {})
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0;
}

bool write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool makeCertificate(const QString &folder, const QString &name, const QString &subjectAltName)
{
    const QString key = folder + u'/' + name + u".key";
    const QString csr = folder + u'/' + name + u".csr";
    const QString ext = folder + u'/' + name + u".ext";
    return write(ext, "subjectAltName=" + subjectAltName.toUtf8() + "\n")
            && run(u"openssl"_s,
                   { u"req"_s, u"-newkey"_s, u"ec"_s, u"-pkeyopt"_s,
                     u"ec_paramgen_curve:prime256v1"_s, u"-nodes"_s, u"-keyout"_s, key, u"-out"_s,
                     csr, u"-subj"_s, u"/CN=qqfriends test server"_s })
            && run(u"openssl"_s,
                   { u"x509"_s, u"-req"_s, u"-in"_s, csr, u"-CA"_s, folder + u"/ca.pem",
                     u"-CAkey"_s, folder + u"/ca.key", u"-CAcreateserial"_s, u"-days"_s, u"2"_s,
                     u"-out"_s, folder + u'/' + name + u".pem", u"-extfile"_s, ext });
}

} // namespace

quint16 freePort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

TestCertificates::TestCertificates(const QString &folder) : m_folder(folder)
{
    m_ok = run(u"openssl"_s,
               { u"req"_s, u"-x509"_s, u"-newkey"_s, u"ec"_s, u"-pkeyopt"_s,
                 u"ec_paramgen_curve:prime256v1"_s, u"-nodes"_s, u"-keyout"_s, folder + u"/ca.key",
                 u"-out"_s, folder + u"/ca.pem", u"-days"_s, u"2"_s, u"-subj"_s,
                 u"/CN=qqfriends test CA"_s, u"-addext"_s, u"basicConstraints=critical,CA:TRUE"_s,
                 u"-addext"_s, u"keyUsage=critical,keyCertSign,cRLSign"_s })
            && makeCertificate(folder, u"server"_s, u"IP:127.0.0.1,DNS:localhost"_s)
            && makeCertificate(folder, u"other"_s, u"DNS:other.example"_s);
}

QSslCertificate TestCertificates::authority() const
{
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(caFile());
    return certificates.isEmpty() ? QSslCertificate() : certificates.first();
}

CardDavServer::~CardDavServer()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
}

bool CardDavServer::start(const QString &program, const QStringList &arguments)
{
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    m_process.start(program, arguments);
    if (!m_process.waitForStarted(10000)) {
        m_error = program + u" did not start: "_s + m_process.errorString();
        return false;
    }
    // Up when it takes connections.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 20000) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, m_port);
        if (probe.waitForConnected(200))
            return true;
        if (m_process.state() == QProcess::NotRunning)
            break;
        QThread::msleep(50);
    }
    m_error = program + u" did not listen on port "_s + QString::number(m_port);
    return false;
}

std::unique_ptr<CardDavServer> CardDavServer::radicale(const QString &folder, const QString &user,
                                                       const QString &code,
                                                       const QList<SeedBook> &books,
                                                       const QString &cert, const QString &key)
{
    auto server = std::unique_ptr<CardDavServer>(new CardDavServer);
    server->m_port = freePort();
    const QString root = folder + u"/storage/collection-root/"_s + user;
    for (const SeedBook &book : books) {
        const QString dir = root + u'/' + book.path;
        QByteArray props = R"({"tag": "VADDRESSBOOK")";
        if (!book.displayName.isEmpty())
            props += R"(, "D:displayname": ")" + book.displayName.toUtf8() + '"';
        props += "}";
        write(dir + u"/.Radicale.props", props);
        for (const SeedCard &card : book.cards)
            write(dir + u'/' + card.fileName, card.text);
    }
    write(folder + u"/users", (user + u':' + code + u'\n').toUtf8());
    const QByteArray config = "[server]\nhosts = 127.0.0.1:" + QByteArray::number(server->m_port)
            + "\nssl = True\ncertificate = " + cert.toUtf8() + "\nkey = " + key.toUtf8()
            + "\n[auth]\ntype = htpasswd\nhtpasswd_filename = " + folder.toUtf8()
            + "/users\nhtpasswd_encryption = plain\ndelay = 0\n[rights]\ntype = owner_only\n"
              "[storage]\nfilesystem_folder = "
            + folder.toUtf8() + "/storage\n[web]\ntype = none\n[logging]\nlevel = warning\n";
    write(folder + u"/config", config);
    server->start(u"radicale"_s, { u"--config"_s, folder + u"/config"_s });
    return server;
}

std::unique_ptr<CardDavServer> CardDavServer::xandikos(const QString &folder,
                                                       const QList<SeedBook> &books)
{
    auto server = std::unique_ptr<CardDavServer>(new CardDavServer);
    server->m_port = freePort();
    for (const SeedBook &book : books) {
        const QString dir = folder + u"/user/contacts/"_s + book.path;
        QByteArray config = "[DEFAULT]\ntype = addressbook\n";
        if (!book.displayName.isEmpty())
            config += "displayname = " + book.displayName.toUtf8() + "\n";
        write(dir + u"/.xandikos", config);
        for (const SeedCard &card : book.cards)
            write(dir + u'/' + card.fileName, card.text);
        if (!run(u"git"_s, { u"init"_s, u"-q"_s }, dir)
            || !run(u"git"_s, { u"add"_s, u"-A"_s }, dir)
            || !run(u"git"_s,
                    { u"-c"_s, u"user.name=test"_s, u"-c"_s, u"user.email=test@example.com"_s,
                      u"commit"_s, u"-qm"_s, u"seed"_s },
                    dir)) {
            server->m_error = u"the address book could not be seeded"_s;
            return server;
        }
    }
    server->start(u"xandikos"_s,
                  { u"-d"_s, folder, u"-l"_s, u"127.0.0.1"_s, u"-p"_s,
                    QString::number(server->m_port), u"--current-user-principal"_s, u"/user/"_s,
                    u"--autocreate"_s });
    return server;
}

} // namespace qqf::test
