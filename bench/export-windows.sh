#!/usr/bin/env bash
# Times the Windows program under Wine beside the native program on the same
# generated cache database: the tab-delimited export, paired runs (native,
# then Windows, in each round), with one Wine server kept running for all
# rounds so that Wine's own start-up of its services is paid once, not per run.
# Reports the median seconds of each and the median of the rounds' ratios.
# Both programs are built as Release, each in a folder of its own.
# Usage: bench/export-windows.sh [ROWS] [REPEATS]   (default 100000 rows, 5 runs)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rows=${1:-100000}
repeats=${2:-5}
native_build=${BENCH_BUILD_DIR:-$root/build/bench}
windows_build=${BENCH_WINDOWS_BUILD_DIR:-$root/build/bench-windows}

cmake -S "$root" -B "$native_build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$native_build" -j2 --target drovemark >/dev/null
cmake -S "$root" -B "$windows_build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64-posix.cmake" \
      -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$windows_build" -j2 --target drovemark >/dev/null

db=$native_build/bench_cache_$rows.db
[ -f "$db" ] || python3 "$root/tests/fixtures/make_sample_cache.py" "$db" --rows "$rows"
out=$(mktemp -d)
export WINEPREFIX=$windows_build/wineprefix WINEDEBUG=-all LC_ALL=C TZ=UTC XDG_CONFIG_HOME=$out/config
cleanup() { wineserver -k 2>/dev/null || true; rm -rf "$out"; }
trap cleanup EXIT
# The program's copy with a settings file of its own beside it.
cp "$windows_build/drovemark.exe" "$out/drovemark.exe"
"$root/cmake/wine-run.sh" "$WINEPREFIX" cmd /c exit 0 >/dev/null 2>&1 || true
wineserver -p >/dev/null 2>&1 || true
wine_db="Z:$(echo "$db" | tr / '\\')"
wine_out="Z:$(echo "$out/w.txt" | tr / '\\')"

seconds() {
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    echo "$end - $start" | bc
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

wine "$out/drovemark.exe" /stab "$wine_out" /loadfile "$wine_db" /nosort >/dev/null 2>&1   # warm both caches
natives=() windows=() ratios=()
for _ in $(seq "$repeats"); do
    n=$(seconds "$native_build/drovemark" /stab "$out/n.txt" /loadfile "$db" /nosort)
    w=$(seconds wine "$out/drovemark.exe" /stab "$wine_out" /loadfile "$wine_db" /nosort)
    natives+=("$n") windows+=("$w") ratios+=("$(echo "$w / $n" | bc -l)")
done
[ "$(wc -c < "$out/n.txt")" -gt 0 ] && [ "$(wc -c < "$out/w.txt")" -gt 0 ] || { echo "an export wrote nothing" >&2; exit 1; }

printf 'rows: %s (%s paired rounds, whole processes, median wall seconds)\n' "$rows" "$repeats"
printf '  native /stab                 %8.3f\n' "$(printf '%s\n' "${natives[@]}" | median)"
printf '  drovemark.exe /stab (Wine)   %8.3f   %5.2fx the native program (median of the rounds)\n' \
       "$(printf '%s\n' "${windows[@]}" | median)" "$(printf '%s\n' "${ratios[@]}" | median)"
