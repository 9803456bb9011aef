#!/usr/bin/env bash
# Times the whole command-line export of a generated cache database
# (tab-delimited and XML) against a process that only scans the same blobs
# with SQLite, one that scans and decodes them as the program does and keeps
# nothing, and a Python plistlib program writing the same tab-delimited
# report. Whole processes, REPEATS rounds.
# Usage: bench/export.sh [ROWS] [REPEATS]     (default 100000 rows, 5 runs)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rows=${1:-100000}
repeats=${2:-5}
build=${BENCH_BUILD_DIR:-$root/build/bench}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target drovemark blob_scan decode_scan write_floor >/dev/null
db=$build/bench_cache_$rows.db
[ -f "$db" ] || python3 "$root/tests/fixtures/make_sample_cache.py" "$db" --rows "$rows"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export XDG_CONFIG_HOME=$out/config LC_ALL=C TZ=UTC

# wall seconds of one run of the command
seconds() {
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    echo "$end - $start" | bc
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# Rounds of scan, /stab, /sxml and sorted /stab back to back: the machine's
# speed can drift between rounds, so each round's ratios to its own scan are
# kept, and the medians of times and of ratios reported.
"$build/bench/blob_scan" "$db" >/dev/null   # warm the page cache
scans=() decodes=() tabs=() xmls=() sorteds=() rdecode=() rtab=() rxml=() rsorted=()
for _ in $(seq "$repeats"); do
    s=$(seconds "$build/bench/blob_scan" "$db")
    d=$(seconds "$build/bench/decode_scan" "$db")
    t=$(seconds "$build/drovemark" /stab "$out/r.txt" /loadfile "$db" /nosort)
    x=$(seconds "$build/drovemark" /sxml "$out/r.xml" /loadfile "$db" /nosort)
    o=$(seconds "$build/drovemark" /stab "$out/s.txt" /loadfile "$db")
    scans+=("$s") decodes+=("$d") tabs+=("$t") xmls+=("$x") sorteds+=("$o")
    rdecode+=("$(echo "$d / $s" | bc -l)") rtab+=("$(echo "$t / $s" | bc -l)") rxml+=("$(echo "$x / $s" | bc -l)") rsorted+=("$(echo "$o / $s" | bc -l)")
done
scan=$(printf '%s\n' "${scans[@]}" | median)
decode=$(printf '%s\n' "${decodes[@]}" | median)
tab=$(printf '%s\n' "${tabs[@]}" | median)
xml=$(printf '%s\n' "${xmls[@]}" | median)
sorted=$(printf '%s\n' "${sorteds[@]}" | median)
python=$(for _ in $(seq "$repeats"); do seconds python3 "$root/bench/python_export.py" "$db" "$out/p.txt"; done | median)
# The writing alone: as many writes as the /stab report has records (the
# title line and one per row), each of the report's average record size.
records=$((rows + 1))
record_bytes=$(( $(stat -c %s "$out/r.txt") / records ))
floor=$(for _ in $(seq "$repeats"); do "$build/bench/write_floor" "$out/w.txt" "$records" "$record_bytes"; done | median)
cmp -s "$out/r.txt" "$out/p.txt" && same=identical || same=DIFFERENT

printf 'rows: %s (%s rounds, whole processes, median wall seconds; ratio: median of the rounds)\n' "$rows" "$repeats"
printf '  plain SQLite scan of the blobs   %8.3f\n' "$scan"
printf '  scan and decoding, nothing else %8.3f   %5.2fx the scan (the program'"'"'s scan, entries dropped)\n' "$decode" "$(printf '%s\n' "${rdecode[@]}" | median)"
printf '  export /stab (no sort)           %8.3f   %5.2fx the scan\n' "$tab" "$(printf '%s\n' "${rtab[@]}" | median)"
printf '  export /sxml (no sort)           %8.3f   %5.2fx the scan\n' "$xml" "$(printf '%s\n' "${rxml[@]}" | median)"
printf '  export /stab (sorted by name)    %8.3f   %5.2fx the scan\n' "$sorted" "$(printf '%s\n' "${rsorted[@]}" | median)"
printf '  %s writes of %s bytes alone      %8.3f   %5.2fx the scan (one write per record, nothing else)\n' \
       "$records" "$record_bytes" "$floor" "$(echo "$floor / $scan" | bc -l)"
printf '  Python plistlib /stab            %8.3f   %5.1fx slower than the export (reports %s)\n' \
       "$python" "$(echo "$python / $tab" | bc -l)" "$same"
