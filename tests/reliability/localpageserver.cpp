/*
 * Answers requests from a table of pages, with no routes registered, so each request falls through
 * to the missing handler. That handler notes the request, looks up its path and writes the page or
 * a 404. Requests are handled in the event loop of the server's thread, which must be running for
 * a client to get an answer.
 */
#include "localpageserver.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QSslCertificate>
#include <QSslKey>

using namespace Qt::Literals::StringLiterals;

namespace qqf::test {

LocalPageServer::LocalPageServer(QObject *parent)
    : QObject(parent), m_server(std::make_unique<QHttpServer>())
{
    m_server->setMissingHandler(
            [this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
                const QUrl url = request.url();
                // Noted before the lookup, so requests that end in a 404 are listed too.
                m_requests << url.path() + (url.hasQuery() ? u"?"_s + url.query() : QString());
                const auto page = m_pages.constFind(url.path());
                if (page == m_pages.cend()) {
                    responder.write(QHttpServerResponder::StatusCode::NotFound);
                    return;
                }
                responder.writeStatusLine(QHttpServerResponder::StatusCode(page->status));
                responder.writeHeader("Content-Type", page->contentType);
                responder.writeHeader("Content-Length", QByteArray::number(page->body.size()));
                for (const auto &[name, value] : page->headers)
                    responder.writeHeader(name, value);
                responder.writeBody(page->body);
            });
}

// Defined here because unique_ptr needs the complete QHttpServer type, which the header only
// declares.
LocalPageServer::~LocalPageServer() = default;

bool LocalPageServer::listen()
{
    // Port 0 lets the system pick a free one; a result of 0 means that listening failed.
    m_port = m_server->listen(QHostAddress::LocalHost, 0);
    return m_port != 0;
}

bool LocalPageServer::start()
{
    return listen();
}

bool LocalPageServer::startTls(const QSslCertificate &certificate, const QSslKey &key)
{
    m_tls = true;
    // The certificate has to be set before listening starts.
    m_server->sslSetup(certificate, key);
    return listen();
}

QString LocalPageServer::baseUrl() const
{
    return (m_tls ? u"https://127.0.0.1:"_s : u"http://127.0.0.1:"_s) + QString::number(m_port);
}

bool LocalPageServer::wasRequested(const QString &path) const
{
    for (const QString &request : m_requests) {
        // "/a" matches "/a" and "/a?x=1", but not "/ab".
        if (request == path || request.startsWith(path + u'?'))
            return true;
    }
    return false;
}

} // namespace qqf::test
