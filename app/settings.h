#pragma once

#include <QString>
#include <QStringList>

// The addresses the program uses, set at build time.
namespace qqf::settings {

// Scheme and host of the mail service: the front page and the prefix of the
// logout address. The environment variable QQFRIENDS_MAIL_HOME_URL replaces it
// for tests against a stand-in service.
QString MailHomeUrl();
// The domains of the mail service's sign-in and resources, each with its
// subdomains: together with the host of MailHomeUrl, the addresses the
// program's browser shows (QQFRIENDS_MAIL_SERVICE_DOMAINS at build time).
QStringList MailServiceDomains();
// The maker's home page, used whole.
QString MakerHomeUrl();
// Scheme and host of the maker's second site, without a trailing slash.
QString MakerSiteUrl();

} // namespace qqf::settings
