// The address book of the framed service as it stood around 2018.
#include "mailstub.h"

#include "tests/mailstub/framed2018pages.h"
#include "tests/mailstub/stubhttp.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QStringBuilder>

using namespace Qt::StringLiterals;

namespace qqf::test {

using namespace http;

// Registered whatever generation is set, since the generation is checked on each request;
// setGeneration() therefore works without a restart.
void MailStub::addFramed2018Routes()
{
    // The handler takes the responder itself, because a held list must be able to return without
    // writing a response.
    m_server->route(framed2018::AddressBookPath.toString(),
                    [this](const QHttpServerRequest &r, QHttpServerResponder &&responder) {
                        addressBook2018(r, std::move(responder));
                    });
}

void MailStub::addressBook2018(const QHttpServerRequest &request, QHttpServerResponder &&responder)
{
    if (m_generation != Generation::Framed2018)
        return answer(notFound(), request, std::move(responder));
    if (!hasSession(request)) {
        return answer(redirect(LoginPagePath.toString() % u"?errtype=sid"_s), request,
                      std::move(responder));
    }
    const QUrlQuery query = request.query();
    const QString view = query.queryItemValue(u"view"_s);
    // Both values are needed for the group lists below too; a wrong one gives the 404 page even
    // with a valid groupid.
    const bool known = query.queryItemValue(u"operate"_s) == u"view"
            && query.queryItemValue(u"t"_s) == u"contact";
    if (known && view == u"normal")
        return answer(html(framed2018::pages::addressBookPage(m_sid, m_groups, nullptr)), request,
                      std::move(responder));
    bool ok = false;
    const int id = query.queryItemValue(u"groupid"_s).toInt(&ok);
    // A missing or non-numeric groupid leaves ok false and yields the default group, whose id 0
    // the next check treats as not found.
    const StubGroup found = ok ? group(id) : StubGroup();
    if (!known || view != u"qq" || found.id == 0) {
        return answer(html(pages::messagePage(u"通讯录"_s, u"该分组不存在"_s), Status::NotFound),
                      request, std::move(responder));
    }
    // Reached only with a valid session and an existing group, so holding an id does not hold back
    // the redirect to the login page.
    if (m_heldGroups.contains(found.id))
        return hold(request, std::move(responder));
    answer(html(framed2018::pages::addressBookPage(m_sid, m_groups, &found)), request,
           std::move(responder));
}

} // namespace qqf::test
