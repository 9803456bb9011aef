#!/usr/bin/env python3
"""Every row a cache's files hold ("/recover", View > Recover Deleted Rows) on
a copy of the cache with a log history (tests/fixtures/fx_every_row.py): rows
of the main file and of the log, rows deleted since an earlier commit in
their last state, body files without a row; the JSON Lines, the evidence
record and the window say where each came from, a run without the switch
writes the rows SQLite shows, and every file stays as it was."""
import hashlib
import json
import os
import pathlib
import shutil
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import harness   # noqa: E402
from harness import windows_only   # noqa: E402
from test_export import tab_rows   # noqa: E402
from test_hashlog import parse_record   # noqa: E402

# entry -> (source, Server) of the cache with a log history
EXPECTED = {1: ("main", "server-1"), 5: ("main", "server-5"), 6: ("main", "server-6"),
            4: ("log", "server-4-changed"), 7: ("log", "server-7"), 8: ("log", "server-8"),
            2: ("log-history", "server-2"), 3: ("log-history", "server-3-changed")}
BODY_FILES = {"0F0F0F0F-0000-4000-8000-0000000000FF": "image/png", "notes.txt": "text/plain"}


def copy_history(program):
    folder = program.work / "history"
    shutil.copytree(program.fixtures / "every_row" / "history", folder)
    return folder / "Cache.db"


def files_state(folder):
    """Every file below the folder with its digest and modification time, and the folders' times."""
    out = {}
    for root, dirs, files in os.walk(folder):
        out[root] = os.stat(root).st_mtime_ns
        for name in files:
            p = pathlib.Path(root) / name
            out[str(p)] = (hashlib.sha256(p.read_bytes()).hexdigest(), p.stat().st_mtime_ns)
    return out


def json_lines(program, db, *switches):
    out = program.work / "rows.jsonl"
    rc, _, err = program.run("/sjsonl", program.path_arg(out), "/loadfile", program.path_arg(db), *switches)
    assert rc == 0, (rc, err)
    return [json.loads(line) for line in out.read_bytes().decode("utf-8").splitlines()]


def test_recover_gives_every_row_with_its_source(program):
    db = copy_history(program)
    before = files_state(db.parent)
    for order in ([], ["/nosort"]):
        objects = json_lines(program, db, "/recover", *order)
        rows = {o["entry_id"]: (o["source"], o["server"]) for o in objects if o["entry_id"] is not None}
        assert rows == EXPECTED, rows
        files = {o["body"]["file"]: o for o in objects if o["entry_id"] is None}
        assert sorted(files) == sorted(BODY_FILES), files
        for name, o in files.items():
            assert o["source"] == "body-file" and o["url"] is None and o["content_type"] == BODY_FILES[name], o
            data = (db.parent / "fsCachedData" / name).read_bytes()
            assert o["body"]["size"] == len(data) and o["body"]["sha256"] == hashlib.sha256(data).hexdigest(), o
        # The row whose body file is gone says so; the deleted rows' bodies are read from their own state.
        by_id = {o["entry_id"]: o for o in objects}
        assert by_id[6]["body"]["location"] == "missing", by_id[6]
        assert by_id[2]["body"]["sha256"] == hashlib.sha256(b"body of row 2 " * 20).hexdigest(), by_id[2]
    assert files_state(db.parent) == before


def test_records_on_free_pages_are_rows_of_their_own(program):
    folder = program.work / "freed"
    shutil.copytree(program.fixtures / "every_row" / "freed", folder)
    db = folder / "Cache.db"
    before = files_state(folder)
    objects = json_lines(program, db, "/recover")
    live = {o["entry_id"] for o in objects if o["source"] == "main"}
    assert live == set(range(1, 11)) | set(range(31, 41)), sorted(live)
    freed = [o for o in objects if o["source"] == "free-pages"]
    assert len(freed) >= 4, objects
    for o in freed:   # rows 11 to 30 were deleted; a recovered row is one of them, as it was
        assert 11 <= o["entry_id"] <= 30 and o["server"] == "server-%d" % o["entry_id"], o
        assert o["url"] == "http://example.com/row/%d" % o["entry_id"], o
    assert files_state(folder) == before
    assert sorted(p.name for p in folder.iterdir()) == ["Cache.db"]   # nothing beside it


