#!/usr/bin/env bash
# Cross-builds qqfriends for 64-bit Windows with mingw-w64 and runs its tests
# under Wine, in a Simplified-Chinese locale (ANSI code page 936) and a fresh
# Wine prefix inside the build folder:
#   - every target that needs no Qt, tests included (preset mingw);
#   - the whole window program without its web view and the tests that need
#     no web page (preset mingw-qt), on the Qt for Windows that
#     scripts/win32-qt.sh builds from Debian's source once and then takes
#     from its cache; then the Windows package (scripts/package-win32.sh),
#     installed, started and uninstalled, and the program driven with real
#     input (scripts/test-win32-window.sh; screenshots in
#     build-folder/wine/logs/window).
# QQFRIENDS_SKIP_WIN32_QT=1 leaves the second part out.
#
#   scripts/test-win32.sh [build-folder]      (default: build-mingw; the Qt
#                                              build goes to build-folder/qt)
#
# Installs what is missing with apt-get (as root). Needs no display: the tests
# that create windows run inside xvfb-run. Ends with "N passed, N failed" (test
# programs, the window program's build and its package) and a non-zero status
# when anything failed.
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
    local passed=0 failed=0 folder
    local folders=("$build_dir")
    [[ -f $build_dir/qt/CTestTestfile.cmake ]] && folders+=("$build_dir/qt")
    for folder in "${folders[@]}"; do
        local log=$wine_dir/logs/ctest-$(basename "$folder").log status=0
        ctest --test-dir "$folder" --output-on-failure --timeout 900 >"$log" 2>&1 || status=$?
        cat "$log"
        local total some_failed
        total=$(sed -n 's/.* tests\? failed out of \([0-9]*\)$/\1/p' "$log" | tail -1)
        some_failed=$(sed -n 's/.*tests passed, \([0-9]*\) tests\? failed out of.*/\1/p' "$log" | tail -1)
        total=${total:-0}
        some_failed=${some_failed:-0}
        if [[ $status != 0 && $some_failed == 0 ]]; then
            some_failed=1 # CTest itself failed, or no test ran
        fi
        passed=$((passed + total - some_failed))
        failed=$((failed + some_failed))
    done
    # The package: installed, started and uninstalled.
    if [[ -d $build_dir/qt/package ]]; then
        if bash "$(dirname "$0")/test-win32-package.sh" "$build_dir/qt/package"; then
            passed=$((passed + 1))
        else
            failed=$((failed + 1))
        fi
    fi
    # The window program driven with real input, from a copy of the
    # package's program folder (its QQ好友 folder is made beside it).
    local program_dir
    program_dir=$(find "$build_dir/qt/package" -maxdepth 1 -type d -name '*-windows-x64' 2>/dev/null | head -1)
    if [[ -n $program_dir ]]; then
        rm -rf "$wine_dir/window"
        cp -r "$program_dir" "$wine_dir/window"
        if bash "$(dirname "$0")/test-win32-window.sh" "$wine_dir/window/qqfriends.exe" "$wine_dir/logs/window"; then
            passed=$((passed + 1))
        else
            failed=$((failed + 1))
        fi
    fi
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

# --- the window program on Qt for Windows ----------------------------------
# Qt from Debian's source, built once into the cache (minutes on two cores
# when missing, nothing when there); then the program, its tests and its
# package.
qt_built=0
qt_failed=0
if [[ ${QQFRIENDS_SKIP_WIN32_QT:-0} != 1 ]]; then
    qt_started=$(date +%s)
    if prefix=$(bash "$source_dir/scripts/win32-qt.sh" | tail -1); then
        echo "Qt for Windows ready in $(($(date +%s) - qt_started)) s"
        cmake -S "$source_dir" --preset mingw-qt -B "$build_dir/qt" -DQQFRIENDS_WERROR=ON \
            -DQQFRIENDS_WIN32_PREFIX="$prefix" >/dev/null
        if cmake --build "$build_dir/qt" -j2 \
            && bash "$source_dir/scripts/package-win32.sh" "$build_dir/qt" "$build_dir/qt/package"; then
            qt_built=1
        else
            echo "the window program for Windows did not build"
            qt_failed=1
            rm -rf "$build_dir/qt/package"
        fi
    else
        echo "no Qt for Windows: scripts/win32-qt.sh failed"
        qt_failed=1
    fi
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
# Qt's test library prints to the debugger's output when it sees no console
# (as under Wine); its tests write their logs to files instead (tests/CMakeLists.txt).
export WINEPREFIX=$wine_dir/prefix WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko: nothing may be downloaded, and no prompt may wait.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
# The Qt and compiler DLLs of the Qt build's programs, where Wine finds them.
if [[ -n ${prefix-} ]]; then
    gcc_dlls=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
    export WINEPATH="Z:${prefix%%;*}/bin;Z:$gcc_dlls;Z:/usr/x86_64-w64-mingw32/lib"
    export QT_PLUGIN_PATH="Z:${prefix%%;*}/plugins"
fi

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
passed=$((passed + qt_built))
failed=$((failed + qt_failed))
echo "took $(( $(date +%s) - started )) s"
echo "$passed passed, $failed failed"
[[ $failed == 0 && $passed != 0 ]]
