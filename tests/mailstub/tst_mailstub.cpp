// The stand-in's addresses over a real socket: redirects, the session, the
// pages that need it and the record of requests, for each generation of pages.
#include "tests/mailstub/mailstub.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using qqf::test::ContactsLayout;
using qqf::test::Generation;
using qqf::test::MailStub;
using qqf::test::ShownRow;
using qqf::test::StubFriend;
using qqf::test::StubRequest;

namespace {

// A copy of what the tests need from a reply, taken before finish() gives the reply up, so it can
// be kept and compared for as long as a test likes. After a timeout all members keep these
// defaults.
struct Answer
{
    // A connection that fails gives 0 as well: the reply then has no status attribute, and an
    // invalid QVariant converts to 0.
    int status = 0; // 0: no answer
    // As the header was sent, relative or absolute, and not resolved against the request's
    // address. Empty when there is no such header.
    QString location;
    QString contentType;
    QString body;
    // The whole header with its attributes, such as "xm_skey=<hex>; Domain=mail.qq.com; Path=/;
    // HttpOnly". logInToSinglePage() cuts the part to send back out of it.
    QString setCookie;
};

using Headers = QList<std::pair<QByteArray, QByteArray>>;

// What a request of the new version carries besides its address.
enum class Cookie { Valid, None, Stale };
// Chosen apart from Cookie, so that a row can spoil one half of the session check while the other
// half stays right.
enum class Sid { Right, Wrong };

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

    void shownRowsPerGeneration_data();
    void shownRowsPerGeneration();
    void addressesOfEachGeneration_data();
    void addressesOfEachGeneration();
    void singlePageLogin_data();
    void singlePageLogin();
    void singlePageData_data();
    void singlePageData();
    void heldGroupListIsNeverAnswered_data();
    void heldGroupListIsNeverAnswered();
    void listInBatchesAndPages_data();
    void listInBatchesAndPages();
    void delayedAnswerToAGoneBrowserIsDropped();

private:
    QNetworkRequest request(const QString &pathAndQuery, const Headers &headers) const;
    Answer get(const QString &pathAndQuery, const Headers &headers = {});
    Answer post(const QString &pathAndQuery, const QByteArray &form, const Headers &headers = {});
    Answer finish(QNetworkReply *reply);
    QString logIn(const QString &uin = u"10000"_s);
    // Logs in to the new version; its sid, and the cookie header that carries the session.
    std::pair<QString, QByteArray> logInToSinglePage(const QString &uin = u"10000"_s);
    // What a browser sends to the new version's host, with that cookie header.
    Headers singlePageHeaders(const QByteArray &cookie) const;

    // Started and stopped around each row. Its port, and with it baseUrl(), is known only after
    // start(), so addresses are built inside the tests and not in the _data functions.
    MailStub m_stub;
    QNetworkAccessManager m_network;
};

// A failed check here makes Qt Test skip the test function for this row, so no test runs against a
// stub that is not listening.
void TstMailStub::init()
{
    QVERIFY(m_stub.start());
}

void TstMailStub::cleanup()
{
    m_stub.stop();
    m_stub.setGeneration(Generation::Original);
    m_stub.stopHoldingGroupLists();
    m_stub.setListBatches({ 20, 16, 18, 20, 17, 19, 16 }, { 300, 1200, 2000, 600, 1500, 800 });
}

// Waits for the reply in a local event loop, for at most 10 seconds, and takes it over: the reply
// is scheduled for deletion whether or not an answer came. get() and post() end here, so they
// block until the answer is in.
Answer TstMailStub::finish(QNetworkReply *reply)
{
    QSignalSpy finished(reply, &QNetworkReply::finished);
    Answer answer;
    // A reply that has already finished does not emit the signal again. Without the first test,
    // the wait would run its full 10 seconds and the answer would be lost.
    if (reply->isFinished() || finished.wait(10000)) {
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.location = QString::fromUtf8(reply->rawHeader("Location"));
        answer.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
        // readAll() takes the data out of the reply, so a caller that still holds the reply finds
        // no body left in it.
        answer.body = QString::fromUtf8(reply->readAll());
        answer.setCookie = QString::fromUtf8(reply->rawHeader("Set-Cookie"));
    }
    // The object lives on until control returns to the event loop. listensOnLoopbackOnAFreePort()
    // relies on that when it reads the error straight after this function.
    reply->deleteLater();
    return answer;
}

// Shared by get(), post() and the unfinished requests of heldGroupListIsNeverAnswered(), so that
// none of them follows a redirect.
QNetworkRequest TstMailStub::request(const QString &pathAndQuery, const Headers &headers) const
{
    QNetworkRequest request(m_stub.url(pathAndQuery));
    // The redirects are what is under test here.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // A Host given here takes the place of the one Qt would derive from the address. The
    // connection still goes to the stub's loopback port while the stub is told another host name.
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    return request;
}

Answer TstMailStub::get(const QString &pathAndQuery, const Headers &headers)
{
    return finish(m_network.get(request(pathAndQuery, headers)));
}

// The form is sent byte for byte, so the caller has to percent-encode it. "pwd=a+b%26c" arrives
// just like that, and decoding it is the stub's work.
Answer TstMailStub::post(const QString &pathAndQuery, const QByteArray &form,
                         const Headers &headers)
{
    QNetworkRequest r = request(pathAndQuery, headers);
    r.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded"_ba);
    return finish(m_network.post(r, form));
}

// Logs in and gives the sid of the new session.
QString TstMailStub::logIn(const QString &uin)
{
    // The uin goes into the form unescaped, so it should be plain digits. A refused login leads to
    // an address without a sid, and the result is then an empty string. A second call ends the
    // session of the first.
    const Answer answer = post(u"/cgi-bin/login?vt=passwd"_s, "uin=" + uin.toUtf8() + "&pwd=x");
    return QUrlQuery(QUrl(answer.location)).queryItemValue(u"sid"_s);
}

