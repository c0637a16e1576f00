#!/usr/bin/env bash
# Builds the libFuzzer target of step two with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, and fuzzes it for a bounded time.
#   scripts/fuzz.sh [seconds]        (default 60; scripts/fuzz.sh 3600 for a long run)
# The seeds in fuzz/corpus are read, never written; what the fuzzer finds goes
# to build-fuzz/corpus, and a crashing input to build-fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=${QQFRIENDS_FUZZ_BUILD:-build-fuzz}
cxx=${QQFRIENDS_FUZZ_CXX:-$(command -v clang++-14 || command -v clang++)}

cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)"

mkdir -p "$build/corpus" "$build/artifacts"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Inputs up to 256 KiB, so that the file passes cut the text into several pieces.
"$build/friendlist_fuzzer" \
    -max_total_time="$seconds" -max_len=262144 -len_control=200 -timeout=30 -rss_limit_mb=4096 \
    -dict=fuzz/friendlist.dict -artifact_prefix="$build/artifacts/" -print_final_stats=1 \
    "$build/corpus" fuzz/corpus
