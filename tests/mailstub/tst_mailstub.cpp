// The stand-in's addresses over a real socket: redirects, the session, the
// pages that need it and the record of requests.
#include "tests/mailstub/mailstub.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using qqf::test::MailStub;
using qqf::test::StubRequest;

namespace {

struct Answer
{
    int status = 0; // 0: no answer
    QString location;
    QString contentType;
    QString body;
};

} // namespace

class TstMailStub : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void listensOnLoopbackOnAFreePort();
    void frontPageLeadsToTheLoginForm();
    void login_data();
    void login();
    void everyLoginGetsAFreshSid();
    void framePageHoldsBothFrames();
    void navigationLeadsToTheAddressBook();
    void addressBookLinksEveryGroup();
    void groupPage_data();
    void groupPage();
    void pagesRefuseAWrongSid_data();
    void pagesRefuseAWrongSid();
    void logoutEndsTheSession();
    void logoutWithAStaleSidKeepsTheSession();
    void requestsAreRecorded();

private:
    Answer get(const QString &pathAndQuery);
    Answer post(const QString &pathAndQuery, const QByteArray &form);
    Answer finish(QNetworkReply *reply);
    QString logIn(const QString &uin = u"10000"_s);

    MailStub m_stub;
    QNetworkAccessManager m_network;
};

void TstMailStub::init()
{
    QVERIFY(m_stub.start());
}

void TstMailStub::cleanup()
{
    m_stub.stop();
}

Answer TstMailStub::finish(QNetworkReply *reply)
{
    QSignalSpy finished(reply, &QNetworkReply::finished);
    Answer answer;
    if (reply->isFinished() || finished.wait(10000)) {
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.location = QString::fromUtf8(reply->rawHeader("Location"));
        answer.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
        answer.body = QString::fromUtf8(reply->readAll());
    }
    reply->deleteLater();
    return answer;
}

Answer TstMailStub::get(const QString &pathAndQuery)
{
    QNetworkRequest request(m_stub.url(pathAndQuery));
    // The redirects are what is under test here.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    return finish(m_network.get(request));
}

Answer TstMailStub::post(const QString &pathAndQuery, const QByteArray &form)
{
    QNetworkRequest request(m_stub.url(pathAndQuery));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded"_ba);
    return finish(m_network.post(request, form));
}

// Logs in and gives the sid of the new session.
QString TstMailStub::logIn(const QString &uin)
{
    const Answer answer = post(u"/cgi-bin/login?vt=passwd"_s, "uin=" + uin.toUtf8() + "&pwd=x");
    return QUrlQuery(QUrl(answer.location)).queryItemValue(u"sid"_s);
}

void TstMailStub::listensOnLoopbackOnAFreePort()
{
    const QUrl base(m_stub.baseUrl());
    QCOMPARE(base.scheme(), u"http"_s);
    QCOMPARE(base.host(), u"127.0.0.1"_s);
    QVERIFY(base.port() > 0);
    QCOMPARE(base.path(), QString());
    QVERIFY(!m_stub.baseUrl().endsWith(u'/'));

    // A second one runs beside it on a port of its own.
    MailStub other;
    QVERIFY(other.start());
    QVERIFY(other.baseUrl() != m_stub.baseUrl());

    m_stub.stop();
    QVERIFY(!m_stub.isListening());
    QCOMPARE(m_stub.baseUrl(), QString());
    QNetworkRequest request(base);
    QNetworkReply *reply = m_network.get(request);
    finish(reply);
    QCOMPARE(reply->error(), QNetworkReply::ConnectionRefusedError);
}

