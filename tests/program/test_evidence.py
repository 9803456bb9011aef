#!/usr/bin/env python3
"""The cache being read is never written, whatever the command line names as
an output and whatever the copy settings say: reports and copy folders that
are part of the cache are refused before anything is opened, a database that
cannot be read leaves no output, and a copy into the cache's own folder
leaves every file of the cache as it was. Run as a whole program on copies of
evidence_cache (tests/fixtures/fx_evidence.py)."""
import os
import pathlib
import shutil
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import harness   # noqa: E402

BODY_NAME = "0123ABCD-4567-89AB-CDEF-0123456789AB"


def evidence_copy(program, name="cache"):
    target = program.work / name
    shutil.copytree(program.fixtures / "evidence_cache", target)
    return target


def snapshot(folder):
    """Every file and folder below `folder` (itself included) with its bytes and modification time."""
    state = {".": ("folder", folder.stat().st_mtime_ns)}
    for p in folder.rglob("*"):
        key = p.relative_to(folder).as_posix()
        state[key] = ("folder" if p.is_dir() else p.read_bytes(), p.stat().st_mtime_ns)
    return state


def test_no_report_is_ever_written_over_the_cache(program):
    cache = evidence_copy(program)
    db = cache / "Cache.db"
    hard = program.work / "hard.db"
    os.link(db, hard)
    before = snapshot(cache)
    bodies = cache / "fsCachedData"
    cases = [
        ("/shtml", db, ()),                          # the database itself, sorted
        ("/shtml", db, ("/nosort",)),                # and streamed
        ("/stab", cache / "Cache.db-wal", ()),       # the log with the newest rows
        ("/stab", cache / "Cache.db-shm", ("/nosort",)),
        ("/sxml", cache / "Cache.db-journal", ()),   # not there: it would become the journal
        ("/stext", bodies / BODY_NAME, ()),
        ("/scomma", bodies / "new.csv", ("/nosort",)),
        ("/stab", hard, ()),                         # a hard link of the database
    ]
    for switch, out, extra in cases:
        rc, stdout, stderr = program.run(switch, program.path_arg(out), "/loadfile", program.path_arg(db), *extra)
        assert rc == 1, (switch, out, extra, rc, stderr)
        assert b"Refused to write" in stderr and b"part of the cache being read" in stderr, stderr
        assert snapshot(cache) == before, (switch, out, extra)
    assert hard.read_bytes() == (program.fixtures / "evidence_cache" / "Cache.db").read_bytes()

    # A copy folder inside the body folder is not even made.
    rc, _, stderr = program.run("/copycachefiles", program.path_arg(bodies / "copies"), "/loadfile",
                                program.path_arg(db))
    assert rc == 1 and b"Refused to write" in stderr, (rc, stderr)
    assert snapshot(cache) == before

    # The control: a report beside the database is written, from the rows in the log.
    report = cache / "report.html"
    rc, _, stderr = program.run("/shtml", program.path_arg(report), "/loadfile", program.path_arg(db))
    assert rc == 0, stderr
    assert report.read_bytes().count(b"<\x00t\x00r\x00") == 10   # the title row and nine rows
    report.unlink()
    after = snapshot(cache)
    del after["."], before["."]   # the folder's time tells of the report made and removed in it
    assert after == before


def test_a_database_that_cannot_be_read_makes_no_output(program):
    cache = evidence_copy(program)
    before = snapshot(cache)
    not_a_database = program.work / "notes.txt"
    not_a_database.write_bytes(b"an examiner's notes, not a database")
    # Swapped arguments: the report file is named as the database and the
    # database as the report.
    for loaded, order in ((program.work / "report.txt", ()), (program.work / "report.txt", ("/nosort",)),
                          (not_a_database, ()), (not_a_database, ("/nosort",))):
        rc, _, stderr = program.run("/stab", program.path_arg(cache / "Cache.db"), "/loadfile",
                                    program.path_arg(loaded), *order)
        assert rc == 1, (loaded, order, rc)
        assert loaded.name.encode() in stderr, stderr
        assert snapshot(cache) == before, (loaded, order)
        # Nor is a new file made.
        out = program.work / "new-report.txt"
        rc, _, _ = program.run("/stab", program.path_arg(out), "/copycachefiles", program.path_arg(program.work / "b"),
                               "/loadfile", program.path_arg(loaded), *order)
        assert rc == 1 and not out.exists() and not (program.work / "b").exists(), (loaded, order)
    assert not (program.work / "report.txt").exists()
    assert not_a_database.read_bytes() == b"an examiner's notes, not a database"