// Needs a running stub: after stop() baseUrl() is empty and QUrl::port() gives -1.
Headers TstMailStub::singlePageHeaders(const QByteArray &cookie) const
{
    // The port belongs to the Host header because it is not the default one of HTTP: with port
    // 40123 the header reads "wx.mail.qq.com:40123".
    const QByteArray host = "wx.mail.qq.com:" + QByteArray::number(QUrl(m_stub.baseUrl()).port());
    Headers headers { { "Host", host } };
    // An empty cookie leaves the header out altogether instead of sending an empty one. Logins and
    // the Cookie::None rows depend on this.
    if (!cookie.isEmpty())
        headers.append({ "Cookie", cookie });
    return headers;
}

// The caller must have set Generation::SinglePage first, since the other generations take their
// logins at /cgi-bin/login.
std::pair<QString, QByteArray> TstMailStub::logInToSinglePage(const QString &uin)
{
    const Answer answer = post(u"/login/login?vt=passwd"_s, "uin=" + uin.toUtf8() + "&pwd=x",
                               singlePageHeaders({}));
    // The location ends in a fragment, as in "/home/index?sid=abc#/list/1/1". QUrl splits that off
    // before the query is read, so the sid comes out as "abc".
    const QString sid = QUrlQuery(QUrl(answer.location)).queryItemValue(u"sid"_s);
    // A browser sends back the name and value without the attributes, so everything from the first
    // semicolon on is dropped.
    return { sid, answer.setCookie.section(u';', 0, 0).toUtf8() };
}

void TstMailStub::listensOnLoopbackOnAFreePort()
{
    const QUrl base(m_stub.baseUrl());
    QCOMPARE(base.scheme(), u"http"_s);
    QCOMPARE(base.host(), u"127.0.0.1"_s);
    // QUrl::port() gives -1 for an address without a port, so this also fails when baseUrl()
    // leaves it out.
    QVERIFY(base.port() > 0);
    // No path and no slash at the end: the addresses put behind the base begin with a slash of
    // their own, and a second one would make another path.
    QCOMPARE(base.path(), QString());
    QVERIFY(!m_stub.baseUrl().endsWith(u'/'));

    // A second one runs beside it on a port of its own.
    MailStub other;
    QVERIFY(other.start());
    QVERIFY(other.baseUrl() != m_stub.baseUrl());

    // `base` was copied before the stop, because baseUrl() no longer tells the old port afterwards
    // and the old port is what has to refuse.
    m_stub.stop();
    QVERIFY(!m_stub.isListening());
    QCOMPARE(m_stub.baseUrl(), QString());
    QNetworkRequest request(base);
    // Sent without get(), since Answer does not carry the network error that is compared below.
    QNetworkReply *reply = m_network.get(request);
    finish(reply);
    // A refused connection shows that the port was really closed. A stub that merely stopped
    // answering would end in a timeout instead.
    QCOMPARE(reply->error(), QNetworkReply::ConnectionRefusedError);
}

void TstMailStub::frontPageLeadsToTheLoginForm()
{
    const Answer front = get(u"/"_s);
    QCOMPARE(front.status, 302);
    QVERIFY2(front.location.contains(u"loginpage"), qPrintable(front.location));

    // The location goes in as the next path and query unchanged, so this works only while the
    // redirect is relative.
    const Answer login = get(front.location);
    QCOMPARE(login.status, 200);
    QCOMPARE(login.contentType, u"text/html; charset=utf-8"_s);
    // The parts are compared as text, so the order of the attributes and the spacing inside the
    // tags count as well as their values.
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
    // The password is not checked: the number alone decides whether the login is accepted.
    QTest::newRow("empty password") << "uin=123456789&pwd="_ba << true << u"123456789"_s;
    QTest::newRow("letters") << "uin=tom&pwd=secret"_ba << false << QString();
    QTest::newRow("digits and a letter") << "uin=1234x&pwd=secret"_ba << false << QString();
    // The bytes are U+FF11 and U+FF12 in UTF-8, the full-width 1 and 2. QChar::isDigit() counts
    // them as digits, so a check built on it would let this row through.
    QTest::newRow("full-width digits") << "uin=%EF%BC%91%EF%BC%92&pwd=a"_ba << false << QString();
    QTest::newRow("empty") << "uin=&pwd=secret"_ba << false << QString();
    // A form without a uin field has to be refused in the same way as one whose uin is empty.
    QTest::newRow("no fields") << QByteArray() << false << QString();
}

void TstMailStub::login()
{
    QFETCH(QByteArray, form);
    QFETCH(bool, accepted);
    QFETCH(QString, uin);

    const Answer answer = post(u"/cgi-bin/login?vt=passwd"_s, form);
    QCOMPARE(answer.status, 302);
    // Accepted and refused logins both answer 302, so the status says nothing and the location has
    // to be looked at.
    if (!accepted) {
        QVERIFY2(answer.location.contains(u"loginpage"), qPrintable(answer.location));
        // Earlier rows logged in on the same m_stub, so this also shows that their session is not
        // still around at this point.
        QCOMPARE(m_stub.sessionId(), QString());
        QVERIFY(get(answer.location).body.contains(u"请输入正确的QQ号码"));
        return;
    }
    // Anchored at both ends, so a further parameter would fail. A sid of nothing but ASCII letters
    // and digits is what lets the tests put it into addresses and forms without escaping.
    const QRegularExpression frame(u"^/cgi-bin/frame_html\\?sid=([A-Za-z0-9]+)&r=([0-9a-f]+)$"_s);
    const QRegularExpressionMatch match = frame.match(answer.location);
    QVERIFY2(match.hasMatch(), qPrintable(answer.location));
    QCOMPARE(match.captured(1), m_stub.sessionId());
    QCOMPARE(m_stub.loggedInUin(), uin);
}

// There is one session at a time: a new login replaces the old one, and the old sid is then
// treated like a wrong one and redirected.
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
    // The r here is not the one the login gave out. The page comes all the same, so only the sid
    // has to be right.
    const Answer page = get(u"/cgi-bin/frame_html?sid="_s + sid + u"&r=42"_s);
    QCOMPARE(page.status, 200);
    QCOMPARE(page.contentType, u"text/html; charset=utf-8"_s);
    // The quote after the sid is part of the text, so nothing may follow the sid in the frame's
    // address.
    QVERIFY(page.body.contains(
            u"<iframe id=\"leftFrame\" name=\"leftFrame\" src=\"/cgi-bin/folderlist?sid="_s + sid
            + u"\""_s));
    QVERIFY(page.body.contains(u"<iframe id=\"mainFrame\" name=\"mainFrame\""_s));
    // In the page's source the ampersand is written &amp;. The browser turns it back, and the
    // request then carries a plain "&loc=".
    QVERIFY(page.body.contains(u"/cgi-bin/logout?sid="_s + sid + u"&amp;loc=frame_html,,,5"_s));
}

