#!/usr/bin/env python3
"""The command-line export, run as a whole program on test databases and on
the real cache database, checked against an independent reading of the same
rows (tests/program/expected.py)."""
import pathlib
import shutil
import sqlite3
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import expected  # noqa: E402
import harness   # noqa: E402

REAL_DB = harness.ROOT.parent / "shared" / "fixtures" / "real" / "mackeeper_cache.db"
BOM = b"\xff\xfe"


def real_copy(program):
    """A copy of the real database in the run's scratch folder (the shared file is never opened)."""
    target = program.work / "Cache.db"
    shutil.copyfile(REAL_DB, target)
    return target


def utf16(data):
    assert data[:2] == BOM, data[:16]
    return data[2:].decode("utf-16-le")


def export(program, switch, db, *extra, name="out"):
    out = program.work / name
    rc, stdout, stderr = program.run(switch, program.path_arg(out), "/loadfile", program.path_arg(db), *extra)
    assert rc == 0, (rc, stderr)
    return out.read_bytes()


def tab_rows(data):
    lines = utf16(data).split("\r\n")
    assert lines[-1] == ""
    rows = []
    for line in lines[:-1]:
        assert line.endswith("\t"), line
        rows.append(line[:-1].split("\t"))
    return rows


# ------------------------------------------------------------------ tests

def test_tab_delimited_matches_an_independent_reading_of_the_real_database(program):
    db = real_copy(program)
    want = expected.read_rows(db)
    assert len(want) == 198
    rows = tab_rows(export(program, "/stab", db, "/nosort"))
    assert rows[0] == expected.TITLES
    got = rows[1:]
    assert len(got) == 198
    if program.windows:
        # Wine's locale and MIME database differ from the native build's: compare
        # the columns that do not depend on them, and the lengths' digits.
        for g, w in zip(got, want):
            for column in (1, 2, 4, 8, 9, 10, 11):
                assert g[column] == w[column], (column, g, w)
            assert "".join(c for c in g[3] if c.isdigit()) == w[3].replace(",", ""), (g[3], w[3])
    else:
        for g, w in zip(got, want):
            assert g == w, (g, w)


def test_every_format_of_the_real_database(program):
    db = real_copy(program)
    want = expected.read_rows(db)
    n = len(want)
    outputs = {s: export(program, s, db, "/nosort", name=s[1:] + ".out")
               for s in ("/stext", "/stab", "/stabular", "/scomma", "/shtml", "/sverhtml", "/sxml")}

    text = utf16(outputs["/stext"])
    assert text.count("=" * 50 + "\r\n") == 2 * n
    tabular = utf16(outputs["/stabular"]).split("\r\n")
    assert len(tabular) == n + 1 and all(len(line) == 12 * 21 for line in tabular[:-1])
    csv_lines = outputs["/scomma"].split(b"\r\n")
    assert csv_lines[0] == b",".join(t.encode() for t in expected.TITLES) and len(csv_lines) == n + 2
    assert utf16(outputs["/shtml"]).count("<tr") == n + 1
    root = ET.fromstring(outputs["/sxml"].decode("utf-16"))
    assert root.tag == "safari_cache_list" and len(root) == n
    assert [item.find("url").text or "" for item in root] == [w[2] for w in want]

    if not program.windows:
        # The plain-text formats are fully determined by the rows: compare every byte.
        block = ""
        for w in want:
            block += "=" * 50 + "\r\n"
            block += "".join("%-18s: %s\r\n" % (t, v) for t, v in zip(expected.TITLES, w))
            block += "=" * 50 + "\r\n\r\n"
        assert text == block
        assert tabular[:-1] == ["".join("%-20.20s " % v for v in w) for w in want]

        def csv_field(v):
            return '"%s"' % v.replace('"', '""') if ("," in v or '"' in v) else v
        assert csv_lines[1:-1] == [",".join(csv_field(v) for v in w).encode() for w in want]


def test_sorted_by_the_command_lines_keys(program):
    db = real_copy(program)
    rows = tab_rows(export(program, "/stab", db, "/sort", "~Content Length", "/sort", "URL"))[1:]
    keys = [(-int("".join(c for c in r[3] if c.isdigit()) or "0"), r[2].lower()) for r in rows]
    assert keys == sorted(keys)


