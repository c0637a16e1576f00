#!/usr/bin/env bash
# Builds qqfriends and starts it.
#   scripts/run.sh [arguments for the program]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default
cmake --build --preset default -j"$(nproc)" --target qqfriends qqfriends-extract
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
    echo "No display: starting the program on a virtual one (xvfb-run)." >&2
    exec xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/qqfriends "$@"
fi
exec build/bin/qqfriends "$@"