void TstMailStub::navigationLeadsToTheAddressBook()
{
    const QString sid = logIn();
    const Answer nav = get(u"/cgi-bin/folderlist?sid="_s + sid);
    QCOMPARE(nav.status, 200);
    // The target has to equal the name of the second iframe in framePage(). With any other name
    // the browser would open the address book in a new window and not beside the navigation.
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
    // The number in brackets has to match the friends the group really holds, down to 0 for the
    // empty one. %1 stands for the sid, which is not known before the login.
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
    // A group without friends is still a page with a heading and a count of 0. Only an id that
    // does not exist gives 404.
    QTest::newRow("empty group") << u"&category=qq&groupid=1004"_s << 200
                                 << u"<span>(0)</span><span id=\"groupName\">黑名单</span>"_s;
    QTest::newRow("unknown group") << u"&category=qq&groupid=1099"_s << 404 << QString();
    QTest::newRow("not a number") << u"&category=qq&groupid=x"_s << 404 << QString();
    // The id exists under category qq, so the 404 here comes from the category alone.
    QTest::newRow("other category") << u"&category=mail&groupid=1001"_s << 404 << QString();
}

void TstMailStub::groupPage()
{
    QFETCH(QString, query);
    QFETCH(int, status);
    QFETCH(QString, heading);

    // The login happens while the address is put together, so the 404 rows are asked with a valid
    // session and cannot be mistaken for a refused sid, which would be a 302.
    const QString address = u"/cgi-bin/contact_list?sid="_s + logIn() + query;
    const Answer page = get(address);
    QCOMPARE(page.status, status);
    QCOMPARE(page.contentType, u"text/html; charset=utf-8"_s);
    if (status != 200)
        return;
    QVERIFY(address.contains(u"contact"));
    QVERIFY(address.contains(u"qq&groupid=100"));
    // The spans must follow each other without white space. A blank or a line break between them
    // would turn up in the text a browser copies from the page.
    QVERIFY2(page.body.contains(heading), qPrintable(heading));
    QVERIFY(page.body.contains(u"<input type=\"checkbox\" id=\"selectAll\">"_s));
}

void TstMailStub::pagesRefuseAWrongSid_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("rest");

    const QStringList paths { u"/cgi-bin/frame_html"_s, u"/cgi-bin/folderlist"_s,
                              u"/cgi-bin/today"_s, u"/cgi-bin/contact_list"_s };
    // Four paths with four kinds of wrong sid make 16 rows, and the group list below adds one
    // more.
    for (const QString &path : paths) {
        const QByteArray name = path.section(u'/', -1).toUtf8();
        QTest::addRow("%s no sid", name.constData()) << path << QString();
        QTest::addRow("%s empty sid", name.constData()) << path << u"?sid="_s;
        QTest::addRow("%s wrong sid", name.constData()) << path << u"?sid=nosuchsession"_s;
        // UPPER is only a mark. The rows are built before any login, so the real sid is not known
        // yet and the test function puts it in.
        QTest::addRow("%s sid in other case", name.constData()) << path << u"?sid=UPPER"_s;
    }
    QTest::newRow("group list wrong sid")
            << u"/cgi-bin/contact_list"_s << u"?sid=nosuchsession&category=qq&groupid=1001"_s;
}

void TstMailStub::pagesRefuseAWrongSid()
{
    QFETCH(QString, path);
    QFETCH(QString, rest);

    // Logged in first, so that a session exists and the refusal is due to the sid that was sent,
    // not to the lack of any session.
    const QString sid = logIn();
    QVERIFY(!sid.isEmpty());
    // The row "sid in other case" asks with the right sid in other letters.
    if (rest == u"?sid=UPPER")
        rest = u"?sid="_s + (sid.toUpper() == sid ? sid.toLower() : sid.toUpper());
    const Answer refused = get(path + rest);
    QCOMPARE(refused.status, 302);
    QVERIFY2(refused.location.contains(u"loginpage"), qPrintable(refused.location));
    QVERIFY(get(refused.location).body.contains(u"id=\"uin\""));
    // The right sid still works afterwards: a refused request does not end the session, and the
    // path itself is a valid one. The rest of the row's query is left out here.
    QCOMPARE(get(path + u"?sid="_s + sid).status, 200);
}

void TstMailStub::logoutEndsTheSession()
{
    const QString sid = logIn();
    const Answer out = get(u"/cgi-bin/logout?sid="_s + sid + u"&loc=frame_html,,,5"_s);
    QCOMPARE(out.status, 302);
    QVERIFY2(out.location.contains(u"loginpage"), qPrintable(out.location));
    QCOMPARE(m_stub.sessionId(), QString());
    // The same sid that was good before the logout now leads to the login form, so the session is
    // gone for the pages too and not just for sessionId().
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
    // The browser is sent to the login page as after a real logout, so only the stub's own state
    // tells the two cases apart.
    QCOMPARE(m_stub.sessionId(), sid);
    QCOMPARE(get(u"/cgi-bin/contact_list?sid="_s + sid).status, 200);
}

