#!/usr/bin/env bash
# Times drovemark.exe's main window under Wine and Xvfb on a generated cache
# database (bench/win32/WindowBench.cpp): start to a filled, sorted list,
# header sorts, Select All, Stop half way through a load; and the
# command-line export of the same database by the same drovemark.exe, which
# the filled list is measured against.
# Usage: bench/window-windows.sh [ROWS] [REPEATS]   (default 100000 rows, 3 runs)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rows=${1:-100000}
repeats=${2:-3}
windows_build=${BENCH_WINDOWS_BUILD_DIR:-$root/build/windows}
data=${BENCH_BUILD_DIR:-$root/build/bench}

cmake -S "$root" -B "$windows_build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64-posix.cmake" \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$windows_build" -j2 --target drovemark window_bench >/dev/null

mkdir -p "$data"
db=$data/bench_cache_$rows.db
[ -f "$db" ] || python3 "$root/tests/fixtures/make_sample_cache.py" "$db" --rows "$rows"
out=$(mktemp -d)
export WINEPREFIX=$windows_build/wineprefix LC_ALL=en_US.UTF-8 TZ=UTC
cleanup() { wineserver -k 2>/dev/null || true; rm -rf "$out"; }
trap cleanup EXIT
cp "$windows_build/drovemark.exe" "$windows_build/bench/window_bench.exe" "$out/"
"$root/cmake/wine-run.sh" "$WINEPREFIX" cmd /c exit 0 >/dev/null 2>&1 || true
wineserver -k 2>/dev/null || true
wine_db="Z:$(echo "$db" | tr / '\\')"
wine_out="Z:$(echo "$out/export.txt" | tr / '\\')"

xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash -c '
    run() { "'"$root"'/cmake/wine-run.sh" "$WINEPREFIX" "$@"; }
    run "'"$out"'/drovemark.exe" /stab "'"$wine_out"'" /loadfile "'"$wine_db"'" >/dev/null 2>&1   # warm up
    best=""
    for _ in $(seq '"$repeats"'); do
        start=$(date +%s.%N)
        run "'"$out"'/drovemark.exe" /stab "'"$wine_out"'" /loadfile "'"$wine_db"'" >/dev/null 2>&1
        end=$(date +%s.%N)
        t=$(echo "$end - $start" | bc)
        if [ -z "$best" ] || [ "$(echo "$t < $best" | bc)" = 1 ]; then best=$t; fi
    done
    printf "command-line export /stab of the same rows, whole process: %.3f s (best of %s)\n" "$best" '"$repeats"'
    run "'"$out"'/window_bench.exe" "'"$wine_db"'" '"$repeats"' 2>/dev/null
    wineserver -k 2>/dev/null || true'
