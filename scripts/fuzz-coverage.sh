#!/usr/bin/env bash
# Line coverage of extract/ reached by a fuzzing corpus: builds the fuzz
# targets with clang's source-based coverage (no sanitizers) into
# build-fuzz-cov/, runs every input of the corpus once, and prints llvm-cov's
# report for the files of extract/. Installs clang-14 and llvm-14 where they
# are missing (scripts/setup.sh; root or sudo), or says what is missing.
#   scripts/fuzz-coverage.sh [memory|disk|all] [corpus folder...]
# memory: the in-memory target over build-fuzz/corpus-memory and fuzz/corpus;
# disk: the disk-backed target over build-fuzz/corpus and fuzz/corpus;
# all (the default): each over its own corpus, the two reports in one.
set -euo pipefail
cd "$(dirname "$0")/.."
which=${1:-all}
shift || true
case $which in
memory) targets=(friendlist_memory_fuzzer) ;;
disk) targets=(friendlist_fuzzer) ;;
all) targets=(friendlist_memory_fuzzer friendlist_fuzzer) ;;
*) echo "usage: scripts/fuzz-coverage.sh [memory|disk|all] [corpus folder...]" >&2; exit 2 ;;
esac

source scripts/setup.sh
find_tools() {
    cxx=${QQFRIENDS_FUZZ_CXX:-$(command -v clang++-14 || command -v clang++ || true)}
    profdata=$(command -v llvm-profdata-14 || command -v llvm-profdata || true)
    cov=$(command -v llvm-cov-14 || command -v llvm-cov || true)
}
find_tools
if [[ -z $cxx || -z $profdata || -z $cov ]]; then
    qqfriends_install_packages "${qqfriends_coverage_packages[@]}" || true
    find_tools
fi
missing=()
[[ -n $cxx ]] || missing+=("clang++ (clang-14, libclang-rt-14-dev)")
[[ -n $profdata ]] || missing+=("llvm-profdata (llvm-14)")
[[ -n $cov ]] || missing+=("llvm-cov (llvm-14)")
if ((${#missing[@]})); then
    echo "fuzz-coverage: missing ${missing[*]}; as root: scripts/setup.sh's coverage packages" >&2
    exit 2
fi

build=${QQFRIENDS_FUZZ_COVERAGE_BUILD:-build-fuzz-cov}
cmake -S fuzz --preset fuzz-coverage -B "$build" -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

rm -f "$build"/*.profraw
objects=()
for target in "${targets[@]}"; do
    corpora=("$@")
    if ((${#corpora[@]} == 0)); then
        case $target in
        friendlist_memory_fuzzer) corpora=(build-fuzz/corpus-memory fuzz/corpus) ;;
        friendlist_fuzzer) corpora=(build-fuzz/corpus fuzz/corpus) ;;
        esac
    fi
    existing=()
    for corpus in "${corpora[@]}"; do
        [[ -d $corpus ]] && existing+=("$corpus")
    done
    # -runs=0: every input of the corpora runs once, nothing new is made.
    LLVM_PROFILE_FILE="$build/$target.%p.profraw" "$build/$target" -runs=0 -max_len=262144 \
        "${existing[@]}" >"$build/replay-$target.log" 2>&1
    echo "$target: $(grep -o 'INITED.*' "$build/replay-$target.log" | head -1)"
    # llvm-cov takes the first program as such, the others after -object.
    ((${#objects[@]})) && objects+=(-object)
    objects+=("$build/$target")
done
"$profdata" merge -sparse "$build"/*.profraw -o "$build/fuzz.profdata"
# The files of extract/. Ninja names the sources from the build folder
# ("build-fuzz-cov/../extract/..."): read as the tree's own paths.
"$cov" report "${objects[@]}" -instr-profile="$build/fuzz.profdata" \
    -path-equivalence="$(cd "$build" && pwd)/..,$PWD" "$PWD/extract/" 2>/dev/null
