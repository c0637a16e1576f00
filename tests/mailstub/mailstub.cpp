#include "mailstub.h"

#include <QByteArray>
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QMetaEnum>
#include <QRandomGenerator>
#include <QStringBuilder>

using namespace Qt::StringLiterals;

namespace qqf::test {

namespace {

using Status = QHttpServerResponse::StatusCode;

QHttpServerResponse html(const QString &page, Status status = Status::Ok)
{
    return QHttpServerResponse(QByteArrayLiteral("text/html; charset=utf-8"), page.toUtf8(),
                               status);
}

QHttpServerResponse redirect(const QString &pathAndQuery)
{
    QHttpServerResponse response(Status::Found);
    response.setHeader(QByteArrayLiteral("Location"), pathAndQuery.toUtf8());
    return response;
}

// Where a request without a valid session ends up.
QHttpServerResponse toLoginPage(QStringView reason)
{
    return redirect(LoginPagePath.toString() % u"?errtype="_s % reason);
}

QString randomText(int length, QStringView alphabet)
{
    QString text;
    text.reserve(length);
    auto *random = QRandomGenerator::global();
    for (int i = 0; i < length; ++i)
        text += alphabet.at(random->bounded(int(alphabet.size())));
    return text;
}

bool isQqNumber(const QString &uin)
{
    if (uin.isEmpty())
        return false;
    for (QChar c : uin) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

QString methodName(QHttpServerRequest::Method method)
{
    const char *key = QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(method));
    return key ? QString::fromLatin1(key).toUpper() : u"UNKNOWN"_s;
}

bool isFormPost(const QHttpServerRequest &request)
{
    if (request.method() != QHttpServerRequest::Method::Post)
        return false;
    for (const auto &[name, value] : request.headers()) {
        if (name.compare("content-type", Qt::CaseInsensitive) == 0)
            return value.startsWith("application/x-www-form-urlencoded");
    }
    return false;
}

QList<std::pair<QString, QString>> formFields(const QHttpServerRequest &request)
{
    QList<std::pair<QString, QString>> fields;
    if (!isFormPost(request))
        return fields;
    // Forms encode spaces as '+'; QUrlQuery leaves those alone.
    QByteArray body = request.body();
    body.replace('+', ' ');
    const QUrlQuery form(QString::fromUtf8(body));
    for (const auto &[name, value] : form.queryItems(QUrl::FullyDecoded))
        fields.append({ name, value });
    return fields;
}

QString field(const QList<std::pair<QString, QString>> &fields, QStringView name)
{
    for (const auto &[key, value] : fields) {
        if (key == name)
            return value;
    }
    return {};
}

} // namespace

MailStub::MailStub(QObject *parent) : QObject(parent), m_groups(defaultFriendGroups()) { }

MailStub::~MailStub() = default;

bool MailStub::start()
{
    stop();
    m_sid.clear();
    m_uin.clear();
    m_requests.clear();
    m_server = std::make_unique<QHttpServer>();
    addRoutes();
    m_port = m_server->listen(QHostAddress::LocalHost, 0);
    if (m_port == 0)
        m_server.reset();
    return m_port != 0;
}

void MailStub::stop()
{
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
    return QUrl(baseUrl() % pathAndQuery);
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
    return test::expectedCopiedText(group(groupId), checkbox);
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
    server.afterRequest([this](QHttpServerResponse &&response, Request r) {
        record(r);
        return std::move(response);
    });
    server.setMissingHandler([this](Request r, QHttpServerResponder &&responder) {
        html(pages::messagePage(u"404"_s, u"页面不存在"_s), Status::NotFound)
                .write(std::move(responder));
        record(r);
    });
}

void MailStub::record(const QHttpServerRequest &request)
{
    StubRequest entry { methodName(request.method()), request.url().path(), request.query(),
                        formFields(request) };
    m_requests.append(entry);
    Q_EMIT requestHandled(entry);
}

bool MailStub::hasSession(const QHttpServerRequest &request) const
{
    return !m_sid.isEmpty() && request.query().queryItemValue(u"sid"_s) == m_sid;
}

QHttpServerResponse MailStub::frontPage(const QHttpServerRequest &)
{
    return redirect(LoginPagePath.toString() % u"?s=index"_s);
}

QHttpServerResponse MailStub::loginPage(const QHttpServerRequest &request)
{
    const QString reason = request.query().queryItemValue(u"errtype"_s);
    QString error;
    if (reason == u"uin")
        error = u"请输入正确的QQ号码。"_s;
    else if (reason == u"sid")
        error = u"您的登录已失效，请重新登录。"_s;
    return html(pages::loginPage(error));
}

QHttpServerResponse MailStub::login(const QHttpServerRequest &request)
{
    if (request.method() != QHttpServerRequest::Method::Post)
        return redirect(LoginPagePath.toString());
    const QString uin = field(formFields(request), u"uin").trimmed();
    if (!isQqNumber(uin))
        return toLoginPage(u"uin");
    m_uin = uin;
    m_sid = randomText(24, u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    const QString r = randomText(32, u"0123456789abcdef");
    return redirect(FramePath.toString() % u"?sid="_s % m_sid % u"&r="_s % r);
}

QHttpServerResponse MailStub::framePage(const QHttpServerRequest &request)
{
    if (!hasSession(request))
        return toLoginPage(u"sid");
    return html(pages::framePage(m_sid));
}

QHttpServerResponse MailStub::navigationPage(const QHttpServerRequest &request)
{
    if (!hasSession(request))
        return toLoginPage(u"sid");
    return html(pages::navigationPage(m_sid));
}

QHttpServerResponse MailStub::welcomePage(const QHttpServerRequest &request)
{
    if (!hasSession(request))
        return toLoginPage(u"sid");
    return html(pages::welcomePage(m_sid));
}

QHttpServerResponse MailStub::contactList(const QHttpServerRequest &request)
{
    if (!hasSession(request))
        return toLoginPage(u"sid");
    const QUrlQuery query = request.query();
    if (!query.hasQueryItem(u"groupid"_s))
        return html(pages::addressBookPage(m_sid, m_groups));
    bool ok = false;
    const int id = query.queryItemValue(u"groupid"_s).toInt(&ok);
    const StubGroup found = ok ? group(id) : StubGroup();
    if (query.queryItemValue(u"category"_s) != u"qq" || found.id == 0)
        return html(pages::messagePage(u"通讯录"_s, u"该分组不存在"_s), Status::NotFound);
    if (query.queryItemValue(u"view"_s) == u"table")
        return html(pages::groupTablePage(found));
    return html(pages::groupListPage(found));
}

QHttpServerResponse MailStub::logout(const QHttpServerRequest &request)
{
    // A stale or empty sid still lands on the login page, as the real one does.
    if (hasSession(request))
        m_sid.clear();
    return redirect(LoginPagePath.toString() % u"?s=logout"_s);
}

QHttpServerResponse MailStub::readMail(const QHttpServerRequest &request)
{
    if (!hasSession(request))
        return toLoginPage(u"sid");
    return html(pages::mailPage(m_sid, m_port));
}

QHttpServerResponse MailStub::attachment(const QHttpServerRequest &request)
{
    if (!hasSession(request))
        return toLoginPage(u"sid");
    const QString name = request.query().queryItemValue(u"name"_s, QUrl::FullyDecoded);
    QHttpServerResponse response(QByteArrayLiteral("application/octet-stream"),
                                 attachmentBytes(name), Status::Ok);
    response.setHeader(QByteArrayLiteral("Content-Disposition"),
                       "attachment; filename*=UTF-8''" + QUrl::toPercentEncoding(name));
    return response;
}

} // namespace qqf::test
