#!/usr/bin/env bash
# Builds qqfriends and its benchmarks as a release build (the "bench" preset:
# build-bench, or $QQFRIENDS_BENCH_BUILD) and prints every figure of
# BENCHMARKS.md: each a ratio against a baseline measured in the same run,
# with its absolute times.
#   scripts/bench.sh [--only extract,formats,click,startup,scaling,structure,longlists] [--runs N]
# Takes about a quarter of an hour once built; needs Xvfb, python3, iconv.
# Every program runs on two cores (taskset; QQFRIENDS_BENCH_CPUS, default 0,1),
# the baselines too, so that other work on the machine takes no core from them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build=${QQFRIENDS_BENCH_BUILD:-build-bench}
cmake --preset bench -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target qqfriends qqfriends-extract \
    bench_gen_pagetext bench_passes bench_startup_minimal bench_click bench_structure \
    bench_longlists
exec xvfb-run -a -s "-screen 0 1280x1024x24" \
    taskset -c "${QQFRIENDS_BENCH_CPUS:-0,1}" python3 bench/run_bench.py "$build" "$@"
