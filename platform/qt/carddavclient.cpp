#include "carddavclient.h"

#include "platform/platformtexts.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>
#include <QTimer>
#include <QXmlStreamReader>

namespace qqf {
namespace {

using namespace Qt::Literals::StringLiterals;

constexpr QStringView Dav = u"DAV:";
constexpr QStringView CardDav = u"urn:ietf:params:xml:ns:carddav";
constexpr int MaxRedirects = 5;
constexpr int MultigetBatch = 100;

QString key(QStringView ns, QStringView local)
{
    return ns % u' ' % local;
}

const QString ResourceType = key(Dav, u"resourcetype");
const QString DisplayName = key(Dav, u"displayname");
const QString Principal = key(Dav, u"current-user-principal");
const QString HomeSet = key(CardDav, u"addressbook-home-set");
const QString AddressData = key(CardDav, u"address-data");
const QString AddressBookType = key(CardDav, u"addressbook");
const QString CollectionType = key(Dav, u"collection");

const QByteArray DiscoveryBody = R"(<?xml version="1.0" encoding="utf-8"?>
<D:propfind xmlns:D="DAV:" xmlns:C="urn:ietf:params:xml:ns:carddav">
<D:prop><D:current-user-principal/><C:addressbook-home-set/><D:resourcetype/><D:displayname/></D:prop>
</D:propfind>
)"_ba;

const QByteArray HomeBody = R"(<?xml version="1.0" encoding="utf-8"?>
<D:propfind xmlns:D="DAV:"><D:prop><D:resourcetype/><D:displayname/></D:prop></D:propfind>
)"_ba;

const QByteArray HrefsBody = R"(<?xml version="1.0" encoding="utf-8"?>
<D:propfind xmlns:D="DAV:"><D:prop><D:resourcetype/><D:getetag/></D:prop></D:propfind>
)"_ba;

const QByteArray QueryBody = R"(<?xml version="1.0" encoding="utf-8"?>
<C:addressbook-query xmlns:D="DAV:" xmlns:C="urn:ietf:params:xml:ns:carddav">
<D:prop><D:getetag/><C:address-data/></D:prop>
<C:filter/>
</C:addressbook-query>
)"_ba;

QByteArray multigetBody(const QList<QUrl> &hrefs)
{
    QByteArray body = R"(<?xml version="1.0" encoding="utf-8"?>
<C:addressbook-multiget xmlns:D="DAV:" xmlns:C="urn:ietf:params:xml:ns:carddav">
<D:prop><D:getetag/><C:address-data/></D:prop>
)"_ba;
    // The path, as servers list their members: many match no other form.
    for (const QUrl &href : hrefs)
        body += "<D:href>" + href.path(QUrl::FullyEncoded).toHtmlEscaped().toUtf8() + "</D:href>\n";
    body += "</C:addressbook-multiget>\n";
    return body;
}

// A collection's address with the slash at its end that servers expect.
QUrl asCollection(QUrl url)
{
    if (!url.path().endsWith(u'/'))
        url.setPath(url.path() + u'/');
    return url;
}

bool sameResource(const QUrl &a, const QUrl &b)
{
    return asCollection(a).adjusted(QUrl::NormalizePathSegments)
            == asCollection(b).adjusted(QUrl::NormalizePathSegments);
}

bool sameHost(const QUrl &from, const QUrl &to)
{
    if (from.host().compare(to.host(), Qt::CaseInsensitive) != 0)
        return false;
    // From TLS to none would send the code in the clear; the other way is fine.
    if (from.scheme() == u"https" && to.scheme() != u"https")
        return false;
    if (to.scheme() != u"https" && to.scheme() != u"http")
        return false;
    const int defaultPort = [](const QUrl &u) { return u.scheme() == u"https" ? 443 : 80; }(from);
    const int toDefault = to.scheme() == u"https" ? 443 : 80;
    return from.scheme() == to.scheme() ? from.port(defaultPort) == to.port(toDefault) : true;
}

QString lastSegment(const QUrl &url)
{
    QString path = url.path(QUrl::FullyDecoded);
    while (path.endsWith(u'/'))
        path.chop(1);
    return path.sliced(path.lastIndexOf(u'/') + 1);
}

} // namespace

