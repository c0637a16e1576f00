#pragma once

#include <QString>

// The addresses the program uses, set at build time.
namespace qqf::settings {

// Scheme and host of the mail service: the front page and the prefix of the
// logout address. The environment variable QQFRIENDS_MAIL_HOME_URL replaces it
// for tests against a stand-in service.
QString MailHomeUrl();
// The maker's home page, used whole.
QString MakerHomeUrl();
// Scheme and host of the maker's second site, without a trailing slash.
QString MakerSiteUrl();
// The maker's host name, shown without scheme.
QString MakerWebAddress();

} // namespace qqf::settings
