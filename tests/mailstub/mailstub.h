#pragma once

#include "tests/mailstub/friendgroups.h"
#include "tests/mailstub/stubpages.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <memory>
#include <utility>

QT_BEGIN_NAMESPACE
class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponse;
QT_END_NAMESPACE

namespace qqf::test {

// One request as the stand-in received it.
struct StubRequest
{
    QString method; // "GET", "POST", ...
    QString path;   // decoded path, e.g. "/cgi-bin/contact_list"
    QUrlQuery query;
    QList<std::pair<QString, QString>> formFields; // decoded fields of a form POST
};

// A stand-in for the QQ Mail web front end, served over HTTP on 127.0.0.1 for
// end-to-end tests. It has one session at a time: a login replaces it with a
// fresh random sid, a logout ends it. Pages that need a session refuse a wrong
// or missing sid with a redirect to the login page.
//
//   /                                 302 to /cgi-bin/loginpage
//   /cgi-bin/loginpage                the login form
//   POST /cgi-bin/login               302 to /cgi-bin/frame_html?sid=S&r=R, or
//                                     back to the login page if uin is not digits
//   /cgi-bin/frame_html?sid=S&r=R     top page with iframes leftFrame, mainFrame
//   /cgi-bin/folderlist?sid=S         navigation ("通讯录", "全部邮件")
//   /cgi-bin/today?sid=S              first page of mainFrame
//   /cgi-bin/contact_list?sid=S       address book, links to the groups
//   /cgi-bin/contact_list?sid=S&category=qq&groupid=ID   a group's list
//   ...&groupid=ID&view=table          the same list drawn as a table
//   /cgi-bin/logout?sid=S&loc=...     ends the session, 302 to the login page
//   /cgi-bin/readmail?sid=S           a mail with links out and an attachment
//   /cgi-bin/attachment?sid=S&name=N  the attachment N, to be saved
//   /ad                               an advertisement that writes into an
//                                     empty window of its own
//
// Runs in the thread that starts it; that thread's event loop must turn.
class MailStub : public QObject
{
    Q_OBJECT
public:
    explicit MailStub(QObject *parent = nullptr);
    ~MailStub() override;

    // Listens on 127.0.0.1, on a port the system picks. False if it can't.
    bool start();
    void stop();
    bool isListening() const;
    // "http://127.0.0.1:<port>", no trailing slash; empty when not listening.
    QString baseUrl() const;
    // baseUrl() followed by a path and query such as groupListAddress() gives.
    QUrl url(const QString &pathAndQuery) const;

    // The sid of the current session; empty when nobody is logged in.
    QString sessionId() const { return m_sid; }
    // The QQ number of the last successful login.
    QString loggedInUin() const { return m_uin; }

    QList<StubGroup> groups() const { return m_groups; }
    // Replaces what is served from now on. Ids should start with "100".
    void setGroups(QList<StubGroup> groups) { m_groups = std::move(groups); }
    // The group with that id; a default StubGroup (id 0) when there is none.
    StubGroup group(int groupId) const;
    // What select-all and copy give for that group's list page (see stubpages.h).
    QString expectedCopiedText(int groupId, ListCheckbox checkbox = ListCheckbox::Unticked) const;

    // Every request since start() or clearRequests(), oldest first.
    QList<StubRequest> requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

Q_SIGNALS:
    // After the response to the request was made.
    void requestHandled(const qqf::test::StubRequest &request);

private:
    void addRoutes();
    void record(const QHttpServerRequest &request);
    bool hasSession(const QHttpServerRequest &request) const;

    QHttpServerResponse frontPage(const QHttpServerRequest &request);
    QHttpServerResponse loginPage(const QHttpServerRequest &request);
    QHttpServerResponse login(const QHttpServerRequest &request);
    QHttpServerResponse framePage(const QHttpServerRequest &request);
    QHttpServerResponse navigationPage(const QHttpServerRequest &request);
    QHttpServerResponse welcomePage(const QHttpServerRequest &request);
    QHttpServerResponse contactList(const QHttpServerRequest &request);
    QHttpServerResponse logout(const QHttpServerRequest &request);
    QHttpServerResponse readMail(const QHttpServerRequest &request);
    QHttpServerResponse attachment(const QHttpServerRequest &request);

    std::unique_ptr<QHttpServer> m_server;
    quint16 m_port = 0;
    QString m_sid;
    QString m_uin;
    QList<StubGroup> m_groups;
    QList<StubRequest> m_requests;
};

} // namespace qqf::test
