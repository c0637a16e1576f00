#!/usr/bin/env bash
# Cross-builds every target of qqfriends that needs no Qt, tests included, for
# 64-bit Windows with mingw-w64 and runs the tests under Wine, in a
# Simplified-Chinese locale (ANSI code page 936) and a fresh Wine prefix inside
# the build folder. The Win32 code that sits on Qt gets a syntax check.
#
#   scripts/test-win32.sh [build-folder]      (default: build-mingw)
#
# Installs what is missing with apt-get (as root). Needs no display: the tests
# that create windows run inside xvfb-run. Ends with "N passed, N failed" (test
# programs and Qt glue files) and a non-zero status when anything failed.
set -euo pipefail

# Runs inside xvfb-run: boots the prefix, runs every test program through
# CTest, writes how many passed and failed. Wine's own server goes down with
# the display at the end.
run_tests() {
    local build_dir=$1 wine_dir=$1/wine
    wineboot --init >"$wine_dir/logs/wineboot.log" 2>&1
    # Windows inside one Wine desktop: Wine itself then manages them as
    # Windows does (maximize, restore), with no X window manager in between.
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >>"$wine_dir/logs/wineboot.log" 2>&1
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >>"$wine_dir/logs/wineboot.log" 2>&1
    wineserver --wait
    # CTest runs each test program through Wine, the toolchain file's
    # emulator; a program that fails shows its whole output.
    local log=$wine_dir/logs/ctest.log status=0
    ctest --test-dir "$build_dir" --output-on-failure --timeout 900 >"$log" 2>&1 || status=$?
    cat "$log"
    local total failed
    total=$(sed -n 's/.* tests\? failed out of \([0-9]*\)$/\1/p' "$log" | tail -1)
    failed=$(sed -n 's/.*tests passed, \([0-9]*\) tests\? failed out of.*/\1/p' "$log" | tail -1)
    total=${total:-0}
    failed=${failed:-0}
    if [[ $status != 0 && $failed == 0 ]]; then
        failed=1 # CTest itself failed, or no test ran
    fi
    local passed=$((total - failed))
    wineserver --kill || true
    echo "$passed $failed" >"$wine_dir/logs/counts"
}
if [[ ${1-} == --under-display ]]; then
    run_tests "$2"
    exit 0
fi


source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$(realpath -m "${1:-$source_dir/build-mingw}")
started=$(date +%s)

# --- what the build and the run need -------------------------------------
# The package list is scripts/setup.sh's "win32" group.
source "$source_dir/scripts/setup.sh"
if ! qqfriends_install_packages "${qqfriends_win32_packages[@]}"; then
    echo "could not install: ${qqfriends_win32_packages[*]}; install them or run as root" >&2
    echo "0 passed, 1 failed"
    exit 1
fi

# --- cross build -----------------------------------------------------------
cmake -S "$source_dir" --preset mingw -B "$build_dir" -DQQFRIENDS_WERROR=ON >/dev/null
cmake --build "$build_dir" -j2

# --- the Win32 code on Qt: a syntax check --------------------------------
# Debian has no Qt for mingw-w64, so the Qt glue of the Windows build can't be
# built here. It is compiled as far as the syntax with the cross compiler
# against this system's Qt headers (their Linux configuration aside); a real
# build of it needs Windows (docs/windows-build.md).
glue_checked=0
glue_failed=0
qt_headers=$(qtpaths6 --query QT_INSTALL_HEADERS 2>/dev/null || echo /usr/include/x86_64-linux-gnu/qt6)
if [[ -f $qt_headers/QtWidgets/QWidget ]]; then
    for source in "$source_dir"/platform/win32qt/*.cpp; do
        source=${source#"$source_dir"/}
        if x86_64-w64-mingw32-g++-posix -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Werror \
            -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wold-style-cast \
            -Wno-attributes -DUNICODE -D_UNICODE -DWIN32_LEAN_AND_MEAN -DNOMINMAX \
            -DQT_NO_CAST_FROM_ASCII -DQT_NO_CAST_TO_ASCII -DQT_NO_KEYWORDS \
            -isystem "$qt_headers" -isystem "$qt_headers/QtCore" -isystem "$qt_headers/QtGui" \
            -isystem "$qt_headers/QtWidgets" \
            -I"$source_dir" -I"$build_dir/generated" "$source_dir/$source"; then
            glue_checked=$((glue_checked + 1))
        else
            echo "syntax check failed: $source"
            glue_failed=$((glue_failed + 1))
        fi
    done
    echo "Qt glue for Win32: $glue_checked files pass the syntax check, $glue_failed fail"
else
    echo "Qt glue for Win32: not checked (no Qt headers in $qt_headers)"
fi

# --- Wine, Simplified Chinese, headless -----------------------------------
wine_dir=$build_dir/wine
locale_dir=$wine_dir/locale
if [[ ! -d $locale_dir/zh_CN.UTF-8 ]]; then
    # Compiled into the build folder: the system's locales stay as they are.
    mkdir -p "$locale_dir"
    localedef -i zh_CN -f UTF-8 "$locale_dir/zh_CN.UTF-8"
fi
export LOCPATH=$locale_dir
export WINEPREFIX=$wine_dir/prefix WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko: nothing may be downloaded, and no prompt may wait.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

rm -rf "$WINEPREFIX"
mkdir -p "$wine_dir/logs"


rm -f "$wine_dir/logs/counts"
# The locale is set for Wine's processes only; this shell keeps its own.
LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" bash "$0" --under-display "$build_dir" || true

if [[ -f $wine_dir/logs/counts ]]; then
    read -r passed failed <"$wine_dir/logs/counts"
else
    passed=0
    failed=1
    echo "the test run ended early; see $wine_dir/logs" >&2
fi
passed=$((passed + glue_checked))
failed=$((failed + glue_failed))
echo "took $(( $(date +%s) - started )) s"
echo "$passed passed, $failed failed"
[[ $failed == 0 && $passed != 0 ]]
