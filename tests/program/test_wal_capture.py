#!/usr/bin/env python3
"""The command-line export of the real capture of today's cache
(../shared/fixtures/real/ios17_safari: every row is in Cache.db-wal), with and
without its -shm file: every row is listed, and the copy it was read from is
left exactly as it was: same files, same bytes, same modification times."""
import os
import pathlib
import shutil
import sqlite3
import stat
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import expected  # noqa: E402
import harness   # noqa: E402
from test_export import tab_rows  # noqa: E402

CAPTURE = harness.ROOT.parent / "shared" / "fixtures" / "real" / "ios17_safari"


def copy_capture(folder, with_shm):
    """A writable copy of the capture (database files and fsCachedData) in `folder`."""
    folder.mkdir()
    for name in ("Cache.db", "Cache.db-wal") + (("Cache.db-shm",) if with_shm else ()):
        shutil.copyfile(CAPTURE / name, folder / name)
    shutil.copytree(CAPTURE / "fsCachedData", folder / "fsCachedData", copy_function=shutil.copyfile)
    for path in [folder] + list(folder.rglob("*")):
        path.chmod(stat.S_IRWXU if path.is_dir() else stat.S_IRUSR | stat.S_IWUSR)
    return folder / "Cache.db"


def state(folder):
    """Every file and folder below `folder`: bytes (files) and modification time."""
    found = {".": (None, os.stat(folder).st_mtime_ns)}
    for path in folder.rglob("*"):
        found[path.relative_to(folder).as_posix()] = (
            None if path.is_dir() else path.read_bytes(), os.stat(path).st_mtime_ns)
    return found


def reference_rows(program):
    """The rows as an independent reading sees them: a second copy whose log is
    checkpointed into its database by Python's sqlite3, then read as the other
    export tests read a database."""
    db = copy_capture(program.work / "reference", with_shm=True)
    con = sqlite3.connect(str(db))
    con.execute("PRAGMA wal_checkpoint(TRUNCATE)")
    con.close()
    return expected.read_rows(db)


def check_capture(program, with_shm):
    want = reference_rows(program)
    assert len(want) == 6, len(want)
    db = copy_capture(program.work / "evidence", with_shm)
    before = state(db.parent)
    out = program.work / "out.txt"
    rc, _, err = program.run("/stab", program.path_arg(out), "/loadfile", program.path_arg(db), "/nosort")
    assert rc == 0, (rc, err)
    rows = tab_rows(out.read_bytes())
    assert rows[0] == expected.TITLES
    got = rows[1:]
    assert len(got) == 6, got
    if program.windows:
        # Wine's locale and MIME database differ: the columns that do not depend on them.
        for g, w in zip(got, want):
            for column in (1, 2, 4, 8, 9, 10, 11):
                assert g[column] == w[column], (column, g, w)
    else:
        assert got == want, (got, want)
    after = state(db.parent)
    assert sorted(after) == sorted(before), (sorted(after), sorted(before))
    for name in before:
        assert after[name] == before[name], name


def test_the_capture_with_its_shm_file(program):
    check_capture(program, with_shm=True)


def test_the_capture_without_a_shm_file(program):
    check_capture(program, with_shm=False)


if __name__ == "__main__":
    sys.exit(harness.main([
        test_the_capture_with_its_shm_file,
        test_the_capture_without_a_shm_file,
    ]))
