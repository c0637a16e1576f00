#!/usr/bin/env bash
# Line coverage of extract/ reached by a fuzzing corpus: builds a fuzz target
# with clang's source-based coverage (no sanitizers) into build-fuzz-cov/,
# runs every input of the corpus once, and prints llvm-cov's report for the
# files of extract/ (Debian: llvm-14).
#   scripts/fuzz-coverage.sh [memory|disk] [corpus folder...]
# Default: the in-memory target over build-fuzz/corpus-memory and fuzz/corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
which=${1:-memory}
shift || true
case $which in
memory) target=friendlist_memory_fuzzer; default_corpus=build-fuzz/corpus-memory ;;
disk) target=friendlist_fuzzer; default_corpus=build-fuzz/corpus ;;
*) echo "usage: scripts/fuzz-coverage.sh [memory|disk] [corpus folder...]" >&2; exit 2 ;;
esac
corpora=("$@")
((${#corpora[@]})) || corpora=("$default_corpus" fuzz/corpus)

build=${QQFRIENDS_FUZZ_COVERAGE_BUILD:-build-fuzz-cov}
cxx=${QQFRIENDS_FUZZ_CXX:-$(command -v clang++-14 || command -v clang++)}
profdata=$(command -v llvm-profdata-14 || command -v llvm-profdata)
cov=$(command -v llvm-cov-14 || command -v llvm-cov)

cmake -S fuzz --preset fuzz-coverage -B "$build" -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
cmake --build "$build" -j"$(nproc)" --target "$target"

rm -f "$build"/*.profraw
# -runs=0: every input of the corpora runs once, nothing new is made.
LLVM_PROFILE_FILE="$build/$target.%p.profraw" "$build/$target" -runs=0 -max_len=262144 \
    "${corpora[@]}" >"$build/replay.log" 2>&1
"$profdata" merge -sparse "$build"/*.profraw -o "$build/$target.profdata"
echo "Inputs replayed: $(grep -o 'INITED.*' "$build/replay.log" | head -1)"
"$cov" report "$build/$target" -instr-profile="$build/$target.profdata" \
    "$PWD/extract/" 2>/dev/null
