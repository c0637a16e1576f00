#pragma once

#include "tests/mailstub/friendgroups.h"
#include "tests/mailstub/generation.h"
#include "tests/mailstub/stubpages.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

QT_BEGIN_NAMESPACE
class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponder;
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
    QString host {}; // the host it was sent to, without the port: "127.0.0.1", "wx.mail.qq.com"
};

// A stand-in for the QQ Mail web front end, served over HTTP on 127.0.0.1 for
// end-to-end tests, as one of the service's generations at a time (see
// generation.h). It has one session at a time: a login replaces it with a
// fresh random sid, a logout ends it. Pages that need a session refuse a wrong
// or missing sid with a redirect to the login page. An address that the
// generation does not have answers 404.
//
// Original (the default):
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
// Framed2018 (framed2018pages.h): the same as Original for /, the login, the
// logout, today, readmail and attachment; and
//   /cgi-bin/frame_html?sid=S&r=R     top bar (account, <uin>@qq.com, logout
//                                     link), navigation, iframe mainFrame
//   /cgi-bin/laddr_list?sid=S&operate=view&t=contact&view=normal&loc=frame_html,,,23
//                                     the address book: group panel, "全部" open
//   /cgi-bin/laddr_list?sid=S&operate=view&t=contact&view=qq&groupid=ID
//                                     a group's list beside the group panel
// (no folderlist, no contact_list).
//
// SinglePage (singlepagepages.h), at the hosts mail.qq.com and wx.mail.qq.com
// (a test maps both to 127.0.0.1 and uses singlePageHomeUrl()). The session is
// the sid in addresses and form fields together with the cookie xm_skey, which
// the login sets for Domain=mail.qq.com, HttpOnly; a browser without the
// cookie (deleted, say) is logged out.
//   /                                 302 to http://wx.mail.qq.com:<port>/home/index?sid=S#/list/1/1
//                                     with the session's cookie, else to
//                                     http://wx.mail.qq.com:<port>/login/login?s=index
//   /login/login                      the login form (same ids as Original's)
//   POST /login/login                 sets the cookie, 302 to .../home/index?sid=S#/list/1/1;
//                                     back to the login page if uin is not digits
//   /home/index?sid=S                 the page the script draws, no frames;
//                                     without the session 302 to the login page
//   /res/xmail.js, /res/xmail.css     its script and style
//   POST /home/home, /list/maillist, /contact/grouplist, /contact/friendlist
//                                     the JSON the script draws from; "ret" is
//                                     not 0 without the session; a growing or
//                                     paged list (setContactsLayout()) asks for
//                                     a batch ("start") or a page ("page") and
//                                     gets it after a delay
//   (every /cgi-bin/ address answers 404)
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
    // Stops listening; requests held unanswered get their connections closed.
    void stop();
    bool isListening() const;
    // "http://127.0.0.1:<port>", no trailing slash; empty when not listening.
    QString baseUrl() const;
    // baseUrl() followed by a path and query such as groupListAddress() gives.
    QUrl url(const QString &pathAndQuery) const;
    // The new version's front page, "http://mail.qq.com:<port>", and the host
    // its pages live on, "http://wx.mail.qq.com:<port>"; empty when not
    // listening. The browser must map both host names to 127.0.0.1.
    QString singlePageHomeUrl() const;
    QString singlePageBaseUrl() const;

    Generation generation() const { return m_generation; }
    // Serves that generation from the next request on, with its default
    // groups (defaultFriendGroups()); setGroups() after it to serve others.
    void setGeneration(Generation generation);

    // The sid of the current session; empty when nobody is logged in.
    QString sessionId() const { return m_sid; }
    // The QQ number of the last successful login.
    QString loggedInUin() const { return m_uin; }

    QList<StubGroup> groups() const { return m_groups; }
    // Replaces what is served from now on. Ids should start with "100".
    void setGroups(QList<StubGroup> groups) { m_groups = std::move(groups); }
    // The group with that id; a default StubGroup (id 0) when there is none.
    StubGroup group(int groupId) const;
    // What select-all and copy give for that group's list page: Original's
    // format (stubpages.h) or Framed2018's (framed2018pages.h); nothing for
    // SinglePage, whose list does not hold all its rows.
    QString expectedCopiedText(int groupId, ListCheckbox checkbox = ListCheckbox::Unticked) const;

    ContactsLayout contactsLayout() const { return m_layout; }
    // How the new version draws a group's list (generation.h); serves
    // laterListGroups() for the growing and paged layouts, the default groups
    // for RowsInView. Keeps the generation.
    void setContactsLayout(ContactsLayout layout);
    // For the growing and paged layouts: the sizes of the batches a growing
    // list gets, one after the other, and the delays in milliseconds before
    // each answer of a batch or page; each list taken in turn and repeated.
    // The defaults: batches of 20, 16, 18, 20, 17, 19, 16; delays of 300,
    // 1200, 2000, 600, 1500, 800 ms.
    void setListBatches(QList<int> sizes, QList<int> delaysMs);
    // How long the pointer rests on a row before its address card shows
    // (GrowingHover); 150 ms unless set.
    void setHoverCardDelayMs(int ms) { m_hoverCardDelayMs = ms; }
    // How many batches or pages of lists were answered since start().
    int listAnswerCount() const { return m_listAnswers; }

    // From now on the list of that group (Framed2018's list page, SinglePage's
    // /contact/friendlist) is never answered; the request stays open until
    // stop(). For a page that must wait for ever.
    void holdGroupList(int groupId) { m_heldGroups.insert(groupId); }
    // Answers the lists as usual again; requests already held stay so.
    void stopHoldingGroupLists() { m_heldGroups.clear(); }
    // How many requests are held open now.
    int heldRequestCount() const { return int(m_held.size()); }

    // Every request since start() or clearRequests(), oldest first. A held
    // request is recorded when it arrives.
    QList<StubRequest> requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