def test_the_last_save_switch_with_a_file_wins(program):
    db = real_copy(program)
    a, b = program.work / "a.htm", program.work / "b.xml"
    rc, _, err = program.run("/shtml", program.path_arg(a), "/sxml", program.path_arg(b),
                             "/loadfile", program.path_arg(db))
    assert rc == 0, err
    assert not a.exists() and b.read_bytes().startswith(BOM + '<?xml'.encode("utf-16-le"))

    out = program.work / "out.htm"
    rc, _, err = program.run("/loadfile", program.path_arg(db), "/stext", "/shtml", program.path_arg(out))
    assert rc == 0, err
    assert "<html" in utf16(out.read_bytes()).lower()


def test_an_empty_file_name_writes_to_standard_output(program):
    db = real_copy(program)
    rc, stdout, err = program.run("/stab", "", "/loadfile", program.path_arg(db), "/nosort")
    assert rc == 0, err
    assert len(tab_rows(stdout)) == 199


def test_runs_that_export_nothing(program):
    db = real_copy(program)
    out = program.work / "never.txt"
    rc, _, _ = program.run("/deleteregkey", "/stext", program.path_arg(out), "/loadfile", program.path_arg(db))
    assert rc == 0 and not out.exists()
    if not program.windows:
        for arg in ("--help", "/?"):
            rc, stdout, _ = program.run(arg)
            assert rc == 0 and b"Usage: drovemark" in stdout
        rc, stdout, _ = program.run()
        assert rc == 0 and b"Usage: drovemark" in stdout


def test_a_command_line_the_program_cannot_use_fails_on_posix(program):
    """Where no window can open, a mistyped switch is an error a script can see."""
    if program.windows:
        return   # the Windows program opens its window for such a line
    cases = [
        (("/bogus", "x"), b'not understood: "/bogus" "x"'),
        (("/stabb", "out.txt"), b'not understood: "/stabb" "out.txt"'),
        (("/stext",), b"/stext needs an output file after it"),
        (("/loadfile", "Cache.db", "/nosort"), b"nothing to do"),
    ]
    for args, said in cases:
        rc, stdout, stderr = program.run(*args)
        assert rc == 2, (args, rc)
        assert stdout == b"", (args, stdout)
        assert said in stderr and b"Usage: drovemark" in stderr, (args, stderr)
        assert not (program.work / "out.txt").exists()


def test_standard_output_is_exactly_the_report_when_standard_error_is_a_terminal(program):
    if program.windows:
        return
    import os
    import pty
    import subprocess
    db = real_copy(program)
    plain = export(program, "/stab", db, "/nosort")
    master, slave = pty.openpty()
    try:
        env = dict(os.environ, LC_ALL="C", TZ="UTC", XDG_CONFIG_HOME=str(program.config))
        proc = subprocess.run([str(program.exe), "/stab", "", "/loadfile", str(db), "/nosort"], stdout=subprocess.PIPE,
                              stderr=slave, stdin=subprocess.DEVNULL, env=env, timeout=120)
    finally:
        os.close(slave)
    os.set_blocking(master, False)
    try:
        shown = os.read(master, 65536)
    except (BlockingIOError, OSError):
        shown = b""
    os.close(master)
    assert proc.returncode == 0
    assert proc.stdout == plain
    # A short run draws no progress line; a long one clears it: nothing but blanks may stay.
    assert shown.replace(b"\r", b"").strip(b" ") == b"" or b"Reading" in shown, shown


def test_a_failed_write_names_its_file_on_posix(program):
    if program.windows:
        return   # the Windows program shows the system's text in a message box
    db = real_copy(program)
    out = program.work / "no-such-folder" / "out.txt"
    for order in ((), ("/nosort",)):
        rc, _, stderr = program.run("/stab", program.path_arg(out), "/loadfile", program.path_arg(db), *order)
        assert rc == 1
        assert stderr.decode("utf-8").startswith(str(out) + ": Error 2: "), stderr


def test_a_database_that_cannot_be_read_makes_no_export_and_fails(program):
    broken = program.work / "broken.db"
    broken.write_bytes(b"this is not an SQLite database" * 100)
    empty = program.work / "noblob.db"
    sqlite3.connect(empty).execute("CREATE TABLE other (x)").connection.close()
    missing = program.work / "missing.db"
    folder = program.work / "a-folder.db"
    folder.mkdir()
    # Sorted, the rows are loaded first; unsorted, they are written as they are read.
    for db, order in ((db, order) for db in (missing, broken, empty, folder) for order in ((), ("/nosort",))):
        out = program.work / "out.txt"
        rc, _, err = program.run("/stab", program.path_arg(out), "/loadfile", program.path_arg(db), *order)
        assert rc == 1, (db, order, rc)
        assert not out.exists(), (db, order)
        assert db.name.encode() in err, err
    assert not missing.exists()   # nothing is created where no database was


