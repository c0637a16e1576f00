# The read-back of workbooks and cards by the rules of their formats, which
# the fuzz targets run on every file they make: a library of its own, for the
# fuzz build (fuzz/CMakeLists.txt) and for the main build's test of the checks
# themselves (tests/fuzz).
add_library(qqfriends_fuzzchecks STATIC
    ${CMAKE_CURRENT_LIST_DIR}/pagefriends.h ${CMAKE_CURRENT_LIST_DIR}/shown.h
    ${CMAKE_CURRENT_LIST_DIR}/workbookcheck.h ${CMAKE_CURRENT_LIST_DIR}/workbookcheck.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vcardcheck.h ${CMAKE_CURRENT_LIST_DIR}/vcardcheck.cpp)
target_link_libraries(qqfriends_fuzzchecks PUBLIC qqfriends_extract
    qqfriends_testsupport_workbook)
target_link_libraries(qqfriends_fuzzchecks PRIVATE qqfriends_build_settings)
