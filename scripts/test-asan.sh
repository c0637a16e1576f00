#!/usr/bin/env bash
# Builds qqfriends with AddressSanitizer and UndefinedBehaviorSanitizer (the
# "asan" preset, into build-asan/) and runs every test but the Win32 layer and
# the fuzzer (which has its own sanitizer build) on a virtual display.
#   scripts/test-asan.sh [ctest arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset asan -G Ninja -DQQFRIENDS_WERROR=ON -DQQFRIENDS_BUILD_BENCHMARKS=OFF
cmake --build --preset asan -j"$(nproc)"

# Any report ends the test program with an error. Leak checking is off: Qt
# WebEngine (Chromium) and fontconfig keep allocations for the life of the
# process on purpose, and LeakSanitizer reports them at exit from every
# program that starts a browser.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest_args=(--test-dir build-asan --output-on-failure --timeout 1800 --label-exclude 'win32|fuzz')
exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest "${ctest_args[@]}" "$@"
