#!/usr/bin/env bash
# Installs what building, running and testing qqfriends need on Debian 12,
# only what is missing. Needs root (apt-get).
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-svg-dev libqt6svg6
    qt6-httpserver-dev qt6-websockets-dev qt6-qpa-plugins
    libgtest-dev libbenchmark-dev
    clang-14 libclang-rt-14-dev openssl
    xvfb xauth x11-utils fonts-wqy-microhei
    dpkg-dev lintian xdotool openbox procps
    libxlsxwriter-dev python3-openpyxl python3-vobject libreoffice-calc-nogui
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
        || missing+=("$package")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [[ $(id -u) == 0 ]] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