def test_a_copy_into_the_caches_own_folder_leaves_the_cache_as_it_was(program):
    """Replacing files and setting the server's times, in both layouts: the
    cache's files keep their bytes and times, the other bodies are copied,
    and the run says why the others were not and fails."""
    settings = program.settings_file()
    settings.parent.mkdir(parents=True, exist_ok=True)
    for site, written, refused in ((0, 3, 6), (1, 7, 1)):
        cache = evidence_copy(program, "cache%d" % site)
        before = snapshot(cache)
        evidence = {k: v for k, v in before.items() if k.startswith("Cache.db") or k.startswith("fsCachedData")}
        settings.write_text("[General]\nNewNameIfExist=0\nUpdateModifiedTime=1\nUseWebSiteDirStructure=%d\n" % site)
        rc, _, stderr = program.run("/copycachefiles", program.path_arg(cache), "/loadfile",
                                    program.path_arg(cache / "Cache.db"))
        message = stderr.decode("utf-8")
        assert rc == 1, (site, rc, message)
        after = snapshot(cache)
        assert {k: after.get(k) for k in evidence} == evidence, site
        assert not (cache / "Cache.db-journal").exists()
        assert sorted(k for k in after if k.startswith("fsCachedData")) == ["fsCachedData", "fsCachedData/" + BODY_NAME]
        assert "Copied %d cached bodies" % written in message, message
        assert "%d whose target is part of the cache being read" % refused in message, message
        control = cache / ("good.example/control.txt" if site else "control.txt")
        assert control.read_bytes() == b"attacker 7"
        assert (cache / ("good.example/kept.bin" if site else "kept.bin")).read_bytes() == \
            b"the body kept in its own file"


def test_every_body_that_fails_fails_the_run_with_its_reason(program):
    db = program.work / "copy_items.db"
    shutil.copyfile(program.fixtures / "copy_items.db", db)
    out = program.work / "bodies"
    rc, _, stderr = program.run("/copycachefiles", program.path_arg(out), "/loadfile", program.path_arg(db))
    message = stderr.decode("utf-8")
    assert rc == 1, (rc, message)
    assert "Copied 19 cached bodies" in message and "1 could not be copied: 1 with no body in the cache" in message
    # The others were all copied, beside the manifest.
    assert sorted(p.name for p in out.rglob("*") if p.is_file() and p.name.startswith("manifest")) == ["manifest.csv"]
    assert len([p for p in out.rglob("*") if p.is_file()]) == 19 + 1


def test_pipes_planted_in_the_cache_stop_nothing(program):
    """A named pipe as the database is refused at once; one as the log is read as
    absent, with a note (POSIX: Wine shows no named pipes as files)."""
    if program.windows:
        return
    pipe = program.work / "ff.db"
    os.mkfifo(pipe)
    out = program.work / "o.txt"
    rc, _, stderr = program.run("/stab", program.path_arg(out), "/loadfile", program.path_arg(pipe), timeout=30)
    assert rc == 1 and b"no regular file" in stderr, (rc, stderr)
    assert not out.exists()

    # Beside a database whose rows are all in its log, a pipe as the journal;
    # beside one without a log, a pipe as the log.
    cache = evidence_copy(program)
    os.mkfifo(cache / "Cache.db-journal")
    plain = program.work / "plain.db"
    shutil.copyfile(program.fixtures / "copy_items.db", plain)
    os.mkfifo(program.work / "plain.db-wal")
    for db, side, rows in ((cache / "Cache.db", "Cache.db-journal", 9), (plain, "plain.db-wal", 20)):
        for order in ((), ("/nosort",)):
            rc, _, stderr = program.run("/stab", program.path_arg(out), "/loadfile", program.path_arg(db), *order,
                                        timeout=30)
            assert rc == 0, (db, order, rc, stderr)
            assert (side + " is no regular file and was read as absent").encode() in stderr, stderr
            assert out.read_bytes().count(b"\r\x00\n\x00") == rows + 1   # the title line and the rows


if __name__ == "__main__":
    sys.exit(harness.main([
        test_no_report_is_ever_written_over_the_cache,
        test_a_database_that_cannot_be_read_makes_no_output,
        test_a_copy_into_the_caches_own_folder_leaves_the_cache_as_it_was,
        test_every_body_that_fails_fails_the_run_with_its_reason,
        test_pipes_planted_in_the_cache_stop_nothing,
    ]))