def test_an_output_that_cannot_be_created_fails(program):
    if program.windows:
        return   # the Windows program shows a message box for it
    db = real_copy(program)
    rc, _, err = program.run("/stab", program.path_arg(program.work / "no" / "such" / "folder.txt"),
                             "/loadfile", program.path_arg(db))
    assert rc == 1 and b"Error 2: " in err, (rc, err)


def test_settings_are_read_but_never_written(program):
    db = real_copy(program)
    settings = program.settings_file()
    settings.parent.mkdir(parents=True, exist_ok=True)
    # Only the URL column (2) is visible, and "Sort" is URL descending.
    columns = ["00 00 00 00"] * 12
    columns[2] = "64 00 00 00"
    settings.write_text("[General]\nColumns=%s\nSort=%d\n" % (" ".join(columns), 2 + 4096))
    before = settings.read_bytes()
    rows = tab_rows(export(program, "/stab", db, "/nosaveload"))
    assert rows[0] == ["URL"]
    urls = [r[0] for r in rows[1:]]
    assert [u.lower() for u in urls] == sorted((u.lower() for u in urls), reverse=True)
    assert settings.read_bytes() == before


def test_savelangfile_that_cannot_write_the_template_fails_naming_it(program):
    # A folder where the language file goes: nothing can be written there.
    folder = program.config / "drovemark_lng.ini" if program.windows else \
        program.config / "drovemark" / "drovemark_lng.ini"
    folder.mkdir(parents=True)
    rc, _, err = program.run("/savelangfile")
    assert rc == 1, (rc, err)
    assert b"drovemark_lng.ini" in err and b"could not be written" in err, err
    assert folder.is_dir() and not any(folder.iterdir())


def test_savelangfile_writes_only_the_language_template(program):
    db = real_copy(program)
    out = program.work / "never.txt"
    rc, _, _ = program.run("/SaveLangFile", "/stext", program.path_arg(out), "/loadfile", program.path_arg(db))
    assert rc == 0 and not out.exists()
    if program.windows:
        raw = (program.config / "drovemark_lng.ini").read_bytes()
        template = raw.decode("utf-16") if raw[:2] == BOM else raw.decode("cp1252")
    else:
        template = (program.config / "drovemark" / "drovemark_lng.ini").read_text(encoding="utf-8")
    lines = template.replace("\r\n", "\n").split("\n")
    assert lines[0] == "[general]"
    assert "1003=URL" in lines and "8=Safari Cache List" in lines
    assert not any(line.startswith("601=") for line in lines)   # no built-in text, so no key
    if program.windows:
        # Every menu and every dialog but the exception dialog, with their texts.
        for section in ("[menu_102]", "[menu_104]", "[menu_109]", "[dialog_105]", "[dialog_109]",
                        "[dialog_110]", "[dialog_112]", "[dialog_1096]", "[strings]"):
            assert section in lines, section
        assert "[dialog_107]" not in lines
        assert "70001=&File" in lines and "40001=&Save Selected Items" in lines and "40033=Stop" in lines
    assert not program.settings_file().exists()


if __name__ == "__main__":
    sys.exit(harness.main([
        test_tab_delimited_matches_an_independent_reading_of_the_real_database,
        test_every_format_of_the_real_database,
        test_sorted_by_the_command_lines_keys,
        test_the_last_save_switch_with_a_file_wins,
        test_an_empty_file_name_writes_to_standard_output,
        test_runs_that_export_nothing,
        test_a_command_line_the_program_cannot_use_fails_on_posix,
        test_a_failed_write_names_its_file_on_posix,
        test_standard_output_is_exactly_the_report_when_standard_error_is_a_terminal,
        test_a_database_that_cannot_be_read_makes_no_export_and_fails,
        test_an_output_that_cannot_be_created_fails,
        test_settings_are_read_but_never_written,
        test_savelangfile_writes_only_the_language_template,
        test_savelangfile_that_cannot_write_the_template_fails_naming_it,
    ]))
