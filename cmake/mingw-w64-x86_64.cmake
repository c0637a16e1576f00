# Cross build for 64-bit Windows with Debian's mingw-w64 (posix threads, so
# that std::thread is there). Programs are linked statically: they run under
# Wine or on Windows without the compiler's DLLs beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QQFRIENDS_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QQFRIENDS_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QQFRIENDS_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QQFRIENDS_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QQFRIENDS_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# ctest runs the test programs through Wine when it is there.
find_program(QQFRIENDS_WINE NAMES wine wine64)
if(QQFRIENDS_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${QQFRIENDS_WINE})
endif()
