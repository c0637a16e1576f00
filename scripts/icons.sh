#!/usr/bin/env bash
# Draws the program's icon, app/resources/icon.svg, at the sizes committed
# beside it: icon-48.png and icon-256.png for the desktop's icon theme, and
# icon.ico for Windows (16, 24, 32, 48, 64, 128 and 256 pixels in one file).
# They are committed rather than drawn by every build: the Windows builds
# (Visual Studio, mingw-w64) and the package then need no SVG renderer, and
# every build ships the same bytes. Run this after changing the SVG.
#   scripts/icons.sh
# Installs what is missing with apt-get (scripts/setup.sh's "icons" group).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
qqfriends_install_packages "${qqfriends_icon_packages[@]}"

svg=app/resources/icon.svg
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for size in 16 24 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" --format png --output "$work/$size.png" "$svg"
done
cp "$work/48.png" app/resources/icon-48.png
cp "$work/256.png" app/resources/icon-256.png
# The small sizes as bitmaps, which every Windows reads; 256 pixels as PNG,
# as Windows Vista and later read it.
icotool --create --output app/resources/icon.ico \
    "$work"/{16,24,32,48,64,128}.png --raw="$work/256.png"
icotool --list app/resources/icon.ico
