/*
 * Decides whether a URL belongs to the mail service by its scheme and host; both sides of each
 * comparison go through normalHost(), so spelling variants match.
 */
#include "mailservicescope.h"

using namespace Qt::StringLiterals;

namespace qqf {
namespace {

// Host names compare without case and without a closing dot ("qq.com.").
QString normalHost(QString host)
{
    host = host.toLower();
    while (host.endsWith(u'.'))
        host.chop(1);
    return host;
}

} // namespace

MailServiceScope::MailServiceScope(const QString &mailHomeUrl, const QStringList &domains)
    : m_homeHost(normalHost(QUrl(mailHomeUrl).host()))
{
    for (const QString &domain : domains) {
        const QString host = normalHost(domain.trimmed());
        if (!host.isEmpty())
            m_domains.append(host);
    }
}

bool MailServiceScope::contains(const QUrl &url) const
{
    if (url.scheme() != u"http"_s && url.scheme() != u"https"_s)
        return false;
    const QString host = normalHost(url.host());
    // Must precede the next test: a front page without a host leaves m_homeHost empty, and an
    // empty host would match it.
    if (host.isEmpty())
        return false;
    if (host == m_homeHost)
        return true;
    for (const QString &domain : m_domains) {
        // The added dot keeps matches to whole labels: for "qq.com", "mail.qq.com" passes and
        // "notqq.com" does not.
        if (host == domain || host.endsWith(u'.' + domain))
            return true;
    }
    return false;
}

} // namespace qqf
