#include "stubhttp.h"

#include "tests/mailstub/stubpages.h"

#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QRandomGenerator>
#include <QUrlQuery>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace qqf::test::http {

QHttpServerResponse html(const QString &page, Status status)
{
    return QHttpServerResponse(QByteArrayLiteral("text/html; charset=utf-8"), page.toUtf8(),
                               status);
}

// The HTTP status is 200 whatever `ret` is; a failure shows only in the envelope's head.
QHttpServerResponse json(int ret, const QString &message, const QJsonObject &body)
{
    const QJsonObject head { { u"ret"_s, ret }, { u"msg"_s, message } };
    const QJsonObject envelope { { u"head"_s, head }, { u"body"_s, body } };
    return QHttpServerResponse(QByteArrayLiteral("application/json; charset=utf-8"),
                               QJsonDocument(envelope).toJson(QJsonDocument::Compact));
}

// Uses 302, after which browsers fetch the new address with GET, so a login POST is not sent
// again.
QHttpServerResponse redirect(const QString &location)
{
    QHttpServerResponse response(Status::Found);
    response.setHeader(QByteArrayLiteral("Location"), location.toUtf8());
    return response;
}

QHttpServerResponse notFound()
{
    return html(pages::messagePage(u"404"_s, u"页面不存在"_s), Status::NotFound);
}

// The alphabet must not be empty, as each step reads a character from it. bounded() excludes its
// upper limit, so the index stays within the text.
QString randomText(int length, QStringView alphabet)
{
    QString text;
    text.reserve(length);
    auto *random = QRandomGenerator::global();
    for (int i = 0; i < length; ++i)
        text += alphabet.at(random->bounded(int(alphabet.size())));
    return text;
}

QString randomSid()
{
    return randomText(24, u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
}

bool isQqNumber(const QString &uin)
{
    if (uin.isEmpty())
        return false;
    // Compares with the ASCII digits because QChar::isDigit() would also let through digits of
    // other scripts, such as full-width ones. There is no limit on the length.
    for (QChar c : uin) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

QString methodName(const QHttpServerRequest &request)
{
    // The key is the enum's name, so Post becomes POST; a value that has no single name gives a
    // null key.
    const char *key =
            QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(request.method()));
    return key ? QString::fromLatin1(key).toUpper() : u"UNKNOWN"_s;
}

QByteArray header(const QHttpServerRequest &request, QByteArrayView name)
{
    for (const auto &[key, value] : request.headers()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QString host(const QHttpServerRequest &request)
{
    const QString value = QString::fromLatin1(header(request, "host")).toLower();
    // Cuts at the last colon: "Mail.qq.com:8080" gives "mail.qq.com", and a value without a colon
    // is kept whole.
    const qsizetype colon = value.lastIndexOf(u':');
    return colon < 0 ? value : value.left(colon);
}

QString cookie(const QHttpServerRequest &request, QStringView name)
{
    const QString all = QString::fromLatin1(header(request, "cookie"));
    for (QStringView pair : QStringView(all).split(u';')) {
        pair = pair.trimmed();
        const qsizetype equals = pair.indexOf(u'=');
        // Only the first '=' separates name and value, so "a=1; k=x=y" gives "x=y" for k. Pairs
        // without a name are skipped, names are case-sensitive, and the first match wins.
        if (equals > 0 && pair.left(equals) == name)
            return pair.sliced(equals + 1).toString();
    }
    return {};
}

FormFields formFields(const QHttpServerRequest &request)
{
    FormFields fields;
    // A prefix test, so that a content type followed by "; charset=..." still counts as a form.
    if (request.method() != QHttpServerRequest::Method::Post
        || !header(request, "content-type").startsWith("application/x-www-form-urlencoded"))
        return fields;
    // Forms encode spaces as '+'; QUrlQuery leaves those alone.
    QByteArray body = request.body();
    // Must happen before the percent signs are decoded: a real plus arrives as %2B and survives,
    // so "a+b%2Bc" becomes "a b+c".
    body.replace('+', ' ');
    const QUrlQuery form(QString::fromUtf8(body));
    for (const auto &[name, value] : form.queryItems(QUrl::FullyDecoded))
        fields.append({ name, value });
    return fields;
}

bool hasField(const FormFields &fields, QStringView name)
{
    return std::any_of(fields.cbegin(), fields.cend(),
                       [name](const auto &entry) { return entry.first == name; });
}

// Repeated names stay in the list in the order sent; the first one is returned.
QString field(const FormFields &fields, QStringView name)
{
    for (const auto &[key, value] : fields) {
        if (key == name)
            return value;
    }
    return {};
}

} // namespace qqf::test::http
