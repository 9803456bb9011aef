#!/usr/bin/env bash
# Fuzzes the property-list reader with libFuzzer (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) for the given number of seconds (default 600).
# The seed corpus is made from the test fixtures: the plist blobs, and the
# request and response blobs of the test databases and of the real one.
# Findings are written to build/fuzz/findings/; turn each into a regression
# test in tests/cache/PlistReaderTest.cpp.
# Usage: tools/fuzz.sh [seconds]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
build="$root/build/fuzz"

cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDROVEMARK_FUZZ=ON >/dev/null
cmake --build "$build" --target plist_fuzzer fixtures -j2

seeds="$build/seeds"
corpus="$build/corpus"
findings="$build/findings"
rm -rf "$seeds"
mkdir -p "$seeds" "$corpus" "$findings"
cp "$build"/fixtures/plist/*.bin "$seeds"/
python3 - "$build/fixtures" "$root/../shared/fixtures/real/mackeeper_cache.db" "$seeds" <<'PY'
import pathlib, sqlite3, sys
fixtures, real, seeds = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
dbs = [fixtures / "cache_rows.db", fixtures / "cache_ten.db"] + ([real] if real.exists() else [])
n = 0
for db in dbs:
    con = sqlite3.connect("file:%s?immutable=1" % db.as_posix(), uri=True)
    for i, (resp, req) in enumerate(con.execute("SELECT response_object, request_object FROM cfurl_cache_blob_data")):
        if i >= 40:
            break
        for blob in (resp, req):
            if blob:
                (seeds / ("db%03d.bin" % n)).write_bytes(blob)
                n += 1
    con.close()
PY

echo "fuzzing for $seconds seconds; corpus $corpus, findings $findings"
cd "$findings"
"$build/tests/fuzz/plist_fuzzer" "$corpus" "$seeds" -max_total_time="$seconds" -timeout=10 \
    -max_len=70000 -rss_limit_mb=2048 -artifact_prefix="$findings/" -print_final_stats=1