void TstMailStub::requestsAreRecorded()
{
    // Set up before the first request, because a spy does not see signals emitted earlier.
    QSignalSpy handled(&m_stub, &MailStub::requestHandled);
    // The form must be split at "&" before the values are decoded. "a+b%26c" then becomes "a b&c",
    // whereas decoding first would cut the password in two and add a fourth field.
    post(u"/cgi-bin/login?vt=passwd"_s, "uin=10086&pwd=a+b%26c&remember=on"_ba);
    const QString sid = m_stub.sessionId();
    get(u"/cgi-bin/contact_list?sid="_s + sid + u"&category=qq&groupid=1002"_s);
    get(u"/no/such/page?x=1"_s);

    const QList<StubRequest> requests = m_stub.requests();
    // Three calls leave three records because the redirect after the login is not followed. A
    // client that followed it would add a request for the frame page.
    QCOMPARE(requests.size(), 3);
    QCOMPARE(handled.size(), 3);

    QCOMPARE(requests[0].method, u"POST"_s);
    QCOMPARE(requests[0].path, u"/cgi-bin/login"_s);
    QCOMPARE(requests[0].query.queryItemValue(u"vt"_s), u"passwd"_s);
    // A list of pairs and not a map, so the comparison covers the order in which the fields were
    // sent.
    const QList<std::pair<QString, QString>> fields { { u"uin"_s, u"10086"_s },
                                                      { u"pwd"_s, u"a b&c"_s },
                                                      { u"remember"_s, u"on"_s } };
    QCOMPARE(requests[0].formFields, fields);

    QCOMPARE(requests[1].method, u"GET"_s);
    QCOMPARE(requests[1].path, u"/cgi-bin/contact_list"_s);
    QCOMPARE(requests[1].query.queryItemValue(u"sid"_s), sid);
    QCOMPARE(requests[1].query.queryItemValue(u"groupid"_s), u"1002"_s);
    QVERIFY(requests[1].formFields.isEmpty());

    // Recorded although there is no such page: requests are noted whatever the answer is.
    QCOMPARE(requests[2].path, u"/no/such/page"_s);
    // The third signal, and in it the first argument. value<StubRequest>() gives a default-made
    // request, with an empty path, if the signal carried another type.
    QCOMPARE(handled.at(2).at(0).value<StubRequest>().path, u"/no/such/page"_s);

    m_stub.clearRequests();
    QVERIFY(m_stub.requests().isEmpty());
}

// The name and address text of a friend's row, in each generation's way.
void TstMailStub::shownRowsPerGeneration_data()
{
    QTest::addColumn<Generation>("generation");
    QTest::addColumn<QList<ShownRow>>("rows");

    // These pages show the nickname and the number's own address. Remark, alias and the fifth
    // value of a friend leave no trace, and a missing name stays empty.
    QTest::newRow("original") << Generation::Original
                              << QList<ShownRow> { { u"张三"_s, u"10001@qq.com"_s },
                                                   { QString(), u"11223344@qq.com"_s },
                                                   { u"张小三"_s, u"31313131@qq.com"_s },
                                                   { u"李四"_s, u"41414141@qq.com"_s },
                                                   { u"Tom"_s, u"51515151@qq.com"_s },
                                                   { u"同名"_s, u"1234@qq.com"_s } };
    // Here a missing name becomes "(无姓名)", a remark follows the name in brackets, the alias takes
    // the place of the number's address, and a fifth value of 2 adds " (2)". A remark equal to the
    // nickname is not repeated: "同名" does not become "同名(同名)".
    QTest::newRow("2018") << Generation::Framed2018
                          << QList<ShownRow> { { u"张三"_s, u"10001@qq.com"_s },
                                               { u"(无姓名)"_s, u"11223344@qq.com"_s },
                                               { u"张小三(三哥)"_s, u"31313131@qq.com"_s },
                                               { u"李四"_s, u"41414141@qq.com (2)"_s },
                                               { u"Tom"_s, u"tom.lee@qq.com"_s },
                                               { u"同名"_s, u"1234@qq.com"_s } };
    // The alias is used as in 2018, but remark, placeholder and the number behind the address are
    // not.
    QTest::newRow("single page") << Generation::SinglePage
                                 << QList<ShownRow> { { u"张三"_s, u"10001@qq.com"_s },
                                                      { QString(), u"11223344@qq.com"_s },
                                                      { u"张小三"_s, u"31313131@qq.com"_s },
                                                      { u"李四"_s, u"41414141@qq.com"_s },
                                                      { u"Tom"_s, u"tom.lee@qq.com"_s },
                                                      { u"同名"_s, u"1234@qq.com"_s } };
}

void TstMailStub::shownRowsPerGeneration()
{
    QFETCH(Generation, generation);
    QFETCH(QList<ShownRow>, rows);

    // One friend for each way a row can differ, in the order of the expected rows: plain,
    // nameless, with a remark, with a fifth value, with an alias, and with a remark equal to the
    // nickname.
    const qqf::test::StubGroup group { 1009,
                                       u"组"_s,
                                       { { u"张三"_s, u"10001"_s },
                                         { QString(), u"11223344"_s },
                                         { u"张小三"_s, u"31313131"_s, u"三哥"_s },
                                         { u"李四"_s, u"41414141"_s, {}, {}, 2 },
                                         { u"Tom"_s, u"51515151"_s, {}, u"tom.lee@qq.com"_s },
                                         { u"同名"_s, u"1234"_s, u"同名"_s } } };
    const QList<ShownRow> shown = qqf::test::shownRows(group, generation);
    // Comes before the loop because the loop runs over the expected rows: a shorter result would
    // otherwise be read past its end.
    QCOMPARE(shown.size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QCOMPARE(shown[i].name, rows[i].name);
        QCOMPARE(shown[i].address, rows[i].address);
    }
}

