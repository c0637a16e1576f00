#!/usr/bin/env bash
# Builds the two programs and makes the Debian package of them with CPack:
# build/package/qqfriends_<version>_<arch>.deb. Install it with
#   sudo apt-get install ./build/package/qqfriends_*.deb
# and remove it with `sudo apt-get purge qqfriends`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default
cmake --build --preset default -j"$(nproc)" --target qqfriends qqfriends-extract qqfriends_packaging_files
rm -f build/package/qqfriends_*.deb
cpack -G DEB --config build/CPackConfig.cmake -B build/package
dpkg -c build/package/qqfriends_*.deb
