#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QSslCertificate>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace qqf::test {

// One card file of an address book.
struct SeedCard
{
    QString fileName; // "<uid>.vcf"
    QByteArray text;
};

struct SeedBook
{
    QString path;        // the collection's last segment, "contacts"
    QString displayName; // empty for none
    QList<SeedCard> cards;
};

// A test certificate authority and the server certificates it signs, made
// with openssl in a folder of the test's own.
class TestCertificates
{
public:
    explicit TestCertificates(const QString &folder);
    bool ok() const { return m_ok; }
    QSslCertificate authority() const;
    QString caFile() const { return m_folder + u"/ca.pem"; }
    // For 127.0.0.1 and localhost.
    QString serverCert() const { return m_folder + u"/server.pem"; }
    QString serverKey() const { return m_folder + u"/server.key"; }
    // For another name only.
    QString otherCert() const { return m_folder + u"/other.pem"; }
    QString otherKey() const { return m_folder + u"/other.key"; }

private:
    QString m_folder;
    bool m_ok = false;
};

// A real CardDAV server on 127.0.0.1, seeded on disk before it starts and
// stopped with the object.
class CardDavServer
{
public:
    ~CardDavServer();
    // Radicale over TLS with htpasswd authentication of `user`:`code`.
    static std::unique_ptr<CardDavServer> radicale(const QString &folder, const QString &user,
                                                   const QString &code,
                                                   const QList<SeedBook> &books,
                                                   const QString &cert, const QString &key);
    // Xandikos over plain HTTP, without authentication.
    static std::unique_ptr<CardDavServer> xandikos(const QString &folder,
                                                   const QList<SeedBook> &books);
    quint16 port() const { return m_port; }
    QString error() const { return m_error; }

private:
    bool start(const QString &program, const QStringList &arguments);
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
};

// A free port on 127.0.0.1 (free when asked).
quint16 freePort();

} // namespace qqf::test