void TstMailStub::frontPageLeadsToTheLoginForm()
{
    const Answer front = get(u"/"_s);
    QCOMPARE(front.status, 302);
    QVERIFY2(front.location.contains(u"loginpage"), qPrintable(front.location));

    const Answer login = get(front.location);
    QCOMPARE(login.status, 200);
    QCOMPARE(login.contentType, u"text/html; charset=utf-8"_s);
    for (const QString &part : { u"<form"_s, u"method=\"post\""_s, u"id=\"uin\" name=\"uin\""_s,
                                 u"id=\"pwd\" name=\"pwd\" type=\"password\""_s,
                                 u"<button id=\"login\" type=\"submit\">登录</button>"_s })
        QVERIFY2(login.body.contains(part), qPrintable(part));
}

void TstMailStub::login_data()
{
    QTest::addColumn<QByteArray>("form");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("uin");

    QTest::newRow("QQ number") << "uin=10086&pwd=secret"_ba << true << u"10086"_s;
    QTest::newRow("empty password") << "uin=123456789&pwd="_ba << true << u"123456789"_s;
    QTest::newRow("letters") << "uin=tom&pwd=secret"_ba << false << QString();
    QTest::newRow("digits and a letter") << "uin=1234x&pwd=secret"_ba << false << QString();
    QTest::newRow("full-width digits") << "uin=%EF%BC%91%EF%BC%92&pwd=a"_ba << false << QString();
    QTest::newRow("empty") << "uin=&pwd=secret"_ba << false << QString();
    QTest::newRow("no fields") << QByteArray() << false << QString();
}

void TstMailStub::login()
{
    QFETCH(QByteArray, form);
    QFETCH(bool, accepted);
    QFETCH(QString, uin);

    const Answer answer = post(u"/cgi-bin/login?vt=passwd"_s, form);
    QCOMPARE(answer.status, 302);
    if (!accepted) {
        QVERIFY2(answer.location.contains(u"loginpage"), qPrintable(answer.location));
        QCOMPARE(m_stub.sessionId(), QString());
        QVERIFY(get(answer.location).body.contains(u"请输入正确的QQ号码"));
        return;
    }
    const QRegularExpression frame(u"^/cgi-bin/frame_html\\?sid=([A-Za-z0-9]+)&r=([0-9a-f]+)$"_s);
    const QRegularExpressionMatch match = frame.match(answer.location);
    QVERIFY2(match.hasMatch(), qPrintable(answer.location));
    QCOMPARE(match.captured(1), m_stub.sessionId());
    QCOMPARE(m_stub.loggedInUin(), uin);
}

void TstMailStub::everyLoginGetsAFreshSid()
{
    const QString first = logIn();
    const QString second = logIn();
    QVERIFY(!first.isEmpty());
    QVERIFY(!second.isEmpty());
    QVERIFY(first != second);
    QCOMPARE(m_stub.sessionId(), second);
    // The earlier session is gone.
    QCOMPARE(get(u"/cgi-bin/frame_html?sid="_s + first + u"&r=1"_s).status, 302);
}

void TstMailStub::framePageHoldsBothFrames()
{
    const QString sid = logIn();
    const Answer page = get(u"/cgi-bin/frame_html?sid="_s + sid + u"&r=42"_s);
    QCOMPARE(page.status, 200);
    QCOMPARE(page.contentType, u"text/html; charset=utf-8"_s);
    QVERIFY(page.body.contains(
            u"<iframe id=\"leftFrame\" name=\"leftFrame\" src=\"/cgi-bin/folderlist?sid="_s + sid
            + u"\""_s));
    QVERIFY(page.body.contains(u"<iframe id=\"mainFrame\" name=\"mainFrame\""_s));
    QVERIFY(page.body.contains(u"/cgi-bin/logout?sid="_s + sid + u"&amp;loc=frame_html,,,5"_s));
}

void TstMailStub::navigationLeadsToTheAddressBook()
{
    const QString sid = logIn();
    const Answer nav = get(u"/cgi-bin/folderlist?sid="_s + sid);
    QCOMPARE(nav.status, 200);
    QVERIFY(nav.body.contains(u"href=\"/cgi-bin/contact_list?sid="_s + sid
                              + u"\" target=\"mainFrame\">通讯录</a>"_s));
    QVERIFY(nav.body.contains(u"全部"));
    QCOMPARE(get(u"/cgi-bin/today?sid="_s + sid).status, 200);
}

