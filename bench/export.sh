#!/usr/bin/env bash
# Times the whole command-line export of a generated cache database
# (tab-delimited and XML) against a process that only scans the same blobs
# with SQLite, and against a Python plistlib program writing the same
# tab-delimited report. Whole processes, median of REPEATS runs each.
# Usage: bench/export.sh [ROWS] [REPEATS]     (default 100000 rows, 5 runs)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rows=${1:-100000}
repeats=${2:-5}
build=${BENCH_BUILD_DIR:-$root/build/bench}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target drovemark blob_scan >/dev/null
db=$build/bench_cache_$rows.db
[ -f "$db" ] || python3 "$root/tests/fixtures/make_sample_cache.py" "$db" --rows "$rows"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export XDG_CONFIG_HOME=$out/config LC_ALL=C TZ=UTC

# median wall seconds of REPEATS runs of the command
median() {
    local times=()
    for _ in $(seq "$repeats"); do
        local start end
        start=$(date +%s.%N)
        "$@" >/dev/null
        end=$(date +%s.%N)
        times+=("$(echo "$end - $start" | bc)")
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}

"$build/bench/blob_scan" "$db" >/dev/null   # warm the page cache
scan=$(median "$build/bench/blob_scan" "$db")
tab=$(median "$build/drovemark" /stab "$out/r.txt" /loadfile "$db" /nosort)
xml=$(median "$build/drovemark" /sxml "$out/r.xml" /loadfile "$db" /nosort)
sorted=$(median "$build/drovemark" /stab "$out/s.txt" /loadfile "$db")
python=$(median python3 "$root/bench/python_export.py" "$db" "$out/p.txt")
cmp -s "$out/r.txt" "$out/p.txt" && same=identical || same=DIFFERENT

printf 'rows: %s (median of %s runs, whole processes, seconds)\n' "$rows" "$repeats"
printf '  plain SQLite scan of the blobs   %8.3f\n' "$scan"
printf '  export /stab (no sort)           %8.3f   %5.2fx the scan\n' "$tab" "$(echo "$tab / $scan" | bc -l)"
printf '  export /sxml (no sort)           %8.3f   %5.2fx the scan\n' "$xml" "$(echo "$xml / $scan" | bc -l)"
printf '  export /stab (sorted by name)    %8.3f   %5.2fx the scan\n' "$sorted" "$(echo "$sorted / $scan" | bc -l)"
printf '  Python plistlib /stab            %8.3f   %5.1fx slower than the export (reports %s)\n' \
       "$python" "$(echo "$python / $tab" | bc -l)" "$same"
