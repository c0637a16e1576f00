#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>

namespace qqf {

// Who signs in to a CardDAV server, and where. The code is a secret: it goes
// into requests over TLS alone and nowhere else.
struct CardDavAccount
{
    QUrl server; // the service ("https://dav.qq.com"), or a home or an address book
    QString user;
    QString code;
};

// One address book as the server gave it: its cards' texts, unread.
struct CardDavAddressBook
{
    QString href;
    QString displayName; // empty when the server gives none
    QList<QByteArray> cards;
};

struct CardDavReading
{
    enum class Failure {
        None,
        Cancelled,
        BadLogin,     // the server refused the number and code
        NotCardDav,   // no CardDAV address book was found there
        TimedOut,     // nothing came for too long
        Refused,      // the connection was refused
        HostNotFound, // the name did not resolve
        Certificate,  // the server's certificate did not pass; detail says why
        Unencrypted,  // the server wants a login on a connection without TLS
        OtherHost,    // a redirect to another host, not followed
        TooLarge,     // the answers passed the limit on their size
        TooManyCards, // more cards than the limit
        Network,      // any other failure; detail says what
    };
    Failure failure = Failure::None;
    // The system's words, where they say more; for TimedOut, the seconds
    // waited.
    QString detail;
    QList<CardDavAddressBook> books;
};

// Who watches the reading (a progress dialog, or nobody).
class CardDavWatcher
{
public:
    virtual ~CardDavWatcher() = default;
    // So many cards read so far, of the address book `book`.
    virtual void readingCards(qsizetype cards, const QString &book) = 0;
    virtual bool cancelled() const = 0;
};

struct CardDavLimits
{
    std::chrono::milliseconds stall { 30000 }; // without a byte, a request ends
    qint64 bytes = 200 * 1024 * 1024;          // all answers together
    qsizetype cards = 100000;
};

// Reads every card of every address book of an account (RFC 6352), found by
// the service's discovery (RFC 6764) where the address is the service's.
// Runs the event loop until it is done.
class CardDavSource
{
public:
    virtual ~CardDavSource() = default;
    virtual CardDavReading readAll(const CardDavAccount &account, CardDavWatcher &watcher) = 0;
};

} // namespace qqf
