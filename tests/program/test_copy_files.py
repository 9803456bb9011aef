#!/usr/bin/env python3
"""The command line's "/copycachefiles": the cached bodies of every row copied
into a folder by the saved copy options, run as a whole program."""
import pathlib
import shutil
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import harness   # noqa: E402


CAPTURE = harness.ROOT.parent / "shared" / "fixtures" / "real" / "ios17_safari"


def capture_copy(program, with_shm=True):
    """A copy of the real capture of today's format (WAL, bodies kept on disk)."""
    target = program.work / "capture"
    shutil.copytree(CAPTURE, target)
    for path in [target] + list(target.rglob("*")):
        path.chmod(0o755 if path.is_dir() else 0o644)
    if not with_shm:
        (target / "Cache.db-shm").unlink()
    return target


def snapshot(folder):
    """Every file below the folder with its bytes and modification time."""
    return {p.relative_to(folder).as_posix(): (p.read_bytes(), p.stat().st_mtime_ns)
            for p in folder.rglob("*") if p.is_file()}


def fixture_copy(program, name="copy_items.db"):
    """A copy of a test database in the run's scratch folder."""
    target = program.work / name
    shutil.copyfile(program.fixtures / name, target)
    return target


def files_below(folder):
    """The files the copy wrote below `folder`, its manifest (see test_manifest_*) left out."""
    return {p.relative_to(folder).as_posix(): p.read_bytes() for p in folder.rglob("*")
            if p.is_file() and p != folder / "manifest.csv"}


def read_manifest(folder, name="manifest.csv"):
    """The manifest's header and records, read by Python's csv module (RFC 4180)."""
    import csv
    import io
    raw = (folder / name).read_bytes()
    assert raw.endswith(b"\r\n"), raw[-20:]
    rows = list(csv.reader(io.StringIO(raw.decode("utf-8"), newline="")))
    return rows[0], rows[1:]


def test_manifest_lists_copied_and_failed_bodies_with_their_digests(program):
    import hashlib
    db = fixture_copy(program)
    out = program.work / "bodies"
    rc, _, stderr = program.run("/copycachefiles", program.path_arg(out), "/loadfile", program.path_arg(db),
                                "/nosort")
    assert rc == 1, (rc, stderr)   # entry 40 has no body
    header, records = read_manifest(out)
    assert header == ["entry", "url", "source", "target", "bytes", "sha256", "outcome"]
    assert len(records) == 20, records
    by_entry = {int(r[0]): r for r in records}
    assert [int(r[0]) for r in records] == sorted(by_entry, reverse=True)   # copied from the last row up
    separator = "\\" if program.windows else "/"
    for entry, record in by_entry.items():
        _, url, source, target, size, sha, outcome = record
        assert source == "main", record
        if entry == 40:
            assert outcome == "no body in the cache" and size == "" and sha == "", record
            continue
        assert outcome == "copied", record
        copied = (out / target.replace(separator, "/")).read_bytes()
        assert copied == b"body %d" % entry, record
        assert int(size) == len(copied) and sha == hashlib.sha256(copied).hexdigest(), record
    # The URL with a double quote in it is one field, as written.
    assert by_entry[19][1] == 'http://evil.com/a<b>|c*d"e/f?g.txt'
    assert by_entry[3][3] == "logo.gif" and by_entry[1][3] == "logo~2.gif"


def test_manifest_keeps_hostile_urls_in_one_field_and_its_name_from_the_bodies(program):
    """A URL holding commas, quotes and line breaks stays one field; a body whose flat name would be
    manifest.csv is named manifest~1.csv and the manifest keeps its own name (with either setting of
    NewNameIfExist); with NewNameIfExist on an earlier manifest is kept."""
    import hashlib
    import sqlite3
    sys.path.insert(0, str(harness.ROOT / "tests" / "fixtures"))
    from fx_cache_db import create_tables, fresh, insert, request_blob
    from fx_copy_db import response_blob
    hostile = 'http://h.example/q,"x"\r\nSet-Cookie: a=1,\n=cmd|x.txt'
    rows = [(1, hostile, "text/plain"), (2, "http://h.example/manifest.csv", "text/csv")]
    db = program.work / "Cache.db"
    con = fresh(db)
    create_tables(con)
    insert(con, [(n, response_blob(url, ctype, None), request_blob(url)) for n, url, ctype in rows])
    con.executemany("INSERT INTO cfurl_cache_receiver_data VALUES (?,?)", [(1, b"hostile body"), (2, b"a,b\r\n")])
    con.commit()
    con.close()
    for new_names in (0, 1):
        program.settings_file().parent.mkdir(parents=True, exist_ok=True)
        program.settings_file().write_text("[General]\r\nNewNameIfExist=%d\r\n" % new_names)
        out = program.work / ("bodies%d" % new_names)
        out.mkdir()
        (out / "manifest.csv").write_bytes(b"an earlier manifest")
        rc, _, stderr = program.run("/copycachefiles", program.path_arg(out), "/loadfile", program.path_arg(db))
        assert rc == 0, (rc, stderr)
        if new_names:
            assert (out / "manifest.csv").read_bytes() == b"an earlier manifest"
        header, records = read_manifest(out, "manifest~2.csv" if new_names else "manifest.csv")
        assert len(records) == 2, records
        by_entry = {int(r[0]): r for r in records}
        assert by_entry[1][1] == hostile, by_entry[1]
        assert by_entry[2][3] == "manifest~1.csv", by_entry[2]
        assert (out / "manifest~1.csv").read_bytes() == b"a,b\r\n"
        assert by_entry[2][5] == hashlib.sha256(b"a,b\r\n").hexdigest()


