#!/usr/bin/env bash
# Times the property-list decoding alone, blobs held in memory: the rows of a
# generated cache database and of the real one (with a digest of the entries
# they give, which must not change between builds), and the costliest blobs
# known (bench/hostile_blobs.py) of about SIZE bytes and of just under 1 MiB
# (the largest blob whose references count as near, Limits.h).
# Usage: bench/decode.sh [ROWS] [SIZE]     (default 100000 rows, 16 MiB blobs)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rows=${1:-100000}
size=${2:-16777216}
build=${BENCH_BUILD_DIR:-$root/build/bench}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target plist_bench >/dev/null
db=$build/bench_cache_$rows.db
[ -f "$db" ] || python3 "$root/tests/fixtures/make_sample_cache.py" "$db" --rows "$rows"
args=(--db "$db")
real=$root/../shared/fixtures/real/mackeeper_cache.db
[ -f "$real" ] && args+=(--db "$real")
for bytes in "$size" 1040000; do
    blobs=$build/hostile_blobs_$bytes
    [ -d "$blobs" ] || python3 "$root/bench/hostile_blobs.py" "$blobs" "$bytes" >/dev/null
    args+=("$blobs"/*.bin)
done
"$build/bench/plist_bench" "${args[@]}"