// Which addresses each generation has and what they hold, for a logged-in
// browser (the new version's with its session cookie, at its host). In the
// address %1 stands for the sid; in the text, %1 for the sid and %2 for the port.
void TstMailStub::addressesOfEachGeneration_data()
{
    QTest::addColumn<Generation>("generation");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("contentType");
    QTest::addColumn<QString>("text"); // in the body, or in the location of a redirect

    const QString page = u"text/html; charset=utf-8"_s;
    const QString frame = u"/cgi-bin/frame_html?sid=%1&r=1"_s;
    const QString book = u"/cgi-bin/laddr_list?sid=%1&operate=view&t=contact&view=normal"
                         "&loc=frame_html,,,23"_s;
    // Ends in "groupid=" so that a row can put its number behind it: group + "1001".
    const QString group = u"/cgi-bin/laddr_list?sid=%1&operate=view&t=contact&view=qq&groupid="_s;

    QTest::newRow("original: frames")
            << Generation::Original << frame << 200 << page << u"<iframe id=\"leftFrame\""_s;
    QTest::newRow("original: no laddr_list")
            << Generation::Original << book << 404 << page << u"页面不存在"_s;
    // An empty text is contained in any string, so this row checks status and content type only.
    // An empty content type likewise means that it is not compared.
    QTest::newRow("original: no single page")
            << Generation::Original << u"/home/index?sid=%1"_s << 404 << page << QString();

    QTest::newRow("2018: front page") << Generation::Framed2018 << u"/"_s << 302 << QString()
                                      << u"/cgi-bin/loginpage?s=index"_s;
    QTest::newRow("2018: frame") << Generation::Framed2018 << frame << 200 << page
                                 << u"<iframe id=\"mainFrame\" name=\"mainFrame\" "
                                    "src=\"/cgi-bin/today?sid=%1\"></iframe>"_s;
    QTest::newRow("2018: account in the top bar")
            << Generation::Framed2018 << frame << 200 << page
            << u"<b id=\"useralias\">鹅小企</b>&lt;<span id=\"useraddr\">10000@qq.com</span>&gt;"_s;
    QTest::newRow("2018: logout link")
            << Generation::Framed2018 << frame << 200 << page
            << u"<a id=\"logout\" href=\"/cgi-bin/logout?sid=%1&amp;loc=frame_html,,,5\" "
               "target=\"_top\">退出</a>"_s;
    QTest::newRow("2018: address book in mainFrame")
            << Generation::Framed2018 << frame << 200 << page
            << u"<a id=\"contacts\" href=\"/cgi-bin/laddr_list?sid=%1&amp;operate=view&amp;"
               "t=contact&amp;view=normal&amp;loc=frame_html,,,23\" target=\"mainFrame\">通讯录</a>"_s;
    QTest::newRow("2018: address book opens on 全部")
            << Generation::Framed2018 << book << 200 << page
            << u"<a class=\"grp-item grp-cur\" id=\"groupAll\""_s;
    // The address book opens without a group chosen, so its list holds no rows. The line break
    // inside the element is part of the compared text.
    QTest::newRow("2018: address book, empty list")
            << Generation::Framed2018 << book << 200 << page << u"<ul id=\"friendList\">\n</ul>"_s;
    QTest::newRow("2018: address book links a group")
            << Generation::Framed2018 << book << 200 << page
            << u"id=\"group1003\" href=\"/cgi-bin/laddr_list?sid=%1&amp;operate=view&amp;"
               "t=contact&amp;view=qq&amp;groupid=1003\"><span>五千好友</span>(<span>5000</span>)</a>"_s;
    QTest::newRow("2018: group heading") << Generation::Framed2018 << group + u"1001"_s << 200
                                         << page << u"<h2 id=\"listTitle\">我的好友</h2>"_s;
    QTest::newRow("2018: open group marked") << Generation::Framed2018 << group + u"1002"_s << 200
                                             << page << u"grp-item grp-cur\" id=\"group1002\""_s;
    QTest::newRow("2018: a row without a name")
            << Generation::Framed2018 << group + u"1005"_s << 200 << page
            << u"<li class=\"row\"><input type=\"checkbox\" class=\"row-check\"><span "
               "class=\"name\">(无姓名)</span><span class=\"addr\">11223344@qq.com</span></li>"_s;
    // The name is "<i>猫&狗</i>" as plain text. Unescaped it would become an italic element, and the
    // browser would show and copy something else.
    QTest::newRow("2018: markup in a name is text")
            << Generation::Framed2018 << group + u"1005"_s << 200 << page
            << u"<span class=\"name\">&lt;i&gt;猫&amp;狗&lt;/i&gt;</span>"_s;
    QTest::newRow("2018: unknown group")
            << Generation::Framed2018 << group + u"1099"_s << 404 << page << u"该分组不存在"_s;
    // Group 1001 exists, yet without view=qq the number alone does not select it.
    QTest::newRow("2018: group without view=qq")
            << Generation::Framed2018
            << u"/cgi-bin/laddr_list?sid=%1&operate=view&t=contact&groupid=1001"_s << 404 << page
            << u"该分组不存在"_s;
    QTest::newRow("2018: wrong sid") << Generation::Framed2018
                                     << u"/cgi-bin/laddr_list?sid=nosuch&operate=view&t=contact"
                                        "&view=qq&groupid=1001"_s
                                     << 302 << QString() << u"/cgi-bin/loginpage?errtype=sid"_s;
    QTest::newRow("2018: no contact_list")
            << Generation::Framed2018 << u"/cgi-bin/contact_list?sid=%1"_s << 404 << page
            << QString();
    QTest::newRow("2018: no folderlist")
            << Generation::Framed2018 << u"/cgi-bin/folderlist?sid=%1"_s << 404 << page
            << QString();
    QTest::newRow("2018: logout") << Generation::Framed2018
                                  << u"/cgi-bin/logout?sid=%1&loc=frame_html,,,5"_s << 302
                                  << QString() << u"/cgi-bin/loginpage?s=logout"_s;

    // The session is already there, so the front page leads straight to the mail page and not to
    // the login form. The address is absolute and names the host, which is why it needs the port
    // in %2.
    QTest::newRow("single page: front page")
            << Generation::SinglePage << u"/"_s << 302 << QString()
            << u"http://wx.mail.qq.com:%2/home/index?sid=%1#/list/1/1"_s;
    QTest::newRow("single page: the page")
            << Generation::SinglePage << u"/home/index?sid=%1"_s << 200 << page
            << u"<script src=\"/res/xmail.js\" defer></script>"_s;
    // The form is served to a browser that is already logged in, too.
    QTest::newRow("single page: login form")
            << Generation::SinglePage << u"/login/login?s=index"_s << 200 << page
            << u"<form id=\"loginform\" method=\"post\" action=\"/login/login?vt=passwd\">"_s;
    QTest::newRow("single page: script")
            << Generation::SinglePage << u"/res/xmail.js"_s << 200
            << u"application/javascript; charset=utf-8"_s << u"'use strict';"_s;
    QTest::newRow("single page: style")
            << Generation::SinglePage << u"/res/xmail.css"_s << 200 << u"text/css; charset=utf-8"_s
            << u".contacts-list-scroll {"_s;
    QTest::newRow("single page: no login page of old")
            << Generation::SinglePage << u"/cgi-bin/loginpage"_s << 404 << page << QString();
    QTest::newRow("single page: no frames")
            << Generation::SinglePage << frame << 404 << page << QString();
    // GET on a known data address gives 405, unlike the 404 of an address that does not exist in
    // this generation.
    QTest::newRow("single page: data only by POST")
            << Generation::SinglePage << u"/home/home?sid=%1"_s << 405 << QString() << QString();
}