QtCardDavClient::QtCardDavClient(CardDavLimits limits)
    : m_limits(limits), m_ssl(QSslConfiguration::defaultConfiguration())
{
}

QtCardDavClient::~QtCardDavClient()
{
    delete m_network;
}

bool QtCardDavClient::fail(CardDavReading::Failure failure, const QString &detail)
{
    if (m_reading.failure == CardDavReading::Failure::None) {
        m_reading.failure = failure;
        m_reading.detail = detail;
    }
    return false;
}

std::optional<QtCardDavClient::Answer> QtCardDavClient::sendOnce(const QByteArray &method,
                                                                 const QUrl &url, int depth,
                                                                 const QByteArray &body)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setSslConfiguration(m_ssl);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/xml; charset=utf-8"_ba);
    request.setHeader(QNetworkRequest::UserAgentHeader, "qqfriends"_ba);
    request.setRawHeader("Depth", QByteArray::number(depth));
    // Only over TLS: over a plain connection anybody on the way would read it.
    if (url.scheme() == u"https")
        request.setRawHeader(
                "Authorization",
                "Basic " + (m_account->user + u':' + m_account->code).toUtf8().toBase64());

    QNetworkReply *reply = m_network->sendCustomRequest(request, method, body);
    QEventLoop loop;
    QTimer stall;
    stall.setSingleShot(true);
    stall.setInterval(m_limits.stall);
    QTimer cancelCheck;
    cancelCheck.setInterval(100);
    enum class Stop { None, Stalled, Cancelled, TooLarge } stop = Stop::None;
    QByteArray answer;
    QStringList sslErrors;

    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        stall.start();
        // Room for the whole answer at once where its length is told.
        if (answer.isEmpty()) {
            const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
            if (length > 0 && m_bytes + length <= m_limits.bytes)
                answer.reserve(qsizetype(length));
        }
        answer += reply->readAll();
        if (m_bytes + answer.size() > m_limits.bytes) {
            stop = Stop::TooLarge;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::uploadProgress, &stall,
                     [&stall](qint64, qint64) { stall.start(); });
    QObject::connect(reply, &QNetworkReply::encrypted, &stall, [&stall] { stall.start(); });
    QObject::connect(reply, &QNetworkReply::sslErrors, &loop,
                     [&sslErrors](const QList<QSslError> &errors) {
                         for (const QSslError &error : errors)
                             sslErrors.append(error.errorString());
                     });
    QObject::connect(&stall, &QTimer::timeout, &loop, [&] {
        stop = Stop::Stalled;
        reply->abort();
    });
    QObject::connect(&cancelCheck, &QTimer::timeout, &loop, [&] {
        if (m_watcher->cancelled()) {
            stop = Stop::Cancelled;
            reply->abort();
        }
    });
    stall.start();
    cancelCheck.start();
    if (!reply->isFinished())
        loop.exec();
    stall.stop();
    cancelCheck.stop();
    if (reply->isOpen())
        answer += reply->readAll();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    const QByteArray location = reply->rawHeader("Location");
    reply->deleteLater();
    m_bytes += answer.size();

    switch (stop) {
    case Stop::Stalled:
        fail(CardDavReading::Failure::TimedOut,
             QString::number(std::chrono::ceil<std::chrono::seconds>(m_limits.stall).count()));
        return std::nullopt;
    case Stop::Cancelled:
        fail(CardDavReading::Failure::Cancelled);
        return std::nullopt;
    case Stop::TooLarge:
        fail(CardDavReading::Failure::TooLarge);
        return std::nullopt;
    case Stop::None:
        break;
    }
    if (!sslErrors.isEmpty() || error == QNetworkReply::SslHandshakeFailedError) {
        fail(CardDavReading::Failure::Certificate,
             sslErrors.isEmpty() ? errorText : sslErrors.join(u"；"_s));
        return std::nullopt;
    }
    if (status == 0) {
        switch (error) {
        case QNetworkReply::ConnectionRefusedError:
            fail(CardDavReading::Failure::Refused);
            break;
        case QNetworkReply::HostNotFoundError:
            fail(CardDavReading::Failure::HostNotFound);
            break;
        case QNetworkReply::TimeoutError:
            fail(CardDavReading::Failure::TimedOut);
            break;
        default:
            fail(CardDavReading::Failure::Network, errorText);
        }
        return std::nullopt;
    }
    // An answer cut short is no answer.
    if (error == QNetworkReply::RemoteHostClosedError
        || error == QNetworkReply::UnknownNetworkError) {
        fail(CardDavReading::Failure::Network, errorText);
        return std::nullopt;
    }
    Answer result { status, url, std::move(answer) };
    if (!location.isEmpty()
        && (status == 301 || status == 302 || status == 303 || status == 307 || status == 308))
        result.url = url.resolved(QUrl::fromEncoded(location));
    return result;
}

