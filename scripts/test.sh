#!/usr/bin/env bash
# Checks the format of the C++ files (scripts/format.sh --check), builds
# qqfriends with warnings as errors and runs the tests on a virtual display
# (Xvfb): the unit tests (label "unit"), the window tests, the end-to-end
# tests against the stand-in mail service on 127.0.0.1, and the Win32 layer
# cross-built with mingw-w64 under Wine (label "win32"; QQFRIENDS_SKIP_WIN32=1
# leaves it out).
#
# Three stages more run in a whole run (no ctest arguments), in CI (CI=true,
# which .ci/run sets) or when asked for with their variable set to 1 (0
# leaves one out):
#   QQFRIENDS_FUZZ     a bounded fuzzing run (label "fuzz")
#   QQFRIENDS_PACKAGE  the Debian package built, linted, installed, used and
#                      purged (label "package")
#   QQFRIENDS_ASAN     the whole suite once more, built with AddressSanitizer
#                      and UndefinedBehaviorSanitizer (scripts/test-asan.sh)
#
#   scripts/test.sh                       every test, every stage
#   scripts/test.sh [ctest arguments]     e.g. -L unit, -R tst_parser
# The ctest arguments choose among the tests of the main suite and leave the
# three stages out unless CI or their variable asks for them; the sanitizer
# stage runs all of its own (scripts/test-asan.sh takes ctest arguments).
# The setup, the format check and the build cost next to nothing when nothing
# changed since the last run.
set -euo pipefail
cd "$(dirname "$0")/.."

# A whole run is every stage; a run of chosen tests is the main suite alone.
in_ci=0
(($# == 0)) && in_ci=1
[[ ${CI:-} == true || ${CI:-} == 1 ]] && in_ci=1
run_fuzz=${QQFRIENDS_FUZZ:-$in_ci}
run_package=${QQFRIENDS_PACKAGE:-$in_ci}
run_asan=${QQFRIENDS_ASAN:-$in_ci}
# The older switches still leave their stage out.
[[ ${QQFRIENDS_SKIP_PACKAGE:-0} == 1 ]] && run_package=0
[[ ${QQFRIENDS_SKIP_ASAN:-0} == 1 ]] && run_asan=0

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
# One label regex: ctest keeps only the last --label-exclude, so the
# caller's exclusions join the stages' in it.
skip_labels=()
[[ ${QQFRIENDS_SKIP_WIN32:-0} == 1 ]] && skip_labels+=('^win32$')
[[ $run_fuzz == 1 ]] || skip_labels+=('^fuzz$')
[[ $run_package == 1 ]] || skip_labels+=('^package$')
caller_args=()
while (($#)); do
    case $1 in
        -LE | --label-exclude) skip_labels+=("$2"); shift 2 ;;
        *) caller_args+=("$1"); shift ;;
    esac
done
if ((${#skip_labels[@]})); then
    ctest_args+=(--label-exclude "$(IFS='|'; echo "${skip_labels[*]}")")
fi
# One display for all: the tests share its clipboard, so they run one by one.
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" ctest "${ctest_args[@]}" "${caller_args[@]}" || status=1
if [[ $run_asan == 1 ]]; then
    scripts/test-asan.sh || status=1
fi
exit "$status"