void TstMailStub::addressesOfEachGeneration()
{
    QFETCH(Generation, generation);
    QFETCH(QString, address);
    QFETCH(int, status);
    QFETCH(QString, contentType);
    QFETCH(QString, text);

    // Has to come before the login, since the generation decides at which address a login is taken
    // and what it sends back.
    m_stub.setGeneration(generation);
    QString sid;
    Headers headers;
    if (generation == Generation::SinglePage) {
        QByteArray cookie;
        std::tie(sid, cookie) = logInToSinglePage();
        headers = singlePageHeaders(cookie);
    } else {
        sid = logIn();
    }
    QVERIFY(!sid.isEmpty());
    // replace() and not arg(), because some rows have no %1 and arg() prints a warning when it
    // finds no place to fill.
    const Answer answer = get(address.replace(u"%1"_s, sid), headers);
    QCOMPARE(answer.status, status);
    if (!contentType.isEmpty())
        QCOMPARE(answer.contentType, contentType);
    const QString expected =
            text.replace(u"%1"_s, sid)
                    .replace(u"%2"_s, QString::number(QUrl(m_stub.baseUrl()).port()));
    // The text of a 302 row is looked for in the location, that of all other rows in the body.
    const QString &where = status == 302 ? answer.location : answer.body;
    QVERIFY2(where.contains(expected), qPrintable(expected));
}

void TstMailStub::singlePageLogin_data()
{
    QTest::addColumn<QByteArray>("form");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("QQ number") << "uin=10086&pwd=secret"_ba << true;
    QTest::newRow("letters") << "uin=tom&pwd=secret"_ba << false;
    QTest::newRow("empty") << "uin=&pwd=secret"_ba << false;
}

void TstMailStub::singlePageLogin()
{
    QFETCH(QByteArray, form);
    QFETCH(bool, accepted);

    m_stub.setGeneration(Generation::SinglePage);
    const Answer answer = post(u"/login/login?vt=passwd"_s, form, singlePageHeaders({}));
    QCOMPARE(answer.status, 302);
    if (!accepted) {
        QCOMPARE(answer.location, u"/login/login?errtype=uin"_s);
        // A refused login must not hand out a cookie, or the browser would hold a key to a session
        // that does not exist.
        QCOMPARE(answer.setCookie, QString());
        QCOMPARE(m_stub.sessionId(), QString());
        QVERIFY(get(answer.location, singlePageHeaders({})).body.contains(u"请输入正确的QQ号码"));
        return;
    }
    const QString port = QString::number(QUrl(m_stub.baseUrl()).port());
    // Compared whole, host and fragment included: after the login the browser is sent to
    // wx.mail.qq.com by name, whatever address it used before.
    QCOMPARE(answer.location,
             u"http://wx.mail.qq.com:"_s + port + u"/home/index?sid="_s + m_stub.sessionId()
                     + u"#/list/1/1"_s);
    QCOMPARE(m_stub.loggedInUin(), u"10086"_s);
    // Domain=mail.qq.com makes a browser send the cookie to wx.mail.qq.com as well, and HttpOnly
    // keeps page scripts from reading it. The pattern ends after HttpOnly, so an added Secure or
    // expiry would fail here.
    const QRegularExpression cookie(
            u"^xm_skey=[0-9a-f]{32}; Domain=mail\\.qq\\.com; Path=/; HttpOnly$"_s);
    QVERIFY2(cookie.match(answer.setCookie).hasMatch(), qPrintable(answer.setCookie));
}

// The JSON the new version's script draws from, by who asks: the data needs
// the session's cookie and sid together.
void TstMailStub::singlePageData_data()
{
    QTest::addColumn<Cookie>("cookie");
    QTest::addColumn<Sid>("sid");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("fields");
    QTest::addColumn<int>("ret");
    QTest::addColumn<QString>("text");

    QTest::newRow("account") << Cookie::Valid << Sid::Right << u"/home/home"_s << QByteArray() << 0
                             << u"\"account\":{\"email\":\"10000@qq.com\",\"nick\":\"鹅小企\""_s;
    QTest::newRow("inbox count") << Cookie::Valid << Sid::Right << u"/home/home"_s << QByteArray()
                                 << 0 << u"{\"id\":1,\"name\":\"收件箱\",\"total\":1}"_s;
    QTest::newRow("no cookie") << Cookie::None << Sid::Right << u"/home/home"_s << QByteArray()
                               << -3 << u"\"body\":{}"_s;
    QTest::newRow("cookie of an earlier login")
            << Cookie::Stale << Sid::Right << u"/home/home"_s << QByteArray() << -3 << QString();
    QTest::newRow("wrong sid") << Cookie::Valid << Sid::Wrong << u"/home/home"_s << QByteArray()
                               << -3 << QString();
    QTest::newRow("inbox") << Cookie::Valid << Sid::Right << u"/list/maillist"_s
                           << "dir=1&page=1"_ba << 0
                           << u"\"from\":{\"email\":\"10000@qq.com\",\"nick\":\"QQ邮箱团队\"}"_s;
    QTest::newRow("empty folder") << Cookie::Valid << Sid::Right << u"/list/maillist"_s
                                  << "dir=3&page=1"_ba << 0 << u"\"list\":[]"_s;
    QTest::newRow("groups") << Cookie::Valid << Sid::Right << u"/contact/grouplist"_s
                            << QByteArray() << 0
                            << u"{\"count\":9,\"id\":1005,\"name\":\"各样好友\"}"_s;
    QTest::newRow("friend with an alias")
            << Cookie::Valid << Sid::Right << u"/contact/friendlist"_s << "groupid=1005"_ba << 0
            << u"{\"email\":\"tom.lee@qq.com\",\"nick\":\"Tom\",\"phone\":\"\",\"remark\":\"\"}"_s;
    QTest::newRow("friend without a name")
            << Cookie::Valid << Sid::Right << u"/contact/friendlist"_s << "groupid=1005"_ba << 0
            << u"{\"email\":\"11223344@qq.com\",\"nick\":\"\",\"phone\":\"\",\"remark\":\"\"}"_s;
    QTest::newRow("a friend whose card never shows")
            << Cookie::Valid << Sid::Right << u"/contact/friendlist"_s << "groupid=1005"_ba << 0
            << u"\"nick\":\"阿强99\",\"nocard\":true,\"phone\""_s;
    QTest::newRow("spaces kept") << Cookie::Valid << Sid::Right << u"/contact/friendlist"_s
                                 << "groupid=1005"_ba << 0 << u"\"nick\":\"老  王\""_s;
    QTest::newRow("remark and phone")
            << Cookie::Valid << Sid::Right << u"/contact/friendlist"_s << "groupid=1005"_ba << 0
            << u"\"nick\":\"张小三\",\"phone\":\"\",\"remark\":\"三哥\"}"_s;
    QTest::newRow("5,000 friends") << Cookie::Valid << Sid::Right << u"/contact/friendlist"_s
                                   << "groupid=1003"_ba << 0 << u"\"total\":5000"_s;
    QTest::newRow("unknown group") << Cookie::Valid << Sid::Right << u"/contact/friendlist"_s
                                   << "groupid=1099"_ba << 2 << QString();
    QTest::newRow("friends without the cookie")
            << Cookie::None << Sid::Right << u"/contact/friendlist"_s << "groupid=1005"_ba << -3
            << QString();
}