std::optional<QtCardDavClient::Answer> QtCardDavClient::send(const QByteArray &method, QUrl url,
                                                             int depth, const QByteArray &body)
{
    const QUrl asked = url;
    for (int redirects = 0;; ++redirects) {
        std::optional<Answer> answer = sendOnce(method, url, depth, body);
        if (!answer)
            return std::nullopt;
        if (answer->url == url)
            return answer;
        if (!sameHost(asked, answer->url)) {
            fail(CardDavReading::Failure::OtherHost, answer->url.host());
            return std::nullopt;
        }
        if (redirects == MaxRedirects) {
            fail(CardDavReading::Failure::Network, texts::platform::TooManyRedirects.toString());
            return std::nullopt;
        }
        url = answer->url;
    }
}

std::optional<QList<QtCardDavClient::DavResponse>>
QtCardDavClient::propfind(const QUrl &url, int depth, const QByteArray &body, int *status)
{
    std::optional<Answer> answer = send("PROPFIND"_ba, url, depth, body);
    if (!answer)
        return std::nullopt;
    if (status)
        *status = answer->status;
    if (answer->status == 401) {
        fail(url.scheme() == u"https" ? CardDavReading::Failure::BadLogin
                                      : CardDavReading::Failure::Unencrypted);
        return std::nullopt;
    }
    if (answer->status != 207)
        return std::nullopt;
    std::optional<QList<DavResponse>> responses = ParseMultistatus(answer->body);
    if (responses) {
        // Hrefs are read against where the answer came from.
        for (DavResponse &response : *responses)
            response.href = answer->url.resolved(QUrl(response.href)).toString();
    }
    return responses;
}

std::optional<QUrl> QtCardDavClient::findHome(const QUrl &start, QList<CardDavAddressBook> &books)
{
    QList<QUrl> contexts;
    // RFC 6764: the service's own address leads to its context path.
    if (start.path().isEmpty() || start.path() == u"/")
        contexts.append(start.resolved(QUrl(u"/.well-known/carddav"_s)));
    contexts.append(start);

    for (const QUrl &context : std::as_const(contexts)) {
        const std::optional<QList<DavResponse>> responses = propfind(context, 0, DiscoveryBody);
        if (m_reading.failure != CardDavReading::Failure::None)
            return std::nullopt;
        if (!responses || responses->isEmpty())
            continue;
        const DavResponse &here = responses->first();
        const QUrl hereUrl(here.href);
        if (here.properties.value(ResourceType).children.contains(AddressBookType)) {
            books.append(
                    { hereUrl.toString(), here.properties.value(DisplayName).text.trimmed(), {} });
            return hereUrl;
        }
        if (const QStringList homes = here.properties.value(HomeSet).hrefs; !homes.isEmpty())
            return hereUrl.resolved(QUrl(homes.first()));
        const QStringList principals = here.properties.value(Principal).hrefs;
        if (principals.isEmpty())
            continue;
        const QUrl principal = hereUrl.resolved(QUrl(principals.first()));
        const std::optional<QList<DavResponse>> found = propfind(principal, 0, DiscoveryBody);
        if (m_reading.failure != CardDavReading::Failure::None)
            return std::nullopt;
        if (!found || found->isEmpty())
            continue;
        if (const QStringList homes = found->first().properties.value(HomeSet).hrefs;
            !homes.isEmpty())
            return QUrl(found->first().href).resolved(QUrl(homes.first()));
    }
    fail(CardDavReading::Failure::NotCardDav);
    return std::nullopt;
}