def test_flat_copy_of_every_row_with_new_names_for_clashing_files(program):
    db = fixture_copy(program)
    out = program.work / "bodies"
    rc, stdout, stderr = program.run("/copycachefiles", program.path_arg(out), "/loadfile", program.path_arg(db),
                                     "/nosort")
    assert rc == 1, (rc, stderr)   # entry 40 has no body
    assert stdout == b"", stdout
    files = files_below(out)
    # Entries 1, 2 and 3 all derive "logo.gif"; the last of them in the export gets the plain name.
    assert files["logo.gif"] == b"body 3", sorted(files)
    assert files["logo~1.gif"] == b"body 2"
    assert files["logo~2.gif"] == b"body 1"
    assert len(files) == 19, sorted(files)   # 20 rows, entry 40 without a body
    message = stderr.decode("utf-8")
    assert "Copied 19 cached bodies" in message and "1 could not be copied: 1 with no body" in message, message
    # Nothing beside the folder and the database copy.
    assert sorted(p.name for p in program.work.iterdir()) == sorted(["bodies", "config", db.name])


def test_web_site_folders_by_the_saved_options_never_leave_the_folder(program):
    db = fixture_copy(program)
    settings = program.settings_file()
    settings.parent.mkdir(parents=True, exist_ok=True)
    saved = "[General]\nCopyFilesFolder=saved-folder\nUseWebSiteDirStructure=1\n"
    settings.write_text(saved)
    out = program.work / "site"
    rc, _, stderr = program.run("/copycachefiles", program.path_arg(out), "/loadfile", program.path_arg(db))
    assert rc == 1, (rc, stderr)   # entry 40 has no body
    files = files_below(out)
    assert files["example.com/a/logo.gif"] == b"body 1", sorted(files)
    assert files["evil.com/__/__/__/__/tmp/escape.txt"] == b"body 10"
    assert files["evil.com/_con/_AUX.txt"] == b"body 13"
    assert sorted(p.name for p in program.work.iterdir()) == sorted(["site", "config", db.name])
    assert settings.read_text() == saved   # the command line never writes the settings


def test_copy_and_export_in_one_run(program):
    db = fixture_copy(program)
    out = program.work / "bodies"
    report = program.work / "report.txt"
    rc, _, stderr = program.run("/stab", program.path_arg(report), "/copycachefiles", program.path_arg(out),
                                "/loadfile", program.path_arg(db))
    assert rc == 1, (rc, stderr)   # entry 40 has no body; the report is written all the same
    assert report.read_bytes().count(b"\r\x00\n\x00") == 21   # the title line and 20 rows
    assert len(files_below(out)) == 19


def test_a_folder_that_cannot_be_made_fails_with_a_message(program):
    db = fixture_copy(program)
    blocker = program.work / "a-file"
    blocker.write_bytes(b"x")
    rc, _, stderr = program.run("/copycachefiles", program.path_arg(blocker / "inside"), "/loadfile",
                                program.path_arg(db))
    assert rc == 1, (rc, stderr)
    assert "Failed to access the specified folder" in stderr.decode("utf-8"), stderr


def test_bodies_of_the_real_capture_with_and_without_its_shared_memory_file(program):
    import sqlite3
    for with_shm in (True, False):
        folder = capture_copy(program, with_shm)
        before = snapshot(folder)
        out = program.work / ("bodies-shm" if with_shm else "bodies-noshm")
        rc, _, stderr = program.run("/copycachefiles", program.path_arg(out), "/loadfile",
                                    program.path_arg(folder / "Cache.db"))
        assert rc == 0, (with_shm, rc, stderr)
        assert snapshot(folder) == before, "the capture changed or grew"
        copied = sorted(files_below(out).values())
        # The bodies as the cache holds them: inline, or in the file that fsCachedData keeps.
        shutil.copytree(folder, program.work / "reference")
        con = sqlite3.connect(program.work / "reference" / "Cache.db")
        bodies = []
        for data, on_disk in con.execute("SELECT receiver_data, isDataOnFS FROM cfurl_cache_receiver_data"):
            if on_disk:
                name = data.decode() if isinstance(data, bytes) else data
                bodies.append((folder / "fsCachedData" / name).read_bytes())
            else:
                bodies.append(bytes(data or b""))
        con.close()
        shutil.rmtree(program.work / "reference")
        assert copied == sorted(bodies), (with_shm, [len(b) for b in copied], [len(b) for b in bodies])
        assert len(copied) == 6
        shutil.rmtree(folder)


if __name__ == "__main__":
    sys.exit(harness.main([
        test_flat_copy_of_every_row_with_new_names_for_clashing_files,
        test_web_site_folders_by_the_saved_options_never_leave_the_folder,
        test_copy_and_export_in_one_run,
        test_a_folder_that_cannot_be_made_fails_with_a_message,
        test_bodies_of_the_real_capture_with_and_without_its_shared_memory_file,
        test_manifest_lists_copied_and_failed_bodies_with_their_digests,
        test_manifest_keeps_hostile_urls_in_one_field_and_its_name_from_the_bodies,
    ]))
