#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace qqf {

// The web addresses of the mail service: the host of the front page, and the
// domains its sign-in and resources come from, each with its subdomains. Only
// these show in the program's browser; the desktop's browser opens the rest.
class MailServiceScope
{
public:
    // `mailHomeUrl` is the front page (MailHomeUrl); `domains` are host names
    // such as "qq.com", each standing for itself and every name below it.
    MailServiceScope(const QString &mailHomeUrl, const QStringList &domains);

    // Web addresses (http, https) whose host is the front page's, or one of
    // the domains or below one. Ports play no part.
    bool contains(const QUrl &url) const;

private:
    QString m_homeHost;
    QStringList m_domains;
};

} // namespace qqf
