// The new version: a front page that sends the browser on by its session
// cookie, a login that sets it, and the JSON a script draws the pages from.
#include "mailstub.h"

#include "tests/mailstub/singlepagepages.h"
#include "tests/mailstub/stubhttp.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QPointer>
#include <QStringBuilder>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace qqf::test {

using namespace http;

namespace {

QString hostUrl(QStringView host, quint16 port)
{
    return port == 0 ? QString() : u"http://"_s % host % u':' % QString::number(port);
}

QHttpServerResponse resource(const QByteArray &contentType, const QByteArray &bytes)
{
    return QHttpServerResponse(contentType, bytes);
}

} // namespace

QString MailStub::singlePageHomeUrl() const
{
    return hostUrl(singlepage::FrontHost, m_port);
}

QString MailStub::singlePageBaseUrl() const
{
    return hostUrl(singlepage::AppHost, m_port);
}

void MailStub::addSinglePageRoutes()
{
    QHttpServer &server = *m_server;
    using Request = const QHttpServerRequest &;
    namespace sp = singlepage;
    server.route(sp::LoginPagePath.toString(), [this](Request r) { return singlePageLogin(r); });
    server.route(sp::HomePath.toString(), [this](Request r) { return singlePageHome(r); });
    server.route(sp::ScriptPath.toString(), [this](Request) {
        return isFramed() ? notFound()
                          : resource("application/javascript; charset=utf-8", sp::pages::script());
    });
    server.route(sp::StylePath.toString(), [this](Request) {
        return isFramed() ? notFound() : resource("text/css; charset=utf-8", sp::pages::style());
    });
    server.route(sp::HomeDataPath.toString(), [this](Request r) {
        return refuseData(r).value_or(
                json(0, u"ok"_s, sp::data::home(m_uin, m_layout, m_hoverCardDelayMs)));
    });
    server.route(sp::MailListPath.toString(), [this](Request r) {
        const int folder = field(formFields(r), u"dir").toInt();
        return refuseData(r).value_or(json(0, u"ok"_s, sp::data::mailList(folder)));
    });
    server.route(sp::GroupListPath.toString(), [this](Request r) {
        return refuseData(r).value_or(json(0, u"ok"_s, sp::data::groupList(m_groups)));
    });
    server.route(sp::FriendListPath.toString(),
                 [this](Request r, QHttpServerResponder &&responder) {
                     friendList(r, std::move(responder));
                 });
}

bool MailStub::hasCookieSession(const QHttpServerRequest &request) const
{
    // The test for an empty m_cookie matters: cookie() gives an empty string for a request without
    // the cookie, which would otherwise equal an m_cookie that was never set.
    return !m_cookie.isEmpty() && cookie(request, singlepage::SessionCookie) == m_cookie;
}

QHttpServerResponse MailStub::singlePageFrontPage(const QHttpServerRequest &request)
{
    // Only the cookie can be judged here, as the browser may come to the front page without a sid;
    // the current m_sid is then put into the address it is sent to.
    if (hasCookieSession(request) && !m_sid.isEmpty())
        return redirect(singlePageBaseUrl() % singlepage::homeAddress(m_sid));
    return redirect(singlePageBaseUrl() % singlepage::LoginPagePath % u"?s=index"_s);
}

QHttpServerResponse MailStub::singlePageLogin(const QHttpServerRequest &request)
{
    namespace sp = singlepage;
    if (isFramed())
        return notFound();
    // Any method but POST shows the form. "errtype" picks the message, and a reason that
    // loginErrorText() does not know, or none, shows the form without one.
    if (request.method() != QHttpServerRequest::Method::Post) {
        const QString reason = request.query().queryItemValue(u"errtype"_s);
        return html(sp::pages::loginPage(pages::loginErrorText(reason)));
    }
    // A missing field reads as empty, which isQqNumber() rejects, so it ends at the same message
    // as a malformed number. Spaces around the number are dropped first.
    const QString uin = field(formFields(request), u"uin").trimmed();
    if (!isQqNumber(uin))
        return redirect(sp::LoginPagePath.toString() % u"?errtype=uin"_s);
    // Must come before the redirect and the cookie are built, since both read the session's values
    // from m_sid and m_cookie.
    newSession(uin);
    QHttpServerResponse response = redirect(singlePageBaseUrl() % sp::homeAddress(m_sid));
    // Domain=mail.qq.com makes the browser send the cookie to wx.mail.qq.com as well, so both the
    // front page and the JSON addresses see it. HttpOnly keeps it out of reach of page scripts,
    // which is why they have to pass the sid themselves.
    response.addHeader(QByteArrayLiteral("Set-Cookie"),
                       sp::SessionCookie.toUtf8() + '=' + m_cookie.toUtf8()
                               + "; Domain=" + sp::FrontHost.toUtf8() + "; Path=/; HttpOnly");
    return response;
}

