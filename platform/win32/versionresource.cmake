# qqfriends_add_version_resource(<target>)
# Gives a Windows program its icon (app/resources/icon.ico) and its version
# resource: the title, file and product version major.minor.patch.0 from the
# project version, and the version strings with the minor number in two digits
# ("2.08").
# Does nothing on other systems.
function(qqfriends_add_version_resource target)
    if(NOT WIN32)
        return()
    endif()
    math(EXPR minor_two "${PROJECT_VERSION_MINOR} + 100")
    string(SUBSTRING "${minor_two}" 1 2 minor_two)
    set(QQFRIENDS_VERSION_TEXT "${PROJECT_VERSION_MAJOR}.${minor_two}")
    set(QQFRIENDS_ICON_FILE ${PROJECT_SOURCE_DIR}/app/resources/icon.ico)
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
    configure_file(${PROJECT_SOURCE_DIR}/platform/win32/version.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${QQFRIENDS_ICON_FILE})
endfunction()
