#!/usr/bin/env bash
# Builds the benchmarks (Release) and times the load of a generated
# 100 000-row cache database. Usage: bench/run.sh [ROWS] [REPEATS]
# BENCH_BUILD_DIR chooses the build folder (default build/bench).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rows=${1:-100000}
repeats=${2:-5}
build=${BENCH_BUILD_DIR:-$root/build/bench}
case "$build" in /*) ;; *) build=$root/$build ;; esac

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target load_bench >/dev/null

db=$build/bench_cache_$rows.db
if [ ! -f "$db" ]; then
    echo "making $db ..."
    python3 "$root/tests/fixtures/make_sample_cache.py" "$db" --rows "$rows"
fi
"$build/bench/load_bench" "$db" "$repeats"
