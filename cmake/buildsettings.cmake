# The settings every target of this project compiles and links with, in one
# INTERFACE target: the language standard, the strict Qt defines, the
# warnings, and the sanitizers when asked for. Each target links it PRIVATE,
# so nothing of it leaks to code outside the project that links our libraries.
# Read by the main build and by the fuzz build (fuzz/CMakeLists.txt).
include_guard(GLOBAL)

option(QQFRIENDS_WERROR "Treat compiler warnings as errors" OFF)
option(QQFRIENDS_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

# -std=c++20, not GNU's dialect.
set(CMAKE_CXX_EXTENSIONS OFF)

add_library(qqfriends_build_settings INTERFACE)
target_compile_features(qqfriends_build_settings INTERFACE cxx_std_20)

# Includes name their folder from the top of the tree ("extract/texts.h"), so
# a dependency shows which layer it reaches into; the configuration header is
# generated into the build tree.
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH QQFRIENDS_SOURCE_ROOT)
target_include_directories(qqfriends_build_settings INTERFACE
    ${QQFRIENDS_SOURCE_ROOT} ${CMAKE_BINARY_DIR}/generated)

# Text never passes between QString and bytes or URLs unnoticed; signals and
# slots are connected with a context object; Qt's lower-case keywords stay
# free for the standard library and others.
target_compile_definitions(qqfriends_build_settings INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING
    QT_NO_CAST_FROM_BYTEARRAY QT_USE_QSTRINGBUILDER QT_NO_CONTEXTLESS_CONNECT
    QT_NO_KEYWORDS)

if(MSVC)
    target_compile_options(qqfriends_build_settings INTERFACE /W4 /utf-8
        $<$<BOOL:${QQFRIENDS_WERROR}>:/WX>)
else()
    target_compile_options(qqfriends_build_settings INTERFACE
        -Wall -Wextra -Wpedantic
        -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wold-style-cast
        $<$<BOOL:${QQFRIENDS_WERROR}>:-Werror>)
endif()

if(QQFRIENDS_SANITIZE AND NOT MSVC)
    target_compile_options(qqfriends_build_settings INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(qqfriends_build_settings INTERFACE -fsanitize=address,undefined)
endif()
