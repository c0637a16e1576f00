#!/usr/bin/env bash
# Installs what building, running and testing qqfriends need on Debian 12,
# only what is missing. Needs root (apt-get).
#   scripts/setup.sh             the main build, its tests and the ASan build
# Other scripts source this file for their own group of packages, e.g.
#   source scripts/setup.sh && qqfriends_install_packages "${qqfriends_win32_packages[@]}"

# The main build and everything scripts/test.sh runs itself.
qqfriends_main_packages=(
    cmake ninja-build g++ pkg-config clang-format
    qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-svg-dev libqt6svg6
    qt6-httpserver-dev qt6-websockets-dev qt6-qpa-plugins qt6-translations-l10n xdg-utils
    libgtest-dev libbenchmark-dev
    clang-14 libclang-rt-14-dev openssl
    xvfb xauth x11-utils fonts-wqy-microhei
    dpkg-dev lintian appstream xdotool openbox procps
    libxlsxwriter-dev libminizip-dev python3-openpyxl python3-vobject libreoffice-calc-nogui
    qtkeychain-qt6-dev radicale xandikos git
)

# The Windows cross build and its run under Wine (scripts/test-win32.sh).
qqfriends_win32_packages=(
    cmake make g++-mingw-w64-x86-64-posix googletest wine wine64 locales xvfb xauth
    ninja-build dpkg-dev gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev qt6-base-dev-tools librsvg2-bin
    nsis zip unzip icoutils fonts-wqy-microhei xdotool openbox x11-apps netpbm
)

# Line coverage of the fuzzing corpus (scripts/fuzz-coverage.sh): clang's
# source-based coverage and llvm-profdata, llvm-cov.
qqfriends_coverage_packages=(clang-14 libclang-rt-14-dev llvm-14)

# Drawing the committed icons from the SVG (scripts/icons.sh).
qqfriends_icon_packages=(librsvg2-bin icoutils)

# Installs those of the given packages that are missing.
qqfriends_install_packages() {
    local package state name missing=()
    # One question to dpkg for all of them: which are installed.
    local -A installed=()
    while read -r state name; do
        [[ $state == installed ]] && installed[$name]=1
    done < <(dpkg-query -W -f='${db:Status-Status} ${Package}\n' "$@" 2>/dev/null)
    for package in "$@"; do
        [[ -n ${installed[$package]:-} ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    echo "Installing: ${missing[*]}"
    local sudo_cmd=()
    [[ $(id -u) == 0 ]] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
    set -euo pipefail
    qqfriends_install_packages "${qqfriends_main_packages[@]}"
fi
