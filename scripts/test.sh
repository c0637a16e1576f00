#!/usr/bin/env bash
# Checks the format of the C++ files (scripts/format.sh --check), builds
# qqfriends with warnings as errors and runs every test: the unit tests,
# the window tests on a virtual display (Xvfb), the end-to-end tests against
# the stand-in mail service on 127.0.0.1, the Win32 layer cross-built with
# mingw-w64 under Wine (label "win32"; QQFRIENDS_SKIP_WIN32=1 leaves it out),
# a bounded fuzzing run (label "fuzz"), the Debian package built, linted,
# installed, used and purged (label "package"; QQFRIENDS_SKIP_PACKAGE=1 leaves
# it out), and then the whole suite once more
# built with AddressSanitizer and UndefinedBehaviorSanitizer
# (scripts/test-asan.sh; QQFRIENDS_SKIP_ASAN=1 leaves it out).
#   scripts/test.sh [ctest arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# The code is in the committed format before anything is built.
scripts/format.sh --check
# Configured once; the build itself configures again when a CMake file changed.
if [[ ! -f build/build.ninja || CMakePresets.json -nt build/build.ninja ]] \
    || ! grep -qx 'QQFRIENDS_WERROR:BOOL=ON' build/CMakeCache.txt; then
    cmake --preset default -DQQFRIENDS_WERROR=ON
fi
cmake --build --preset default -j"$(nproc)"

ctest_args=(--test-dir build --output-on-failure --timeout 1800)
# One label regex: ctest does not combine several --label-exclude options.
skip_labels=()
[[ ${QQFRIENDS_SKIP_WIN32:-0} == 1 ]] && skip_labels+=(win32)
[[ ${QQFRIENDS_SKIP_PACKAGE:-0} == 1 ]] && skip_labels+=(package)
if ((${#skip_labels[@]})); then
    ctest_args+=(--label-exclude "^($(IFS='|'; echo "${skip_labels[*]}"))\$")
fi
# One display for all: the tests share its clipboard, so they run one by one.
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" ctest "${ctest_args[@]}" "$@" || status=1
if [[ ${QQFRIENDS_SKIP_ASAN:-0} != 1 ]]; then
    scripts/test-asan.sh "$@" || status=1
fi
exit "$status"