void TstMailStub::singlePageData()
{
    QFETCH(Cookie, cookie);
    QFETCH(Sid, sid);
    QFETCH(QString, path);
    QFETCH(QByteArray, fields);
    QFETCH(int, ret);
    QFETCH(QString, text);

    m_stub.setGeneration(Generation::SinglePage);
    // The first login exists for its cookie, and the second one makes that cookie stale. Both run
    // for every row, also where the old cookie is not used. In the other order the valid cookie
    // would be the one that is refused.
    const QByteArray earlierCookie = logInToSinglePage().second;
    const auto [session, sessionCookie] = logInToSinglePage();
    QVERIFY(!sessionCookie.isEmpty());
    QVERIFY(earlierCookie != sessionCookie);
    const QByteArray sent = cookie == Cookie::Valid ? sessionCookie
            : cookie == Cookie::Stale               ? earlierCookie
                                                    : QByteArray();
    // The sid travels in the form and not in the address. For a group list the body becomes
    // "sid=<sid>&r=0.5&groupid=1005".
    QByteArray form = "sid=" + (sid == Sid::Right ? session.toUtf8() : "nosuch"_ba) + "&r=0.5";
    if (!fields.isEmpty())
        form += '&' + fields;

    const Answer answer = post(path, form, singlePageHeaders(sent));
    // Refusals come with status 200 too. What went wrong is told by ret, so a client that looks at
    // the HTTP status alone would miss it.
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.contentType, u"application/json; charset=utf-8"_s);
    const QJsonObject json = QJsonDocument::fromJson(answer.body.toUtf8()).object();
    // The default lies outside the expected codes. A body that is not JSON or has no ret would
    // otherwise read as 0 and pass for a success.
    QCOMPARE(json.value(u"head"_s).toObject().value(u"ret"_s).toInt(-999), ret);
    // Holds for the error answers as well: body is then an empty object and not left out.
    QVERIFY(json.value(u"body"_s).isObject());
    QVERIFY2(answer.body.contains(text), qPrintable(text));
}

// A group's list that is never answered, on both later generations, while
// everything else is; the connection closes when the stand-in stops.
void TstMailStub::heldGroupListIsNeverAnswered_data()
{
    QTest::addColumn<Generation>("generation");
    QTest::newRow("2018") << Generation::Framed2018;
    QTest::newRow("single page") << Generation::SinglePage;
}

// A request for a held group is taken and recorded but gets no answer. The test follows one such
// reply through three stages: while the hold is on, after it is lifted, and after the stub has
// stopped.
void TstMailStub::heldGroupListIsNeverAnswered()
{
    QFETCH(Generation, generation);

    m_stub.setGeneration(generation);
    QString sid;
    Headers headers;
    if (generation == Generation::SinglePage) {
        QByteArray cookie;
        std::tie(sid, cookie) = logInToSinglePage();
        headers = singlePageHeaders(cookie);
    } else {
        sid = logIn();
    }
    // Gives back the reply without waiting, unlike get() and post(). With those the held request
    // would block the test for 10 seconds and then be given up.
    const auto ask = [&](int groupId) {
        if (generation == Generation::SinglePage) {
            QNetworkRequest r = request(u"/contact/friendlist"_s, headers);
            r.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded"_ba);
            return m_network.post(
                    r, "sid=" + sid.toUtf8() + "&r=1&groupid=" + QByteArray::number(groupId));
        }
        return m_network.get(request(
                u"/cgi-bin/laddr_list?sid=%1&operate=view&t=contact&view=qq&groupid=%2"_s.arg(
                        sid, QString::number(groupId)),
                headers));
    };

    m_stub.holdGroupList(1002);
    // Drops the login from the record, so that the count below is that of the held request alone.
    m_stub.clearRequests();
    QNetworkReply *held = ask(1002);
    // Nothing is sent before an event loop runs. This check runs one while it waits, and so makes
    // sure that the request has reached the stub before the next ones go out.
    QTRY_COMPARE(m_stub.heldRequestCount(), 1);
    QCOMPARE(m_stub.requests().size(), 1);
    // Other groups are answered meanwhile.
    QCOMPARE(finish(ask(1001)).status, 200);
    // Gives a late answer time to arrive. Right after the other group's answer, an unfinished
    // reply would prove little.
    QTest::qWait(300);
    QVERIFY(!held->isFinished());

    // Later requests are answered again; the held one stays held.
    m_stub.stopHoldingGroupLists();
    QCOMPARE(finish(ask(1002)).status, 200);
    QVERIFY(!held->isFinished());
    // Lifting the hold does not let go of requests already taken, so the count stays at 1 until
    // the stub stops.
    QCOMPARE(m_stub.heldRequestCount(), 1);

    m_stub.stop();
    QTRY_VERIFY(held->isFinished());
    // Closing the connection without an answer shows up as a network error, and the missing status
    // below rules out that an error page was sent in its place.
    QVERIFY(held->error() != QNetworkReply::NoError);
    QCOMPARE(held->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 0);
    // This reply never went through finish(), so it has to be released here.
    held->deleteLater();
    QCOMPARE(m_stub.heldRequestCount(), 0);
}