void TstMailStub::addressBookLinksEveryGroup()
{
    const QString sid = logIn();
    const Answer book = get(u"/cgi-bin/contact_list?sid="_s + sid);
    QCOMPARE(book.status, 200);
    const QStringList links {
        u"href=\"/cgi-bin/contact_list?sid=%1&amp;category=qq&amp;groupid=1001\">我的好友(6)</a>"_s,
        u"href=\"/cgi-bin/contact_list?sid=%1&amp;category=qq&amp;groupid=1002\">同事/朋友(2)</a>"_s,
        u"href=\"/cgi-bin/contact_list?sid=%1&amp;category=qq&amp;groupid=1003\">五千好友(5000)</a>"_s,
        u"href=\"/cgi-bin/contact_list?sid=%1&amp;category=qq&amp;groupid=1004\">黑名单(0)</a>"_s,
    };
    for (const QString &link : links)
        QVERIFY2(book.body.contains(link.arg(sid)), qPrintable(link));
}

void TstMailStub::groupPage_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("heading");

    QTest::newRow("my friends")
            << u"&category=qq&groupid=1001"_s << 200
            << u"<span>QQ网友</span><span>(6)</span><span id=\"groupName\">我的好友</span>"_s;
    QTest::newRow("slash") << u"&category=qq&groupid=1002"_s << 200
                           << u"<span>(2)</span><span id=\"groupName\">同事/朋友</span>"_s;
    QTest::newRow("5000") << u"&category=qq&groupid=1003"_s << 200
                          << u"<span>(5000)</span><span id=\"groupName\">五千好友</span>"_s;
    QTest::newRow("empty group") << u"&category=qq&groupid=1004"_s << 200
                                 << u"<span>(0)</span><span id=\"groupName\">黑名单</span>"_s;
    QTest::newRow("unknown group") << u"&category=qq&groupid=1099"_s << 404 << QString();
    QTest::newRow("not a number") << u"&category=qq&groupid=x"_s << 404 << QString();
    QTest::newRow("other category") << u"&category=mail&groupid=1001"_s << 404 << QString();
}

void TstMailStub::groupPage()
{
    QFETCH(QString, query);
    QFETCH(int, status);
    QFETCH(QString, heading);

    const QString address = u"/cgi-bin/contact_list?sid="_s + logIn() + query;
    const Answer page = get(address);
    QCOMPARE(page.status, status);
    QCOMPARE(page.contentType, u"text/html; charset=utf-8"_s);
    if (status != 200)
        return;
    QVERIFY(address.contains(u"contact"));
    QVERIFY(address.contains(u"qq&groupid=100"));
    QVERIFY2(page.body.contains(heading), qPrintable(heading));
    QVERIFY(page.body.contains(u"<input type=\"checkbox\" id=\"selectAll\">"_s));
}

void TstMailStub::pagesRefuseAWrongSid_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("rest");

    const QStringList paths { u"/cgi-bin/frame_html"_s, u"/cgi-bin/folderlist"_s,
                              u"/cgi-bin/today"_s, u"/cgi-bin/contact_list"_s };
    for (const QString &path : paths) {
        const QByteArray name = path.section(u'/', -1).toUtf8();
        QTest::addRow("%s no sid", name.constData()) << path << QString();
        QTest::addRow("%s empty sid", name.constData()) << path << u"?sid="_s;
        QTest::addRow("%s wrong sid", name.constData()) << path << u"?sid=nosuchsession"_s;
        QTest::addRow("%s sid in other case", name.constData()) << path << u"?sid=UPPER"_s;
    }
    QTest::newRow("group list wrong sid")
            << u"/cgi-bin/contact_list"_s << u"?sid=nosuchsession&category=qq&groupid=1001"_s;
}

