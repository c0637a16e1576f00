# Cross builds: Debian ships GoogleTest for the host compiler only. This file
# is read before the project (CMAKE_PROJECT_TOP_LEVEL_INCLUDES, set by the
# "mingw" preset) and answers find_package(GTest) by building GoogleTest from
# its sources with the cross compiler. GoogleTest's own CMake files define the
# imported-style targets GTest::gtest and GTest::gtest_main, which are what the
# tests link, as with any installed GoogleTest.
set(QQFRIENDS_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest sources, built with the cross compiler")

macro(qqfriends_provide_googletest method package)
    if("${package}" STREQUAL "GTest")
        if(NOT TARGET GTest::gtest)
            if(NOT EXISTS ${QQFRIENDS_GOOGLETEST_SOURCE}/CMakeLists.txt)
                message(FATAL_ERROR "No GoogleTest sources in ${QQFRIENDS_GOOGLETEST_SOURCE} "
                                    "(Debian: apt-get install googletest)")
            endif()
            set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
            set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
            add_subdirectory(${QQFRIENDS_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest
                             EXCLUDE_FROM_ALL)
        endif()
        set(GTest_FOUND TRUE)
    endif()
    # Anything else is found the usual way.
endmacro()

cmake_language(SET_DEPENDENCY_PROVIDER qqfriends_provide_googletest
               SUPPORTED_METHODS FIND_PACKAGE)
