#include "mailstub.h"

#include "tests/mailstub/framed2018pages.h"
#include "tests/mailstub/stubhttp.h"

#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QStringBuilder>

using namespace Qt::StringLiterals;

namespace qqf::test {

using namespace http;

namespace {

// Where a request without a valid session ends up.
QHttpServerResponse toLoginPage(QStringView reason)
{
    return redirect(LoginPagePath.toString() % u"?errtype="_s % reason);
}

} // namespace

MailStub::MailStub(QObject *parent) : QObject(parent), m_groups(defaultFriendGroups()) { }

MailStub::~MailStub()
{
    stop();
}

bool MailStub::start()
{
    stop();
    m_sid.clear();
    m_uin.clear();
    m_cookie.clear();
    m_requests.clear();
    m_listAnswers = 0;
    m_server = std::make_unique<QHttpServer>();
    addRoutes();
    m_port = m_server->listen(QHostAddress::LocalHost, 0);
    if (m_port == 0)
        m_server.reset();
    return m_port != 0;
}

void MailStub::stop()
{
    // A held responder never writes; the server closes its connection.
    m_held.clear();
    ++m_serving;
    m_server.reset();
    m_port = 0;
}

bool MailStub::isListening() const
{
    return m_port != 0;
}

QString MailStub::baseUrl() const
{
    return m_port == 0 ? QString() : u"http://127.0.0.1:"_s % QString::number(m_port);
}

QUrl MailStub::url(const QString &pathAndQuery) const
{
    // Without a listening server only the path and query remain, which gives a relative URL.
    return QUrl(baseUrl() % pathAndQuery);
}

void MailStub::setGeneration(Generation generation)
{
    m_generation = generation;
    m_layout = ContactsLayout::RowsInView;
    m_groups = defaultFriendGroups(generation);
}

void MailStub::setContactsLayout(ContactsLayout layout)
{
    m_layout = layout;
    m_groups = layout == ContactsLayout::RowsInView ? defaultFriendGroups(m_generation)
                                                    : laterListGroups(layout);
}

void MailStub::setListBatches(QList<int> sizes, QList<int> delaysMs)
{
    if (!sizes.isEmpty())
        m_batchSizes = std::move(sizes);
    if (!delaysMs.isEmpty())
        m_listDelaysMs = std::move(delaysMs);
}

StubGroup MailStub::group(int groupId) const
{
    for (const StubGroup &g : m_groups) {
        if (g.id == groupId)
            return g;
    }
    return {};
}

QString MailStub::expectedCopiedText(int groupId, ListCheckbox checkbox) const
{
    switch (m_generation) {
    case Generation::Original:
        // The qualifier is needed: unqualified, the name would find this member function and not
        // the free function.
        return test::expectedCopiedText(group(groupId), checkbox);
    case Generation::Framed2018:
        return framed2018::expectedCopiedText(m_groups, group(groupId));
    case Generation::SinglePage:
        break;
    }
    return {};
}

void MailStub::addRoutes()
{
    QHttpServer &server = *m_server;
    using Request = const QHttpServerRequest &;
    server.route(u"/"_s, [this](Request r) { return frontPage(r); });
    server.route(LoginPagePath.toString(), [this](Request r) { return loginPage(r); });
    server.route(LoginPath.toString(), [this](Request r) { return login(r); });
    server.route(FramePath.toString(), [this](Request r) { return framePage(r); });
    server.route(NavigationPath.toString(), [this](Request r) { return navigationPage(r); });
    server.route(WelcomePath.toString(), [this](Request r) { return welcomePage(r); });
    server.route(ContactListPath.toString(), [this](Request r) { return contactList(r); });
    server.route(LogoutPath.toString(), [this](Request r) { return logout(r); });
    server.route(ReadMailPath.toString(), [this](Request r) { return readMail(r); });
    server.route(AttachmentPath.toString(), [this](Request r) { return attachment(r); });
    server.route(AdvertisementPath.toString(),
                 [](Request) { return html(pages::advertisementPage()); });
    addFramed2018Routes();
    addSinglePageRoutes();
    // Recording here covers the handlers that return a response; one that also called record()
    // itself would have its request listed twice.
    server.afterRequest([this](QHttpServerResponse &&response, Request r) {
        record(r);
        return std::move(response);
    });
    server.setMissingHandler([this](Request r, QHttpServerResponder &&responder) {
        answer(notFound(), r, std::move(responder));
    });
}

void MailStub::record(const QHttpServerRequest &request)
{
    StubRequest entry { methodName(request), request.url().path(), request.query(),
                        formFields(request), http::host(request) };
    // Stored before the signal, so a slot that calls requests() already finds this entry.
    m_requests.append(entry);
    Q_EMIT requestHandled(entry);
}

// For the routes that answer through a responder, which the server's
// afterRequest does not see.
void MailStub::answer(QHttpServerResponse &&response, const QHttpServerRequest &request,
                      QHttpServerResponder &&responder)
{
    response.write(std::move(responder));
    record(request);
}

void MailStub::hold(const QHttpServerRequest &request, QHttpServerResponder &&responder)
{
    // Moved to the heap to outlive the handler; the response stays pending until stop() clears
    // m_held.
    m_held.push_back(std::make_unique<QHttpServerResponder>(std::move(responder)));
    record(request);
}

bool MailStub::hasSession(const QHttpServerRequest &request) const
{
    // The empty check matters after a logout: a request without a sid yields an empty value, which
    // would otherwise equal the empty m_sid.
    return !m_sid.isEmpty() && request.query().queryItemValue(u"sid"_s) == m_sid;
}

void MailStub::newSession(const QString &uin)
{
    m_uin = uin;
    // A second login replaces the sid, so framed addresses carrying the previous one lead to the
    // login page.
    m_sid = randomSid();
    m_cookie = randomText(32, u"0123456789abcdef");
}

QHttpServerResponse MailStub::frontPage(const QHttpServerRequest &request)
{
    if (!isFramed())
        return singlePageFrontPage(request);
    return redirect(LoginPagePath.toString() % u"?s=index"_s);
}

QHttpServerResponse MailStub::loginPage(const QHttpServerRequest &request)
{
    if (!isFramed())
        return notFound();
    return html(
            pages::loginPage(pages::loginErrorText(request.query().queryItemValue(u"errtype"_s))));
}

QHttpServerResponse MailStub::login(const QHttpServerRequest &request)
{
    if (!isFramed())
        return notFound();
    if (request.method() != QHttpServerRequest::Method::Post)
        return redirect(LoginPagePath.toString());
    // Blanks around the number are dropped before the check, so " 10001 " is tested and stored as
    // "10001".
    const QString uin = field(formFields(request), u"uin").trimmed();
    if (!isQqNumber(uin))
        return toLoginPage(u"uin");
    // Must come before the redirect, which carries the new m_sid; a number refused above leaves
    // any current session untouched.
    newSession(uin);
    // Drawn afresh for each login and not stored; framePage() checks only the sid.
    const QString r = randomText(32, u"0123456789abcdef");
    return redirect(FramePath.toString() % u"?sid="_s % m_sid % u"&r="_s % r);
}

QHttpServerResponse MailStub::framePage(const QHttpServerRequest &request)
{
    if (!isFramed())
        return notFound();
    if (!hasSession(request))
        return toLoginPage(u"sid");
    if (m_generation == Generation::Framed2018)
        return html(framed2018::pages::framePage(m_sid, m_uin));
    return html(pages::framePage(m_sid));
}

QHttpServerResponse MailStub::navigationPage(const QHttpServerRequest &request)
{
    if (m_generation != Generation::Original)
        return notFound();
    if (!hasSession(request))
        return toLoginPage(u"sid");
    return html(pages::navigationPage(m_sid));
}

QHttpServerResponse MailStub::welcomePage(const QHttpServerRequest &request)
{
    if (!isFramed())
        return notFound();
    if (!hasSession(request))
        return toLoginPage(u"sid");
    return html(pages::welcomePage(m_sid));
}

QHttpServerResponse MailStub::contactList(const QHttpServerRequest &request)
{
    if (m_generation != Generation::Original)
        return notFound();
    if (!hasSession(request))
        return toLoginPage(u"sid");
    const QUrlQuery query = request.query();
    // Without a groupid the address book itself is served; with one, the category must be "qq" and
    // the group must exist, and only then does view=table choose between the two drawings.
    if (!query.hasQueryItem(u"groupid"_s))
        return html(pages::addressBookPage(m_sid, m_groups));
    bool ok = false;
    // With the default groups, 1001 finds the first one, while "abc" or 9999 ends with id 0 and
    // the 404 page.
    const int id = query.queryItemValue(u"groupid"_s).toInt(&ok);
    const StubGroup found = ok ? group(id) : StubGroup();
    if (query.queryItemValue(u"category"_s) != u"qq" || found.id == 0)
        return html(pages::messagePage(u"通讯录"_s, u"该分组不存在"_s), Status::NotFound);
    if (query.queryItemValue(u"view"_s) == u"table")
        return html(pages::groupTablePage(found));
    return html(pages::groupListPage(found));
}

// Ends the session by clearing only the sid; loggedInUin() keeps the number of the last login.
QHttpServerResponse MailStub::logout(const QHttpServerRequest &request)
{
    if (!isFramed())
        return notFound();
    // A stale or empty sid still lands on the login page, as the real one does.
    if (hasSession(request))
        m_sid.clear();
    return redirect(LoginPagePath.toString() % u"?s=logout"_s);
}

QHttpServerResponse MailStub::readMail(const QHttpServerRequest &request)
{
    if (!isFramed())
        return notFound();
    if (!hasSession(request))
        return toLoginPage(u"sid");
    return html(pages::mailPage(m_sid, m_port));
}

QHttpServerResponse MailStub::attachment(const QHttpServerRequest &request)
{
    if (!isFramed())
        return notFound();
    if (!hasSession(request))
        return toLoginPage(u"sid");
    // FullyDecoded turns "%25" back into "%"; the default would leave it encoded, and
    // toPercentEncoding() below would make it "%2525".
    const QString name = request.query().queryItemValue(u"name"_s, QUrl::FullyDecoded);
    QHttpServerResponse response(QByteArrayLiteral("application/octet-stream"),
                                 attachmentBytes(name), Status::Ok);
    // The filename* form carries the name as percent-encoded UTF-8, so names outside ASCII fit in
    // the header and "a b.txt" is sent as a%20b.txt.
    response.setHeader(QByteArrayLiteral("Content-Disposition"),
                       "attachment; filename*=UTF-8''" + QUrl::toPercentEncoding(name));
    return response;
}

} // namespace qqf::test
