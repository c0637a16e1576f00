#!/usr/bin/env bash
# Builds qqfriends with AddressSanitizer and UndefinedBehaviorSanitizer (the
# "asan" preset, into build-asan/) and runs every test but the Win32 layer and
# the fuzzer (which has its own sanitizer build): first those without a
# display, then the window tests on a virtual display.
#   scripts/test-asan.sh [ctest arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# Configured once; the build itself configures again when a CMake file changed.
if [[ ! -f build-asan/build.ninja || CMakePresets.json -nt build-asan/build.ninja ]] \
    || ! grep -qx 'QQFRIENDS_WERROR:BOOL=ON' build-asan/CMakeCache.txt \
    || ! grep -qx 'QQFRIENDS_BUILD_BENCHMARKS:BOOL=OFF' build-asan/CMakeCache.txt; then
    cmake --preset asan -G Ninja -DQQFRIENDS_WERROR=ON -DQQFRIENDS_BUILD_BENCHMARKS=OFF
fi
cmake --build --preset asan -j"$(nproc)"

# Any report ends the test program with an error.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest_args=(--test-dir build-asan --output-on-failure --timeout 1800)
status=0

# Without a display, leaks count as well (the command-line tool that these
# tests start inherits the options).
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1} \
    ctest "${ctest_args[@]}" --label-exclude 'win32|fuzz|gui' "$@" || status=1

# The window tests load Qt WebEngine, which needs two allowances:
# - detect_leaks=0: libdbus (through Qt's platform plugin) and Chromium keep
#   allocations for the life of the process, and LeakSanitizer reports them at
#   exit from every program that opens a window;
# - new_delete_type_mismatch=0: Qt WebEngine's own code frees some objects
#   with a size that differs from the allocation's (sized delete), inside
#   libQt6WebEngineCore, which is not ours to change.
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:new_delete_type_mismatch=0:abort_on_error=1} \
    xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest "${ctest_args[@]}" --label-regex gui --label-exclude 'win32|fuzz' "$@" || status=1
exit "$status"