Q_SIGNALS:
    // After the response to the request was made (a held request: when it
    // was put aside).
    void requestHandled(const qqf::test::StubRequest &request);

private:
    void addRoutes();
    void addFramed2018Routes();
    void addSinglePageRoutes();
    void record(const QHttpServerRequest &request);
    void answer(QHttpServerResponse &&response, const QHttpServerRequest &request,
                QHttpServerResponder &&responder);
    void hold(const QHttpServerRequest &request, QHttpServerResponder &&responder);
    bool isFramed() const { return m_generation != Generation::SinglePage; }
    bool hasSession(const QHttpServerRequest &request) const;
    void newSession(const QString &uin);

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

    // Framed2018
    void addressBook2018(const QHttpServerRequest &request, QHttpServerResponder &&responder);

    // SinglePage
    bool hasCookieSession(const QHttpServerRequest &request) const;
    QHttpServerResponse singlePageFrontPage(const QHttpServerRequest &request);
    QHttpServerResponse singlePageLogin(const QHttpServerRequest &request);
    QHttpServerResponse singlePageHome(const QHttpServerRequest &request);
    // The checks every JSON address makes; an answer when they fail.
    std::optional<QHttpServerResponse> refuseData(const QHttpServerRequest &request) const;
    void friendList(const QHttpServerRequest &request, QHttpServerResponder &&responder);
    // Answers after `delayMs`, unless the browser has gone by then or the
    // stand-in stopped.
    void answerLater(QHttpServerResponse &&response, const QHttpServerRequest &request,
                     QHttpServerResponder &&responder, int delayMs);

    std::unique_ptr<QHttpServer> m_server;
    quint16 m_port = 0;
    Generation m_generation = Generation::Original;
    QString m_sid;
    QString m_uin;
    QString m_cookie; // the session cookie's value; the new version's only
    QList<StubGroup> m_groups;
    QList<StubRequest> m_requests;
    QSet<int> m_heldGroups;
    std::vector<std::unique_ptr<QHttpServerResponder>> m_held;
    ContactsLayout m_layout = ContactsLayout::RowsInView;
    QList<int> m_batchSizes { 20, 16, 18, 20, 17, 19, 16 };
    QList<int> m_listDelaysMs { 300, 1200, 2000, 600, 1500, 800 };
    int m_hoverCardDelayMs = 150;
    int m_listAnswers = 0;
    // Answers waiting for their delay; a new start() drops them.
    quint64 m_serving = 0;
};

} // namespace qqf::test