// The growing and paged lists: the batch that begins where the page asks,
// sized by the schedule, the page of 20, the count the pages state (more than
// is delivered for the short group); answered only after the first delay.
void TstMailStub::listInBatchesAndPages_data()
{
    QTest::addColumn<ContactsLayout>("layout");
    QTest::addColumn<QByteArray>("fields");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("firstNick");
    QTest::addColumn<int>("total");
    QTest::addColumn<bool>("more");
    QTest::addColumn<int>("delayMs"); // at least; 0: the whole list at once

    const auto hover = ContactsLayout::GrowingHover;
    QTest::newRow("first batch") << hover << "groupid=1001&start=0"_ba << 20 << u"好友1号"_s << 137
                                 << true << 300;
    QTest::newRow("second batch, sized by the schedule")
            << ContactsLayout::GrowingBeside << "groupid=1001&start=20"_ba << 16 << u"网友21"_s
            << 137 << true << 300;
    QTest::newRow("from inside a batch: its rest")
            << hover << "groupid=1001&start=25"_ba << 11 << u"好友26号"_s << 137 << true << 300;
    QTest::newRow("last batch") << hover << "groupid=1001&start=130"_ba << 7 << u"好友131号"_s
                                << 137 << false << 300;
    QTest::newRow("short group: its end before the count")
            << hover << "groupid=1006&start=36"_ba << 4 << u"好友37号"_s << 60 << false << 300;
    QTest::newRow("past the end") << hover << "groupid=1002&start=2"_ba << 0 << QString() << 2
                                  << false << 300;
    QTest::newRow("last page") << ContactsLayout::Paged << "groupid=1001&page=3"_ba << 13
                               << u"好友41号"_s << 53 << false << 300;
    QTest::newRow("page the short group never fills")
            << ContactsLayout::Paged << "groupid=1006&page=3"_ba << 0 << QString() << 60 << false
            << 300;
    QTest::newRow("rows in view: everything, start or not")
            << ContactsLayout::RowsInView << "groupid=1001&start=3"_ba << 6 << u"张三"_s << 6
            << false << 0;
}

void TstMailStub::listInBatchesAndPages()
{
    QFETCH(ContactsLayout, layout);
    QFETCH(QByteArray, fields);
    QFETCH(int, rows);
    QFETCH(QString, firstNick);
    QFETCH(int, total);
    QFETCH(bool, more);
    QFETCH(int, delayMs);

    m_stub.setGeneration(Generation::SinglePage);
    m_stub.setContactsLayout(layout);
    const auto [sid, cookie] = logInToSinglePage();
    const QByteArray form = "sid=" + sid.toUtf8() + "&r=0.5&";

    // The panel states each group's count; the page is told how to draw.
    const QString home = post(u"/home/home"_s, form, singlePageHeaders(cookie)).body;
    const QString groups = post(u"/contact/grouplist"_s, form, singlePageHeaders(cookie)).body;
    if (layout == ContactsLayout::RowsInView) {
        QVERIFY(home.contains(u"\"layout\":\"rows\""_s));
    } else {
        QVERIFY(home.contains(u"\"cardDelay\":150"_s));
        QVERIFY(groups.contains(u"{\"count\":60,\"id\":1006,\"name\":\"老同学\"}"_s));
    }

    QElapsedTimer clock;
    clock.start();
    const Answer answer = post(u"/contact/friendlist"_s, form + fields, singlePageHeaders(cookie));
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(answer.status, 200);
    const QJsonObject body =
            QJsonDocument::fromJson(answer.body.toUtf8()).object().value(u"body"_s).toObject();
    const QJsonArray list = body.value(u"list"_s).toArray();
    QCOMPARE(list.size(), rows);
    QCOMPARE(list.isEmpty() ? QString() : list.first()[u"nick"_s].toString(), firstNick);
    QCOMPARE(body.value(u"total"_s).toInt(), total);
    QCOMPARE(body.value(u"more"_s).toBool(), more);
    QVERIFY2(elapsed >= delayMs - 10, qPrintable(QString::number(elapsed)));
    if (layout == ContactsLayout::Paged)
        QCOMPARE(body.value(u"pagesize"_s).toInt(), 20);
}

// A browser that leaves before its batch came: the answer is dropped, and the
// stand-in serves on.
void TstMailStub::delayedAnswerToAGoneBrowserIsDropped()
{
    m_stub.setGeneration(Generation::SinglePage);
    m_stub.setContactsLayout(ContactsLayout::GrowingBeside);
    m_stub.setListBatches({}, { 400, 0 });
    const auto [sid, cookie] = logInToSinglePage();
    QNetworkRequest r = request(u"/contact/friendlist"_s, singlePageHeaders(cookie));
    r.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded"_ba);
    const QByteArray form = "sid=" + sid.toUtf8() + "&r=1&groupid=1001&start=0";
    QNetworkReply *gone = m_network.post(r, form);
    QTRY_COMPARE(m_stub.requests().size(), 2);
    gone->abort();
    gone->deleteLater();
    QTest::qWait(600);
    const Answer next = finish(m_network.post(r, form));
    QCOMPARE(next.status, 200);
    QVERIFY(next.body.contains(u"\"nick\":\"好友1号\""_s));
    QCOMPARE(m_stub.listAnswerCount(), 2);
}

// Runs on a QCoreApplication: the sockets need an event loop but no display, so the test also
// works on a machine without one.
QTEST_GUILESS_MAIN(TstMailStub)

#include "tst_mailstub.moc"
