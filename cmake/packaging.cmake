# What an install holds, and the Debian package that `cpack -G DEB` makes of it.
#
#   <prefix>/bin/                     qqfriends, qqfriends-extract
#   <prefix>/share/qqfriends/         readme.txt, the help text ("帮助内容")
#   <prefix>/share/applications/      qqfriends.desktop
#   <prefix>/share/metainfo/          <QQFRIENDS_APP_ID>.metainfo.xml (AppStream)
#   <prefix>/share/icons/hicolor/     scalable/apps/qqfriends.svg,
#                                     48x48/apps/qqfriends.png, 256x256/apps/qqfriends.png
#   <prefix>/share/man/man1/          qqfriends.1.gz, qqfriends-extract.1.gz
#   <prefix>/share/doc/qqfriends/     copyright, changelog.gz
#
# On Windows the help text stays beside the program, in a folder of its own.
# The program finds its data folder from its own folder (QQFRIENDS_DATA_FROM_BINDIR),
# so a package built for /usr from a build configured for /usr/local still works.

install(TARGETS qqfriends-extract RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(NOT TARGET qqfriends)
    return()
endif()
install(TARGETS qqfriends RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

if(WIN32)
    install(FILES ${PROJECT_SOURCE_DIR}/docs/readme.txt DESTINATION ${CMAKE_INSTALL_BINDIR})
    return()
endif()

install(FILES ${PROJECT_SOURCE_DIR}/docs/readme.txt DESTINATION ${QQFRIENDS_INSTALL_DATADIR})
install(FILES ${PROJECT_SOURCE_DIR}/app/qqfriends.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/app/qqfriends.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${QQFRIENDS_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${QQFRIENDS_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The icon as drawn, and at the sizes menus and software centres ask for
# (scripts/icons.sh draws them from the SVG).
set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${PROJECT_SOURCE_DIR}/app/resources/icon.svg
        DESTINATION ${icons}/scalable/apps RENAME qqfriends.svg)
foreach(size 48 256)
    install(FILES ${PROJECT_SOURCE_DIR}/app/resources/icon-${size}.png
            DESTINATION ${icons}/${size}x${size}/apps RENAME qqfriends.png)
endforeach()

# Man pages and the changelog go out compressed as Debian wants them: gzip -9,
# without a name or time stamp in the header, so that the bytes are reproducible.
find_program(QQFRIENDS_GZIP gzip REQUIRED)
set(compressed_dir ${CMAKE_BINARY_DIR}/packaging)
set(compressed_files)
foreach(source IN ITEMS docs/man/qqfriends.1 docs/man/qqfriends-extract.1 docs/debian/changelog)
    get_filename_component(name ${source} NAME)
    add_custom_command(OUTPUT ${compressed_dir}/${name}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${compressed_dir}
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${source} ${compressed_dir}/${name}
        COMMAND ${QQFRIENDS_GZIP} -9nf ${compressed_dir}/${name}
        DEPENDS ${PROJECT_SOURCE_DIR}/${source}
        COMMENT "Compressing ${name}"
        VERBATIM)
    list(APPEND compressed_files ${compressed_dir}/${name}.gz)
endforeach()
add_custom_target(qqfriends_packaging_files ALL DEPENDS ${compressed_files})

install(FILES ${compressed_dir}/qqfriends.1.gz ${compressed_dir}/qqfriends-extract.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/docs/debian/copyright ${compressed_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/qqfriends)

# The Debian package of the window program and the extractor:
# qqfriends_<version>_<arch>.deb.
set(QQFRIENDS_PACKAGE_MAINTAINER "Weihang Software <packages@weihang.example>"
    CACHE STRING "Maintainer of the Debian package (name <address>)")

set(CPACK_PACKAGE_NAME qqfriends)
set(CPACK_PACKAGE_VENDOR "Weihang Software")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "save QQ friend groups from QQ Mail as spreadsheets or vCards (QQ好友提取器)")
# Each line becomes a line of the long description; an empty one separates paragraphs.
set(CPACK_PACKAGE_DESCRIPTION [=[
A desktop tool for users of QQ Mail. Its window hosts the QQ Mail web front
end in an embedded browser (Qt WebEngine). After logging in, the user opens
one group of QQ friends in the address book, and the tool writes every
friend's nickname and mail address (QQ number and @qq.com) into a file named
after the group, of the kind chosen in the menu 文件 → 保存格式: a
tab-separated text file with the extension .xls, which Excel and LibreOffice
open as a sheet (the default), an Excel workbook (.xlsx) or vCard contacts
(.vcf). The command-line tool qqfriends-extract does the same for a page text
saved in a file.

@QQFRIENDS_TITLE@：在窗口中登录QQ邮箱，打开通讯录中的一个QQ好友分组，
即可把其中每个好友的昵称和QQ邮箱保存为以分组名称命名的文件：用制表符分隔
的表格（.xls，默认，Excel 可以直接打开）、Excel 工作簿（.xlsx）或 vCard
联系人（.vcf），在菜单“文件”-“保存格式”中选择。命令行工具
qqfriends-extract 可从保存下来的页面文字中提取好友。]=])
string(CONFIGURE "${CPACK_PACKAGE_DESCRIPTION}" CPACK_PACKAGE_DESCRIPTION @ONLY)
string(STRIP "${CPACK_PACKAGE_DESCRIPTION}" CPACK_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGE_CONTACT "${QQFRIENDS_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QQFRIENDS_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QQFRIENDS_MAKER_HOME_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What dpkg-shlibdeps can't see: the SVG plugins that draw the pictures, loaded
# at run time (Qt WebEngine's helper process comes with libqt6webenginecore6's
# own dependencies); a font with Chinese characters, without which the window
# and the mail's pages show boxes; xdg-open, through which the folder, the help
# and the maker's pages open; Qt's own translations, for the browser's menu
# and Qt's dialogs in the system's language.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6svg6, fonts-noto-cjk | fonts-wqy-microhei | fonts-wqy-zenhei, xdg-utils, qt6-translations-l10n")
# "记住授权码" keeps the CardDAV code in the desktop's keyring (QtKeychain talks to
# the Secret Service or KWallet).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring | kwalletmanager | keepassxc")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_GENERATOR DEB)
include(CPack)