void TstMailStub::pagesRefuseAWrongSid()
{
    QFETCH(QString, path);
    QFETCH(QString, rest);

    const QString sid = logIn();
    QVERIFY(!sid.isEmpty());
    // The row "sid in other case" asks with the right sid in other letters.
    if (rest == u"?sid=UPPER")
        rest = u"?sid="_s + (sid.toUpper() == sid ? sid.toLower() : sid.toUpper());
    const Answer refused = get(path + rest);
    QCOMPARE(refused.status, 302);
    QVERIFY2(refused.location.contains(u"loginpage"), qPrintable(refused.location));
    QVERIFY(get(refused.location).body.contains(u"id=\"uin\""));
    QCOMPARE(get(path + u"?sid="_s + sid).status, 200);
}

void TstMailStub::logoutEndsTheSession()
{
    const QString sid = logIn();
    const Answer out = get(u"/cgi-bin/logout?sid="_s + sid + u"&loc=frame_html,,,5"_s);
    QCOMPARE(out.status, 302);
    QVERIFY2(out.location.contains(u"loginpage"), qPrintable(out.location));
    QCOMPARE(m_stub.sessionId(), QString());
    const Answer after = get(u"/cgi-bin/contact_list?sid="_s + sid);
    QCOMPARE(after.status, 302);
    QVERIFY(after.location.contains(u"loginpage"));
}

void TstMailStub::logoutWithAStaleSidKeepsTheSession()
{
    const QString sid = logIn();
    // What the program sends when it never saw a sid.
    const Answer out = get(u"/cgi-bin/logout?sid=&loc=frame_html,,,5"_s);
    QCOMPARE(out.status, 302);
    QVERIFY(out.location.contains(u"loginpage"));
    QCOMPARE(m_stub.sessionId(), sid);
    QCOMPARE(get(u"/cgi-bin/contact_list?sid="_s + sid).status, 200);
}

void TstMailStub::requestsAreRecorded()
{
    QSignalSpy handled(&m_stub, &MailStub::requestHandled);
    post(u"/cgi-bin/login?vt=passwd"_s, "uin=10086&pwd=a+b%26c&remember=on"_ba);
    const QString sid = m_stub.sessionId();
    get(u"/cgi-bin/contact_list?sid="_s + sid + u"&category=qq&groupid=1002"_s);
    get(u"/no/such/page?x=1"_s);

    const QList<StubRequest> requests = m_stub.requests();
    QCOMPARE(requests.size(), 3);
    QCOMPARE(handled.size(), 3);

    QCOMPARE(requests[0].method, u"POST"_s);
    QCOMPARE(requests[0].path, u"/cgi-bin/login"_s);
    QCOMPARE(requests[0].query.queryItemValue(u"vt"_s), u"passwd"_s);
    const QList<std::pair<QString, QString>> fields { { u"uin"_s, u"10086"_s },
                                                      { u"pwd"_s, u"a b&c"_s },
                                                      { u"remember"_s, u"on"_s } };
    QCOMPARE(requests[0].formFields, fields);

    QCOMPARE(requests[1].method, u"GET"_s);
    QCOMPARE(requests[1].path, u"/cgi-bin/contact_list"_s);
    QCOMPARE(requests[1].query.queryItemValue(u"sid"_s), sid);
    QCOMPARE(requests[1].query.queryItemValue(u"groupid"_s), u"1002"_s);
    QVERIFY(requests[1].formFields.isEmpty());

    QCOMPARE(requests[2].path, u"/no/such/page"_s);
    QCOMPARE(handled.at(2).at(0).value<StubRequest>().path, u"/no/such/page"_s);

    m_stub.clearRequests();
    QVERIFY(m_stub.requests().isEmpty());
}

QTEST_GUILESS_MAIN(TstMailStub)

#include "tst_mailstub.moc"
