#!/usr/bin/env bash
# The main job on a built-in sample: sets the machine up, builds the native
# program, makes a realistic sample cache database and exports it - a
# tabular report to standard output and an HTML report file.
# Usage: tools/demo.sh [rows]   (default 25)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
rows=${1:-25}

bash tools/setup.sh
cmake -S . -B build/native -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/native -j"$(nproc 2>/dev/null || echo 2)" --target drovemark >/dev/null

demo=build/demo
rm -rf "$demo"
mkdir -p "$demo/config"
python3 tests/fixtures/make_sample_cache.py "$demo/Cache.db" --rows "$rows"
export XDG_CONFIG_HOME="$root/$demo/config"   # a settings folder of its own

echo "== $rows cached URLs of $demo/Cache.db, by content length, largest first"
# The reports are UTF-16 (with a byte-order mark), as on Windows; iconv makes them readable here.
build/native/drovemark /stabular "" /loadfile "$demo/Cache.db" /sort "~Content Length" | iconv -f UTF-16 -t UTF-8

build/native/drovemark /shtml "$demo/report.html" /loadfile "$demo/Cache.db"
echo "== HTML report: $root/$demo/report.html"