QHttpServerResponse MailStub::singlePageHome(const QHttpServerRequest &request)
{
    if (isFramed())
        return notFound();
    // Both checks must pass. On failure "errtype=sid" makes the login page say that the login has
    // expired.
    if (!hasCookieSession(request) || !hasSession(request))
        return redirect(singlePageBaseUrl() % singlepage::LoginPagePath % u"?errtype=sid"_s);
    return html(singlepage::pages::homePage());
}

// An empty optional means go on. The checks run from the outside in: 404 for the wrong generation,
// 405 for anything but POST, then the session. A lost session is still HTTP 200 and is told by
// "ret" alone, since that is where the page's script looks.
std::optional<QHttpServerResponse> MailStub::refuseData(const QHttpServerRequest &request) const
{
    if (isFramed())
        return notFound();
    if (request.method() != QHttpServerRequest::Method::Post)
        return QHttpServerResponse(Status::MethodNotAllowed);
    const QString sid = field(formFields(request), u"sid");
    // The test for an empty m_sid keeps a request without a "sid" field, which reads as empty,
    // from matching before any login.
    if (!hasCookieSession(request) || m_sid.isEmpty() || sid != m_sid)
        return json(singlepage::RetNoSession, u"登录已失效"_s, {});
    return std::nullopt;
}

void MailStub::friendList(const QHttpServerRequest &request, QHttpServerResponder &&responder)
{
    if (std::optional<QHttpServerResponse> refused = refuseData(request))
        return answer(std::move(*refused), request, std::move(responder));
    const StubGroup found = group(field(formFields(request), u"groupid").toInt());
    if (found.id == 0)
        return answer(json(singlepage::RetNoGroup, u"分组不存在"_s, {}), request,
                      std::move(responder));
    if (m_heldGroups.contains(found.id))
        return hold(request, std::move(responder));
    const QList<std::pair<QString, QString>> fields = formFields(request);
    const bool batch = hasField(fields, u"start");
    const bool page = hasField(fields, u"page");
    if (m_layout == ContactsLayout::RowsInView || (!batch && !page)) {
        answer(json(0, u"ok"_s, singlepage::data::friendList(found)), request,
               std::move(responder));
        return;
    }
    const int delay = m_listDelaysMs.at(m_listAnswers % m_listDelaysMs.size());
    ++m_listAnswers;
    if (page) {
        const int number = field(fields, u"page").toInt();
        return answerLater(json(0, u"ok"_s, singlepage::data::friendPage(found, number)), request,
                           std::move(responder), delay);
    }
    // The batch that begins at `start`, the sizes taken in turn from the first.
    const int start = std::max(0, field(fields, u"start").toInt());
    int begun = 0;
    int turn = 0;
    while (begun + m_batchSizes.at(turn % m_batchSizes.size()) <= start) {
        begun += m_batchSizes.at(turn % m_batchSizes.size());
        ++turn;
    }
    const int size = m_batchSizes.at(turn % m_batchSizes.size()) - (start - begun);
    answerLater(json(0, u"ok"_s, singlepage::data::friendBatch(found, start, size)), request,
                std::move(responder), delay);
}

void MailStub::answerLater(QHttpServerResponse &&response, const QHttpServerRequest &request,
                           QHttpServerResponder &&responder, int delayMs)
{
    record(request);
    // The responder writes to the browser's connection, which may close
    // before the delay is over; then the answer is dropped.
    auto later = std::make_shared<QHttpServerResponder>(std::move(responder));
    auto body = std::make_shared<QHttpServerResponse>(std::move(response));
    QPointer<QTcpSocket> socket = later->socket();
    const quint64 serving = m_serving;
    QTimer::singleShot(delayMs, this, [this, later, body, socket, serving] {
        if (serving == m_serving && socket && socket->state() == QAbstractSocket::ConnectedState)
            body->write(std::move(*later));
    });
}

} // namespace qqf::test
