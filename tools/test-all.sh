#!/usr/bin/env bash
# Sets the machine up, builds both programs and runs every test: the native
# build's tests, the same tests built with AddressSanitizer and UBSan (and a
# short run of the property-list fuzzer), then the Windows build's tests
# under Wine and Xvfb.
# Usage: tools/test-all.sh [native|sanitized|windows]   (default: all three)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
which=${1:-all}
jobs=$(nproc 2>/dev/null || echo 2)

bash tools/setup.sh

export LC_ALL=C.UTF-8 TZ=UTC

run_native() {
    echo "== native build"
    cmake -S . -B build/native -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build/native -j"$jobs"
    # Every benchmark builds (none is run) and every script parses: the
    # scripts the README names keep working.
    cmake --build build/native -j"$jobs" --target benchmarks
    for script in bench/*.sh tools/*.sh; do bash -n "$script"; done
    echo "== native tests"
    ctest --test-dir build/native -j"$jobs" --output-on-failure --timeout 300
}

run_windows() {
    echo "== windows build"
    cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64-posix.cmake" \
          -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build/windows -j"$jobs"
    cmake --build build/windows -j"$jobs" --target benchmarks
    echo "== windows tests (Wine)"
    # Wine takes its locale from LC_ALL; pin what the tests expect.
    export LC_ALL=en_US.UTF-8 WINEPREFIX="$root/build/windows/wineprefix"
    wineserver -k 2>/dev/null || true
    cmake/wine-run.sh "$WINEPREFIX" cmd /c exit 0 >/dev/null 2>&1 || true
    wineserver -k 2>/dev/null || true
    xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
        sh -c 'trap "wineserver -k 2>/dev/null" EXIT; ctest --test-dir build/windows -j2 --output-on-failure --timeout 300'
}

run_sanitized() {
    echo "== native build with AddressSanitizer and UBSan, and its tests"
    bash tools/test-sanitized.sh
    # The fuzz target is built from its own list of sources: a short run
    # keeps it building and clean.
    echo "== property-list fuzzing, 20 seconds"
    bash tools/fuzz.sh 20
    echo "== settings and language file fuzzing, 20 seconds"
    bash tools/fuzz.sh 20 profile
    echo "== details pane body fuzzing, 20 seconds"
    bash tools/fuzz.sh 20 body
    echo "== write-ahead log fuzzing, 20 seconds"
    bash tools/fuzz.sh 20 log
}

case "$which" in
    native) run_native ;;
    sanitized) run_sanitized ;;
    windows) run_windows ;;
    all) run_native; run_sanitized; run_windows ;;
    *) echo "usage: $0 [native|sanitized|windows]" >&2; exit 2 ;;
esac
