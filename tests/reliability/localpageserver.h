#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

QT_BEGIN_NAMESPACE
class QHttpServer;
class QSslCertificate;
class QSslKey;
QT_END_NAMESPACE

namespace qqf::test {

struct LocalPage
{
    using Headers = QList<std::pair<QByteArray, QByteArray>>;

    LocalPage(QByteArray pageBody = {}, QByteArray pageType = "text/html; charset=utf-8",
              Headers pageHeaders = {}, int pageStatus = 200)
        : body(std::move(pageBody)), contentType(std::move(pageType)),
          headers(std::move(pageHeaders)), status(pageStatus)
    {
    }

    QByteArray body;
    QByteArray contentType;
    Headers headers;
    int status;
};

// Serves fixed pages on 127.0.0.1, over HTTP or over HTTPS with a given
// certificate, and records every request. A path it has no page for gets 404.
class LocalPageServer : public QObject
{
    Q_OBJECT

public:
    explicit LocalPageServer(QObject *parent = nullptr);
    ~LocalPageServer() override;

    bool start();
    bool startTls(const QSslCertificate &certificate, const QSslKey &key);
    // "http://127.0.0.1:<port>" or "https://…", no trailing slash.
    QString baseUrl() const;

    // `path` without its query: the page answers whatever query comes with it.
    void setPage(const QString &path, LocalPage page) { m_pages.insert(path, std::move(page)); }
    // Path and query of every request, oldest first.
    QStringList requests() const { return m_requests; }
    bool wasRequested(const QString &path) const;

private:
    bool listen();

    std::unique_ptr<QHttpServer> m_server;
    QHash<QString, LocalPage> m_pages;
    QStringList m_requests;
    quint16 m_port = 0;
    bool m_tls = false;
};

} // namespace qqf::test
