#!/usr/bin/env bash
# The peak memory (maximum resident set, /usr/bin/time -v) of the command-line
# export of a database whose rows hold the longest texts a row can hold
# (bench/large_texts_cache.py): unsorted (/nosort, written while read) and
# sorted, tab-delimited.
# Usage: bench/export-memory.sh [ROWS]     (default 2100 rows, about 140 MB)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rows=${1:-2100}
build=${BENCH_BUILD_DIR:-$root/build/bench}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target drovemark >/dev/null
db=$build/large_texts_$rows.db
[ -f "$db" ] || python3 "$root/bench/large_texts_cache.py" "$db" --rows "$rows"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export XDG_CONFIG_HOME=$out/config LC_ALL=C TZ=UTC

peak() {   # the maximum resident set of one run, in MB
    /usr/bin/time -v "$@" 2>&1 >/dev/null | awk '/Maximum resident set size/ {printf "%.0f", $6 / 1024}'
}
echo "$db: $(du -m "$db" | cut -f1) MB, $rows rows"
echo "unsorted (/nosort): peak $(peak "$build/drovemark" /stab "$out/r.txt" /loadfile "$db" /nosort) MB"
echo "sorted:             peak $(peak "$build/drovemark" /stab "$out/s.txt" /loadfile "$db") MB"
