#!/usr/bin/env bash
# Fuzzes a reader of outside data with libFuzzer (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) for the given number of seconds (default 600):
#   plist    the property-list reader (the default). Its seed corpus is made
#            from the test fixtures: the plist blobs, and the request and
#            response blobs of the test databases and of the real one.
#   profile  the settings and language files' snapshot, against the
#            line-by-line reader; seeds are settings and language files.
#   body     the details pane's view of a cached body (inflating, text or
#            hex); seeds are small gzip, deflate, text and image bodies.
#   log      the write-ahead log's layout (header, checksum chain, commits);
#            seeds are the test caches' logs, whole and damaged.
# Findings are written to build/fuzz/findings/ (build/fuzz/findings-<target>/);
# turn each into a regression test (tests/cache/PlistReaderTest.cpp,
# tests/platform/ProfileTest.cpp, tests/report/EntryTextTest.cpp,
# tests/cache/EvidenceScanTest.cpp).
# Usage: tools/fuzz.sh [seconds] [plist|profile|body|log]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
target=${2:-plist}
build="$root/build/fuzz"

cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDROVEMARK_FUZZ=ON >/dev/null

# The seeds of each target, written into the folder given.
seeds_profile() {
    printf '[General]\r\nSort=3\r\nCopyFilesFolder="  C:\\Cache Files  "\r\nWinPos=2C 00 00 00\r\n' > "$1/settings.cfg"
    printf '; translation\n[general]\nrtl=1\ncharset=utf-8\n[strings]\n8=Liste\n1003='"'"'Adresse'"'"'\n[menu_102]\n40001 = &Speichern\n' \
        > "$1/language.ini"
    printf '\xff\xfe[\x00s\x00]\x00\r\x00\n\x008\x00=\x00\xe9\x00\r\x00\n\x00' > "$1/utf16.ini"
}

seeds_body() {
    # The first byte picks the encoding (low 3 bits: none, gzip, deflate, ...), the rest is the body.
    python3 - "$1" <<'PY'
import pathlib, sys, zlib
seeds = pathlib.Path(sys.argv[1])
text = b"<?xml version='1.0'?><plist><dict><key>a</key><string>caf\xc3\xa9</string></dict></plist>\n" * 4
gz = zlib.compressobj(9, zlib.DEFLATED, 31)
seeds.joinpath("gzip.bin").write_bytes(b"\x01" + gz.compress(text) + gz.flush())
seeds.joinpath("deflate.bin").write_bytes(b"\x02" + zlib.compress(text))
raw = zlib.compressobj(9, zlib.DEFLATED, -15)
seeds.joinpath("raw.bin").write_bytes(b"\x02" + raw.compress(text) + raw.flush())
seeds.joinpath("text.bin").write_bytes(b"\x00" + text + b"\x1b[2J\r\n\xe2\x80\xae")
seeds.joinpath("png.bin").write_bytes(b"\x08\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR" + bytes(range(256)))
PY
}

seeds_plist() {
    cp "$build"/fixtures/plist/*.bin "$1"/
    python3 - "$build/fixtures" "$root/../shared/fixtures/real/mackeeper_cache.db" "$1" <<'PY'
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
}

seeds_log() {
    # Logs of 1024-byte pages keep the seeds small: a copy of the test log
    # with smaller pages, made by SQLite, and damaged forms of it.
    python3 - "$1" <<'PY'
import pathlib, shutil, sqlite3, sys, tempfile
seeds = pathlib.Path(sys.argv[1])
work = pathlib.Path(tempfile.mkdtemp())
con = sqlite3.connect(str(work / "c.db"))
con.execute("PRAGMA page_size=1024")
con.execute("PRAGMA journal_mode=WAL")
con.execute("PRAGMA wal_autocheckpoint=0")
con.execute("CREATE TABLE t(a INTEGER PRIMARY KEY, b BLOB)")
for i in range(6):
    con.execute("INSERT INTO t VALUES (?, ?)", (i, bytes([i]) * 300))
    con.commit()
con.execute("DELETE FROM t WHERE a < 3")
con.commit()
log = (work / "c.db-wal").read_bytes()
shutil.copyfile(work / "c.db-wal", seeds / "log.bin")
con.close()
shutil.rmtree(work, ignore_errors=True)
broken = bytearray(log); broken[32 + 24 + 7] ^= 1
seeds.joinpath("broken.bin").write_bytes(bytes(broken))
seeds.joinpath("cut.bin").write_bytes(log[: len(log) // 2 + 5])
seeds.joinpath("header.bin").write_bytes(log[:32])
PY
}

# The plist target keeps the folder names it always had.
case "$target" in
    plist) suffix=""; extra_targets=fixtures ;;
    profile|body|log) suffix="-$target"; extra_targets="" ;;
    *) echo "fuzz.sh: no target $target (plist, profile, body, log)" >&2; exit 2 ;;
esac
cmake --build "$build" --target "${target}_fuzzer" $extra_targets -j2
seeds="$build/seeds$suffix"
corpus="$build/corpus$suffix"
findings="$build/findings$suffix"
rm -rf "$seeds"
mkdir -p "$seeds" "$corpus" "$findings"
"seeds_$target" "$seeds"
echo "fuzzing the $target reader for $seconds seconds; corpus $corpus, findings $findings"
cd "$findings"
"$build/tests/fuzz/${target}_fuzzer" "$corpus" "$seeds" -max_total_time="$seconds" -timeout=10 \
    -max_len=70000 -rss_limit_mb=2048 -artifact_prefix="$findings/" -print_final_stats=1
