/*
 * Supplies the addresses fixed at build time; only MailHomeUrl consults the environment, on each
 * call, and treats an empty variable like an unset one.
 */
#include "settings.h"

#include "qqfriends_config.h"

namespace qqf::settings {

QString MailHomeUrl()
{
    const QString forTests = qEnvironmentVariable("QQFRIENDS_MAIL_HOME_URL");
    return forTests.isEmpty() ? QStringLiteral(QQFRIENDS_MAIL_HOME_URL) : forTests;
}

QStringList MailServiceDomains()
{
    return QStringLiteral(QQFRIENDS_MAIL_SERVICE_DOMAINS).split(u';', Qt::SkipEmptyParts);
}

QString MakerHomeUrl()
{
    return QStringLiteral(QQFRIENDS_MAKER_HOME_URL);
}

QString MakerSiteUrl()
{
    return QStringLiteral(QQFRIENDS_MAKER_SITE_URL);
}

} // namespace qqf::settings
