#pragma once

#include "platform/carddav.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;

namespace qqf {

// The CardDAV client on Qt Network. Basic authentication goes over TLS only;
// the certificate is checked as the system checks it, and an error ends the
// reading with its reason. Redirects are followed within the host asked.
class QtCardDavClient final : public CardDavSource
{
public:
    explicit QtCardDavClient(CardDavLimits limits = {});
    ~QtCardDavClient() override;

    // The TLS settings every request starts from (the system's unless set).
    void setSslConfiguration(const QSslConfiguration &configuration) { m_ssl = configuration; }

    CardDavReading readAll(const CardDavAccount &account, CardDavWatcher &watcher) override;

    // What the server answered to one request, its body's properties read.
    struct DavProperty
    {
        QStringList children; // the elements inside, "namespace local"
        QStringList hrefs;    // the DAV:href texts inside
        QString text;         // the text inside
    };
    struct DavResponse
    {
        QString href;
        QHash<QString, DavProperty> properties; // by "namespace local", 2xx only
    };
    // The responses of a DAV:multistatus; nothing when the body is no such XML.
    static std::optional<QList<DavResponse>> ParseMultistatus(const QByteArray &body);

private:
    struct Answer
    {
        int status = 0;
        QUrl url; // where the answer came from, after redirects
        QByteArray body;
    };
    // Sends one request, following redirects within the host; nothing when
    // it failed, the failure then in m_reading.
    std::optional<Answer> send(const QByteArray &method, QUrl url, int depth,
                               const QByteArray &body);
    std::optional<Answer> sendOnce(const QByteArray &method, const QUrl &url, int depth,
                                   const QByteArray &body);
    bool fail(CardDavReading::Failure failure, const QString &detail = {});
    std::optional<QList<DavResponse>> propfind(const QUrl &url, int depth, const QByteArray &body,
                                               int *status = nullptr);
    std::optional<QUrl> findHome(const QUrl &start, QList<CardDavAddressBook> &books);
    bool readBook(const QUrl &url, CardDavAddressBook &book);
    bool keepCards(const QList<DavResponse> &responses, const QUrl &bookUrl,
                   CardDavAddressBook &book);

    CardDavLimits m_limits;
    QSslConfiguration m_ssl;
    QNetworkAccessManager *m_network = nullptr;
    const CardDavAccount *m_account = nullptr;
    CardDavWatcher *m_watcher = nullptr;
    CardDavReading m_reading;
    qint64 m_bytes = 0;
    qsizetype m_cards = 0;
};

} // namespace qqf