bool QtCardDavClient::keepCards(const Answer &answer, const QUrl &bookUrl, CardDavAddressBook &book,
                                bool &parsed)
{
    bool tooMany = false;
    // Each card's text as UTF-8 as soon as its response is read: the answer
    // is never held as UTF-16 as a whole.
    parsed = ParseMultistatus(answer.body, [&](DavResponse &response) {
        const DavProperty *data = response.properties.find(AddressData);
        if (!data || sameResource(answer.url.resolved(QUrl(response.href)), bookUrl))
            return true;
        if (++m_cards > m_limits.cards) {
            tooMany = true;
            return false;
        }
        book.cards.append(data->text.toUtf8());
        return true;
    });
    if (tooMany)
        return fail(CardDavReading::Failure::TooManyCards);
    m_watcher->readingCards(book.cards.size(), book.displayName);
    return parsed;
}

bool QtCardDavClient::readBook(const QUrl &url, CardDavAddressBook &book)
{
    const std::optional<Answer> answer = send("REPORT"_ba, url, 1, QueryBody);
    if (!answer)
        return false;
    if (answer->status == 401)
        return fail(CardDavReading::Failure::BadLogin);
    if (answer->status == 207) {
        bool parsed = false;
        const qsizetype before = book.cards.size();
        if (keepCards(*answer, url, book, parsed))
            return true;
        if (parsed || m_reading.failure != CardDavReading::Failure::None)
            return false;
        // Not a multistatus after all: nothing of it is kept.
        m_cards -= book.cards.size() - before;
        book.cards.resize(before);
    }

    // The server does not take the query: the cards' addresses, then the
    // cards a hundred at a time.
    const std::optional<QList<DavResponse>> listed = propfind(url, 1, HrefsBody);
    if (!listed)
        return m_reading.failure == CardDavReading::Failure::None
                ? fail(CardDavReading::Failure::NotCardDav)
                : false;
    QList<QUrl> hrefs;
    for (const DavResponse &response : *listed) {
        const QUrl href(response.href);
        if (sameResource(href, url)
            || response.properties.value(ResourceType).children.contains(CollectionType))
            continue;
        hrefs.append(href);
    }
    for (qsizetype at = 0; at < hrefs.size(); at += MultigetBatch) {
        const std::optional<Answer> batch =
                send("REPORT"_ba, url, 1, multigetBody(hrefs.mid(at, MultigetBatch)));
        if (!batch)
            return false;
        if (batch->status != 207)
            return fail(CardDavReading::Failure::NotCardDav);
        bool parsed = false;
        if (!keepCards(*batch, url, book, parsed))
            return parsed ? false : fail(CardDavReading::Failure::NotCardDav);
    }
    return true;
}

CardDavReading QtCardDavClient::readAll(const CardDavAccount &account, CardDavWatcher &watcher)
{
    m_reading = {};
    m_bytes = 0;
    m_cards = 0;
    m_account = &account;
    m_watcher = &watcher;
    delete m_network;
    m_network = new QNetworkAccessManager;
    // Credentials come from the account alone, never from a cache.
    m_network->setCookieJar(nullptr);

    const QUrl start = account.server;
    if (!start.isValid() || (start.scheme() != u"https" && start.scheme() != u"http")
        || start.host().isEmpty()) {
        fail(CardDavReading::Failure::NotCardDav);
        return m_reading;
    }

    QList<CardDavAddressBook> books;
    const std::optional<QUrl> home = findHome(start, books);
    if (!home)
        return m_reading;
    if (books.isEmpty()) {
        const std::optional<QList<DavResponse>> listed = propfind(asCollection(*home), 1, HomeBody);
        if (!listed) {
            fail(CardDavReading::Failure::NotCardDav);
            return m_reading;
        }
        for (const DavResponse &response : *listed) {
            if (response.properties.value(ResourceType).children.contains(AddressBookType))
                books.append({ response.href,
                               response.properties.value(DisplayName).text.trimmed(),
                               {} });
        }
    }
    if (books.isEmpty()) {
        fail(CardDavReading::Failure::NotCardDav);
        return m_reading;
    }
    // The first book is the account's own (its contacts in no group are
    // "ungrouped"); the servers' listing order is no order.
    std::sort(books.begin(), books.end(),
              [](const CardDavAddressBook &a, const CardDavAddressBook &b) {
                  return a.href < b.href;
              });
    for (CardDavAddressBook &book : books) {
        if (book.displayName.isEmpty())
            book.displayName = lastSegment(QUrl(book.href));
        if (!readBook(QUrl(book.href), book)) {
            m_reading.books.clear();
            return m_reading;
        }
    }
    m_reading.books = std::move(books);
    return m_reading;
}

