#!/usr/bin/env bash
# Builds the libFuzzer targets of step two with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, and fuzzes one of them for a bounded time.
#   scripts/fuzz.sh [seconds] [text|memory|disk|vcard]
# Default: 60 s of the in-memory target (friendlist_memory_fuzzer: the text
# file into memory for every input, the workbook and the cards into a folder
# in RAM where the first byte asks for them); "text" runs the same without
# the workbook itself, its cell texts and sheet name checked instead
# (friendlist_text_fuzzer, thousands of inputs a second); "disk" runs friendlist_fuzzer,
# which saves every file into a temporary folder through the real save.
# scripts/fuzz.sh 3600 for a long run.
# The seeds in fuzz/corpus are read, never written; what the fuzzer finds goes
# to build-fuzz/corpus-memory (or build-fuzz/corpus for the disk target), and a
# crashing input to build-fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
which=${2:-memory}
build=${QQFRIENDS_FUZZ_BUILD:-build-fuzz}
cxx=${QQFRIENDS_FUZZ_CXX:-$(command -v clang++-14 || command -v clang++)}

case $which in
text)
    target=friendlist_text_fuzzer
    corpus=$build/corpus-text
    # Short inputs keep it at thousands a second (an input's time grows with
    # its length, see fuzz/README.md); the seams of the passes come from the
    # small pieces, as in the in-memory target, and every limit of a text
    # rule but a cell's (a group's label, a file name, a sheet name) is
    # reached in 2 KiB.
    max_len=2048
    ;;
memory)
    target=friendlist_memory_fuzzer
    corpus=$build/corpus-memory
    # Long inputs are slow and add little: the target cuts the passes' work
    # into small pieces itself, and the text target runs every text rule of
    # the workbook; a workbook of tens of rows takes the writer's every way.
    max_len=8192
    ;;
disk)
    target=friendlist_fuzzer
    corpus=$build/corpus
    # Inputs up to 256 KiB, so that the file passes cut the text into several pieces.
    max_len=262144
    ;;
vcard)
    # The CardDAV export's vCard reader (fuzz/vcard_fuzzer.cpp).
    target=vcard_fuzzer
    corpus=$build/corpus-vcard
    seeds=fuzz/corpus-vcard
    dict=fuzz/vcard.dict
    max_len=65536
    ;;
*)
    echo "usage: scripts/fuzz.sh [seconds] [text|memory|disk|vcard]" >&2
    exit 2
    ;;
esac

# The "fuzz" preset of fuzz/CMakePresets.json; QQFRIENDS_WERROR=ON in the
# environment (the test command's fuzz_friendlist) makes warnings errors.
cmake -S fuzz --preset fuzz -B "$build" -DCMAKE_CXX_COMPILER="$cxx" \
    -DQQFRIENDS_WERROR="${QQFRIENDS_WERROR:-OFF}" >/dev/null
cmake --build "$build" -j"$(nproc)" --target "$target"

mkdir -p "$corpus" "$build/artifacts"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
"$build/$target" \
    -max_total_time="$seconds" -max_len="$max_len" -len_control=200 -timeout=30 -rss_limit_mb=4096 \
    -dict="${dict:-fuzz/friendlist.dict}" -artifact_prefix="$build/artifacts/" -print_final_stats=1 \
    "$corpus" "${seeds:-fuzz/corpus}"
