#!/usr/bin/env bash
# Compares the command-line exports of two builds of the program, byte for
# byte: every save format, unsorted, sorted by the command line's keys and by
# the saved default, of the real databases in ../shared (copies in a scratch
# folder) and of a generated one. For changes that must leave every report as
# it was: build the program before and after, then
#   tools/compare-exports.sh OLD_PROGRAM NEW_PROGRAM
# Prints the reports that differ; exits 1 when any does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
old=$1
new=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8 TZ=UTC XDG_CONFIG_HOME=$work/config

real=$root/../shared/fixtures/real
cp "$real/mackeeper_cache.db" "$work/mackeeper.db"
cp -r "$real/ios17_safari" "$work/ios17" && chmod -R u+w "$work/ios17"
python3 "$root/tests/fixtures/make_sample_cache.py" "$work/generated.db" --rows 3000 >/dev/null

export_all() {   # PROGRAM OUT
    mkdir -p "$2"
    for db in "$work/mackeeper.db" "$work/generated.db" "$work/ios17/Cache.db"; do
        name=$(basename "$(dirname "$db")")_$(basename "$db")
        for f in stext stab stabular scomma shtml sverhtml sxml; do
            "$1" /$f "$2/$name.$f.unsorted" /loadfile "$db" /nosort
            "$1" /$f "$2/$name.$f.sorted" /loadfile "$db" /sort "~Content Length" /sort URL
            "$1" /$f "$2/$name.$f.default" /loadfile "$db"
        done
    done
}
export_all "$old" "$work/old"
export_all "$new" "$work/new"
if diff -rq "$work/old" "$work/new"; then
    echo "all $(ls "$work/new" | wc -l) reports are identical"
else
    exit 1
fi