const QtCardDavClient::DavProperty *QtCardDavClient::DavProperties::find(const QString &key) const
{
    for (const auto &[name, property] : entries) {
        if (name == key)
            return &property;
    }
    return nullptr;
}

QtCardDavClient::DavProperty QtCardDavClient::DavProperties::value(const QString &key) const
{
    const DavProperty *found = find(key);
    return found ? *found : DavProperty();
}

QtCardDavClient::DavProperty &QtCardDavClient::DavProperties::operator[](const QString &key)
{
    for (auto &[name, property] : entries) {
        if (name == key)
            return property;
    }
    entries.append({ key, {} });
    return entries.last().second;
}

std::optional<QList<QtCardDavClient::DavResponse>>
QtCardDavClient::ParseMultistatus(const QByteArray &body)
{
    QList<DavResponse> responses;
    if (!ParseMultistatus(body, [&responses](DavResponse &response) {
            responses.append(std::move(response));
            return true;
        }))
        return std::nullopt;
    return responses;
}

bool QtCardDavClient::ParseMultistatus(const QByteArray &body,
                                       const std::function<bool(DavResponse &)> &each)
{
    QXmlStreamReader xml(body);
    bool multistatus = false;
    // Where the reader is: the response, its propstat, its prop, a property.
    DavResponse response;
    DavProperties propstat;
    bool okStatus = true;
    QString property;
    int depth = 0;
    int propertyDepth = 0;
    bool inResponse = false, inPropstat = false, inProp = false;
    bool inHref = false;
    QString hrefText;

    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const QString name = key(xml.namespaceUri(), xml.name());
            if (depth == 1) {
                multistatus = name == key(Dav, u"multistatus");
                if (!multistatus)
                    return false;
            } else if (!inResponse && depth == 2 && name == key(Dav, u"response")) {
                inResponse = true;
                response = {};
            } else if (inResponse && !inPropstat && depth == 3 && name == key(Dav, u"propstat")) {
                inPropstat = true;
                propstat.entries.clear();
                okStatus = true;
            } else if (inPropstat && !inProp && depth == 4 && name == key(Dav, u"prop")) {
                inProp = true;
            } else if (inProp && property.isEmpty()) {
                property = name;
                propertyDepth = depth;
                propstat[property];
            } else if (!property.isEmpty()) {
                if (depth == propertyDepth + 1)
                    propstat[property].children.append(name);
            }
            if (name == key(Dav, u"href") && (depth == 3 || !property.isEmpty())) {
                inHref = true;
                hrefText.clear();
            } else if (name == key(Dav, u"status") && inPropstat && depth == 4) {
                const QString status = xml.readElementText().trimmed();
                --depth;
                // "HTTP/1.1 200 OK"
                const QStringList parts = status.split(u' ');
                okStatus = parts.size() >= 2 && parts[1].startsWith(u'2');
            }
        } else if (token == QXmlStreamReader::Characters) {
            if (inHref)
                hrefText += xml.text();
            else if (!property.isEmpty())
                propstat[property].text += xml.text();
        } else if (token == QXmlStreamReader::EndElement) {
            const QString name = key(xml.namespaceUri(), xml.name());
            if (inHref && name == key(Dav, u"href")) {
                inHref = false;
                if (!property.isEmpty())
                    propstat[property].hrefs.append(hrefText.trimmed());
                else if (depth == 3)
                    response.href = hrefText.trimmed();
            } else if (!property.isEmpty() && depth == propertyDepth) {
                property.clear();
            } else if (inProp && depth == 4) {
                inProp = false;
            } else if (inPropstat && depth == 3) {
                inPropstat = false;
                if (okStatus) {
                    for (auto &entry : propstat.entries)
                        response.properties[entry.first] = std::move(entry.second);
                }
            } else if (inResponse && depth == 2) {
                inResponse = false;
                if (!each(response))
                    return true;
            }
            --depth;
        }
    }
    return !xml.hasError() && multistatus;
}

} // namespace qqf
