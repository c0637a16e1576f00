# The program's title, version and the addresses it uses, set once here: the
# windows, the command-line tools, the version resource and the package take
# them from here. Read before
# project() by the main build and by the fuzz build (fuzz/CMakeLists.txt),
# which both turn them into the generated qqfriends_config.h (cmake/config.h.in).
include_guard(GLOBAL)

set(QQFRIENDS_TITLE "苇航QQ好友提取器")
set(QQFRIENDS_VERSION 2.8.0)

set(QQFRIENDS_MAIL_HOME_URL "https://mail.qq.com" CACHE STRING "Front page of the mail service (scheme and host, no path)")
set(QQFRIENDS_MAIL_SERVICE_DOMAINS "qq.com" CACHE STRING
    "Domains (a list) of the mail service's sign-in and resources; with their subdomains and the host of the front page, the addresses the program's browser shows")
set(QQFRIENDS_MAIL_SUFFIX "@qq.com" CACHE STRING "Mail address suffix that follows a QQ number")
set(QQFRIENDS_MAKER_HOME_URL "https://www.weihang.example/" CACHE STRING "The maker's home page, used whole")
set(QQFRIENDS_MAKER_SITE_URL "https://soft.weihang.example" CACHE STRING "Scheme and host of the maker's second site, no trailing slash")
set(QQFRIENDS_MAKER_WEB_ADDRESS "www.weihang.example" CACHE STRING "The maker's host name, shown without scheme")
set(QQFRIENDS_APP_ID "example.weihang.qqfriends" CACHE STRING
    "The program's id for software centres (AppStream): the maker's domain reversed, and qqfriends")
set(QQFRIENDS_SCREENSHOT_URL "https://www.weihang.example/qqfriends/screenshots/" CACHE STRING
    "Where the README's screenshots (docs/screenshots) are published, ending in a slash; software centres show them")