def test_without_recover_the_rows_are_those_sqlite_shows(program):
    db = copy_history(program)
    before = files_state(db.parent)
    objects = json_lines(program, db)
    assert {o["entry_id"]: o["source"] for o in objects} == {k: v[0] for k, v in EXPECTED.items()
                                                             if v[0] in ("main", "log")}
    out = program.work / "rows.txt"
    rc, _, err = program.run("/stab", program.path_arg(out), "/loadfile", program.path_arg(db))
    assert rc == 0, (rc, err)
    assert len(tab_rows(out.read_bytes())) == 1 + 6
    assert files_state(db.parent) == before


def test_the_copy_takes_each_body_from_where_its_row_came_from(program):
    import csv
    db = copy_history(program)
    before = files_state(db.parent)
    out = program.work / "bodies"
    rc, _, err = program.run("/copycachefiles", program.path_arg(out), "/loadfile", program.path_arg(db), "/recover")
    assert rc == 1 and b"Copied 9 cached bodies" in err, (rc, err)   # row 6's body file is missing
    rows = list(csv.DictReader((out / "manifest.csv").read_bytes().decode("utf-8").splitlines()))
    by_target = {r["target"]: r for r in rows if r["outcome"] == "copied"}
    # The deleted rows' bodies come from the log's earlier states, the body files from themselves.
    for n in (2, 3):
        assert by_target["%d.txt" % n]["source"] == "log-history", rows
        assert (out / ("%d.txt" % n)).read_bytes() == ("body of row %d " % n).encode() * 20
    for name in BODY_FILES:
        assert by_target[name]["source"] == "body-file" and by_target[name]["entry"] == "", rows
        assert (out / name).read_bytes() == (db.parent / "fsCachedData" / name).read_bytes()
    for target, r in by_target.items():
        assert r["sha256"] == hashlib.sha256((out / target).read_bytes()).hexdigest(), r
    assert files_state(db.parent) == before


def test_the_evidence_record_counts_every_source(program):
    db = copy_history(program)
    before = files_state(db.parent)
    record_path = program.work / "record.txt"
    rc, _, err = program.run("/hashlog", program.path_arg(record_path), "/loadfile", program.path_arg(db), "/recover")
    assert rc == 0, (rc, err)
    record = parse_record(record_path.read_bytes().decode("utf-8"))
    assert record["rows"] == {"main": 3, "log": 3, "log-history": 2, "free-pages": 0, "body-file": 2,
                              "total": 10}, record["rows"]
    assert record["verdict"].startswith("unchanged"), record["verdict"]
    assert files_state(db.parent) == before


@windows_only
def test_the_window_marks_every_row_that_is_not_live(program):
    db = copy_history(program)
    before = files_state(db.parent)
    # The twelve columns, then the eleven hidden ones, then Source shown after the twelve.
    placements = [(100, p) for p in range(12)] + [(0, 13 + p) for p in range(11)] + [(90, 12)]
    hexes = ["%02X %02X %02X %02X" % (w & 255, w >> 8, p & 255, p >> 8) for w, p in placements]
    settings = program.settings_file()
    settings.write_bytes(("[General]\r\nRecoverDeletedRows=1\r\nSort=0\r\nColumns=%s\r\n" % " ".join(hexes))
                         .encode("ascii"))
    running = program.start("/loadfile", program.path_arg(db))
    state = running.wait_loaded(program.path_arg(db))
    assert state["rows"] == "10", state
    assert "3 main, 3 log, 2 deleted, 2 body files" in state["status"], state
    sources = running.column(23)
    assert sorted(sources) == sorted(["main"] * 3 + ["log"] * 3 + ["log-history"] * 2 + ["body-file"] * 2), sources
    names = running.column(0)   # a body file without a row is known by its own name
    assert sorted(n for n, s in zip(names, sources) if s == "body-file") == sorted(BODY_FILES), (names, sources)
    running.screenshot("every-row-recovered")
    assert running.close() == 0
    assert "RecoverDeletedRows=1" in settings.read_bytes().decode("utf-16-le", errors="ignore") or \
        b"RecoverDeletedRows=1" in settings.read_bytes()
    assert files_state(db.parent) == before


if __name__ == "__main__":
    sys.exit(harness.main([test_recover_gives_every_row_with_its_source,
                           test_records_on_free_pages_are_rows_of_their_own,
                           test_the_copy_takes_each_body_from_where_its_row_came_from,
                           test_without_recover_the_rows_are_those_sqlite_shows,
                           test_the_evidence_record_counts_every_source,
                           test_the_window_marks_every_row_that_is_not_live]))
