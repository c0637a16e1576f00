#pragma once

#include <QByteArray>
#include <QHttpServerResponse>
#include <QList>
#include <QString>
#include <QStringView>

#include <utility>

QT_BEGIN_NAMESPACE
class QHttpServerRequest;
class QJsonObject;
QT_END_NAMESPACE

// What every generation's routes need to read requests and make answers.
namespace qqf::test::http {

using Status = QHttpServerResponse::StatusCode;
using FormFields = QList<std::pair<QString, QString>>;

QHttpServerResponse html(const QString &page, Status status = Status::Ok);
// `body` in the JSON envelope of the new version: {"head":{"ret":0,"msg":"ok"},"body":{...}}.
QHttpServerResponse json(int ret, const QString &message, const QJsonObject &body);
QHttpServerResponse redirect(const QString &location);
// A page that is not there; the same answer for an address that no route knows.
QHttpServerResponse notFound();

QString randomText(int length, QStringView alphabet);
QString randomSid();
bool isQqNumber(const QString &uin);

QString methodName(const QHttpServerRequest &request);
// The value of a request header (case-insensitive name); empty when absent.
QByteArray header(const QHttpServerRequest &request, QByteArrayView name);
// The host the request was sent to, without the port, in lower case.
QString host(const QHttpServerRequest &request);
// The value of the cookie `name` the request carries; empty when absent.
QString cookie(const QHttpServerRequest &request, QStringView name);
// The decoded fields of a form POST; nothing for other requests.
FormFields formFields(const QHttpServerRequest &request);
QString field(const FormFields &fields, QStringView name);
bool hasField(const FormFields &fields, QStringView name);

} // namespace qqf::test::http
