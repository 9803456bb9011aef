#!/usr/bin/env python3
"""The record of the evidence ("/hashlog"): for a copy of the real capture
(../shared/fixtures/real/ios17_safari, WAL, -shm, fsCachedData) with and
without its -shm file, the record lists every file of the cache with the
SHA-256 that Python's hashlib computes, its size and modification time, says
nothing changed, and counts the rows the export wrote; the files stay
byte-identical with their modification times. The record is refused as an
output inside the cache."""
import datetime
import hashlib
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import harness   # noqa: E402
from test_export import tab_rows   # noqa: E402
from test_wal_capture import copy_capture, state   # noqa: E402


def parse_record(text):
    """The record's sections: {"head": {...}, "before": {path: (sha, bytes, modified)}, "after": ..., "verdict": str,
    "rows": {source: n}}."""
    lines = text.split("\n")
    assert lines[0] == "Drovemark evidence record", lines[:3]
    record = {"head": {}, "before": {}, "after": {}, "rows": {}, "changes": []}
    section = "head"
    for line in lines[1:]:
        if not line:
            continue
        fields = line.split("\t")
        if fields[0] == "Before the read":
            section = "before"
        elif fields[0] == "After the read":
            section = "after"
        elif fields[0] == "Verdict":
            record["verdict"] = fields[1]
            section = "verdict"
        elif fields[0] == "Change":
            record["changes"].append(fields[1])
        elif fields[0] == "Rows by source":
            record["rows_from"] = fields[1]
            section = "rows"
        elif fields[0] == "SHA-256":
            assert fields == ["SHA-256", "Bytes", "Modified", "Path"], fields
        elif section in ("before", "after"):
            assert len(fields) == 4, line
            record[section][fields[3]] = (fields[0], int(fields[1]), fields[2])
        elif section == "rows":
            record["rows"][fields[0]] = int(fields[1])
        else:
            record["head"][fields[0]] = fields[1]
    return record


def iso(seconds):
    return datetime.datetime.fromtimestamp(int(seconds), datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")


def expected_files(program, folder):
    """Every file of the cache copy in `folder`, as the record should list it: its path argument to the
    program's reading, its SHA-256 by hashlib, its size and modification time."""
    files = {}
    for path in [folder / n for n in ("Cache.db", "Cache.db-wal", "Cache.db-shm")] + \
            sorted((folder / "fsCachedData").iterdir()):
        if path.exists():
            st = path.stat()
            files[program.path_arg(path)] = (hashlib.sha256(path.read_bytes()).hexdigest(), st.st_size,
                                             iso(st.st_mtime))
    return files


def check_record_of_capture(program, with_shm):
    folder = program.work / ("capture-shm" if with_shm else "capture")
    db = copy_capture(folder, with_shm)
    before = state(folder)
    want = expected_files(program, folder)
    assert len(want) == (5 if with_shm else 4), want   # the database, -wal, [-shm], two body files

    out = program.work / "report.txt"
    record_file = program.work / "record.txt"
    rc, _, err = program.run("/hashlog", program.path_arg(record_file), "/stab", program.path_arg(out),
                             "/loadfile", program.path_arg(db), "/nosort")
    assert rc == 0, (rc, err)
    record = parse_record(record_file.read_bytes().decode("utf-8"))
    assert record["head"]["Database"] == program.path_arg(db)
    assert record["head"]["Program"].startswith("Drovemark ")
    body_folder = program.path_arg(folder / "fsCachedData")
    for section in ("before", "after"):
        listed = dict(record[section])
        assert listed.pop(body_folder)[0] == "not read: folder", record[section]
        assert listed == want, (section, listed, want)
    assert record["verdict"].startswith("unchanged: the %d files listed" % (len(want) + 1)), record["verdict"]
    assert record["changes"] == []
    rows = len(tab_rows(out.read_bytes())) - 1
    assert rows == 6
    assert record["rows"]["total"] == rows == sum(n for s, n in record["rows"].items() if s != "total")
    assert set(record["rows"]) == {"main", "log", "log-history", "free-pages", "body-file", "total"}
    assert state(folder) == before, "the capture changed"

    # Alone: the database is read (and its rows counted), no report is written.
    record_file.unlink()
    rc, stdout, err = program.run("/hashlog", program.path_arg(record_file), "/loadfile", program.path_arg(db))
    assert rc == 0, (rc, err)
    assert stdout == b""
    alone = parse_record(record_file.read_bytes().decode("utf-8"))
    assert alone["rows"] == record["rows"], (alone["rows"], record["rows"])
    assert alone["before"] == record["before"] and alone["verdict"] == record["verdict"]
    assert state(folder) == before, "the capture changed"
    assert sorted(p.name for p in program.work.iterdir() if p.is_file()) == ["record.txt", "report.txt"]


def test_record_of_the_capture_with_its_shm_file(program):
    check_record_of_capture(program, with_shm=True)


def test_record_of_the_capture_without_a_shm_file(program):
    check_record_of_capture(program, with_shm=False)


def test_a_record_inside_the_cache_is_refused_and_standard_output_takes_one(program):
    folder = program.work / "capture"
    db = copy_capture(folder, with_shm=True)
    before = state(folder)
    for target in (folder / "Cache.db-shm", folder / "Cache.db-journal", folder / "fsCachedData" / "record.txt"):
        rc, _, err = program.run("/hashlog", program.path_arg(target), "/loadfile", program.path_arg(db))
        assert rc == 1, (target, rc, err)
        assert b"Refused to write" in err, err
        assert state(folder) == before, target

    rc, stdout, err = program.run("/hashlog", "", "/loadfile", program.path_arg(db))
    assert rc == 0, (rc, err)
    assert parse_record(stdout.decode("utf-8"))["rows"]["total"] == 6

    # A database that cannot be read makes no record, as it makes no report.
    record_file = program.work / "none.txt"
    rc, _, err = program.run("/hashlog", program.path_arg(record_file), "/loadfile",
                             program.path_arg(program.work / "missing.db"))
    assert rc == 1 and not record_file.exists(), (rc, err)


if __name__ == "__main__":
    sys.exit(harness.main([
        test_record_of_the_capture_with_its_shm_file,
        test_record_of_the_capture_without_a_shm_file,
        test_a_record_inside_the_cache_is_refused_and_standard_output_takes_one,
    ]))
