# Cross build of the window program for 64-bit Windows (preset mingw-qt):
# Debian's mingw-w64 as in mingw-w64-x86_64.cmake, with the Qt, libxlsxwriter
# and minizip that scripts/win32-qt.sh builds from Debian's sources and keeps
# in its cache. This system's Qt tools (moc, rcc, uic) serve the build.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake)

# Qt is a set of DLLs here: the programs use the compiler's runtime DLLs as
# Qt's own do, one C++ runtime in the process.
set(CMAKE_EXE_LINKER_FLAGS_INIT "")

if(NOT QQFRIENDS_WIN32_PREFIX)
    execute_process(COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/../scripts/win32-qt.sh --prefix
        OUTPUT_VARIABLE QQFRIENDS_WIN32_PREFIX OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE found)
    if(NOT found EQUAL 0)
        message(FATAL_ERROR "No Qt for Windows in the cache: run scripts/win32-qt.sh first")
    endif()
    set(QQFRIENDS_WIN32_PREFIX "${QQFRIENDS_WIN32_PREFIX}" CACHE STRING
        "The Qt for Windows and the static libraries (scripts/win32-qt.sh --prefix)")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${QQFRIENDS_WIN32_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${QQFRIENDS_WIN32_PREFIX})
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
# No .pc files for Windows here: the libraries are found by their names.
set(ENV{PKG_CONFIG_LIBDIR} "${CMAKE_CURRENT_LIST_DIR}/no-pkgconfig")
# zlib linked in, as libxlsxwriter and minizip are: no zlib1.dll to carry.
set(ZLIB_USE_STATIC_LIBS ON)
