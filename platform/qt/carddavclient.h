#pragma once

#include "platform/carddav.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>
#include <utility>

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
    // A response's few properties, by "namespace local" (2xx only): a list,
    // which costs far less than a hash for each of thousands of cards.
    struct DavProperties
    {
        QList<std::pair<QString, DavProperty>> entries;
        const DavProperty *find(const QString &key) const;
        DavProperty value(const QString &key) const;
        DavProperty &operator[](const QString &key);
    };
    struct DavResponse
    {
        QString href;
        DavProperties properties;
    };
    // Hands each response of a DAV:multistatus to `each` as soon as it is
    // read, until `each` gives false; false when the body is no such XML.
    static bool ParseMultistatus(const QByteArray &body,
                                 const std::function<bool(DavResponse &)> &each);
    // Every response; nothing when the body is no such XML.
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
    // Keeps the cards of a REPORT's answer; false when there were too many
    // or the answer was no multistatus (`parsed` then false).
    bool keepCards(const Answer &answer, const QUrl &bookUrl, CardDavAddressBook &book,
                   bool &parsed);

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
