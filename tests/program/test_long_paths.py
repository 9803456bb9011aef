#!/usr/bin/env python3
"""Paths of 260 characters or more, run as a whole program: the file a path
names is the one read or written, never the one its first 259 characters
name (a decoy stands there); a path that cannot be used ends the run with
exit code 1 and a message naming it."""
import pathlib
import shutil
import sqlite3
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import harness   # noqa: E402

CUT = 259   # the characters a path kept in the classic buffer


def separator(program):
    return "\\" if program.windows else "/"


def place(program, arg_prefix, folder, length, name):
    """A path argument of exactly `length` characters, `arg_prefix` (the program's text for `folder`) then
    folders of this test and `name`, whose first 259 characters name a decoy file. Makes the folders;
    returns (argument, real path, decoy path)."""
    sep = separator(program)
    decoy_name = "c" * 40
    first = CUT - len(arg_prefix) - len(sep) - len(decoy_name)   # prefix, folder, separator, decoy: 259
    assert 0 < first < 250, first
    segments = ["L" * first, decoy_name + "-deeper"]
    while len(arg_prefix) + sum(len(s) + len(sep) for s in segments) + 200 + len(sep) + len(name) < length:
        segments.append("f" * 200)
    segments.append("g" * (length - len(arg_prefix) - sum(len(s) + len(sep) for s in segments) - len(sep) - len(name)))
    arg = arg_prefix + sep.join(segments) + sep + name
    assert len(arg) == length, (len(arg), length)
    real = folder.joinpath(*segments, name)
    decoy = folder / segments[0] / decoy_name
    assert arg[:CUT] == arg_prefix + segments[0] + sep + decoy_name
    real.parent.mkdir(parents=True)
    return arg, real, decoy


def data_rows(report):
    """The rows of a tab-delimited report, its title line left out."""
    text = report.read_bytes()[2:].decode("utf-16-le")
    return [line for line in text.split("\r\n")[1:] if line]


def database_with_every_body(program, target):
    """copy_items.db without its one row that has no body: every item can be copied."""
    shutil.copyfile(program.fixtures / "copy_items.db", target)
    con = sqlite3.connect(target)
    con.execute("DELETE FROM cfurl_cache_blob_data WHERE entry_ID = 40")
    con.commit()
    con.close()
    return target


def sqlite_longest(program):
    """The longest path (in bytes of UTF-8) SQLite's file layer of this build opens: Windows' long-path
    layer takes any; the POSIX one 512 bytes less the 8 it keeps for a journal's name."""
    return None if program.windows else 504


def test_loadfile_reads_the_database_its_whole_path_names(program):
    sep = separator(program)
    absolute = program.path_arg(program.work) + sep
    cases = [("relative", "", 280), ("absolute", absolute, 300), ("absolute", absolute, 1100)]
    for form, prefix, length in cases:
        folder = program.work / ("%s-%d" % (form, length))
        folder.mkdir()
        arg_prefix = prefix + folder.name + sep
        arg, real, decoy = place(program, arg_prefix, folder, length, "Cache.db")
        shutil.copyfile(program.fixtures / "copy_items.db", real)   # 20 rows
        shutil.copyfile(program.fixtures / "cache_ten.db", decoy)   # 10 rows
        out = program.work / "out.txt"
        rc, _, stderr = program.run("/stab", program.path_arg(out), "/loadfile", arg, "/nosort")
        message = stderr.decode("utf-8")
        longest = sqlite_longest(program)
        if longest is None or len(arg.encode()) + (0 if form == "absolute" else len(str(program.work)) + 1) <= longest:
            assert rc == 0, (form, length, rc, message)
            assert len(data_rows(out)) == 20, (form, length)
        else:
            # SQLite cannot open it: refused with its path and the reason, not read from somewhere else.
            assert rc == 1, (form, length, rc, message)
            assert arg in message and "SQLite opens no path of more than %d" % longest in message, message
            # and no report is made of a database that could not be opened.
            assert not out.exists()
        out.unlink(missing_ok=True)


def test_copy_folder_longer_than_259_characters_gets_every_body_under_its_whole_name(program):
    db = database_with_every_body(program, program.work / "Cache.db")
    folder = program.work / "copies"
    folder.mkdir()
    arg, out, cut = place(program, program.path_arg(folder) + separator(program), folder, 330, "bodies")
    for site in (0, 1):
        settings = program.settings_file()
        settings.parent.mkdir(parents=True, exist_ok=True)
        settings.write_text("[General]\nUseWebSiteDirStructure=%d\n" % site)
        rc, _, stderr = program.run("/copycachefiles", arg, "/loadfile", program.path_arg(db))
        assert rc == 0, (site, rc, stderr)
        assert "Copied 19 cached bodies" in stderr.decode("utf-8"), stderr
    files = sorted(p.relative_to(out).as_posix() for p in out.rglob("*") if p.is_file())
    # Each body flat and again in the site's folders, and each run's manifest (the second kept apart).
    assert len(files) == 38 + 2 and "manifest.csv" in files and "manifest~1.csv" in files, files
    assert "logo.gif" in files and "example.com/a/logo.gif" in files, files
    assert not cut.exists()   # no folder under the cut name


def test_paths_no_system_takes_end_the_run_with_exit_code_1_naming_them(program):
    if program.windows:
        return   # no Windows command line holds a path that long
    db = program.work / "Cache.db"
    shutil.copyfile(program.fixtures / "cache_ten.db", db)
    too_long = str(program.work) + ("/" + "x" * 200) * 200   # beyond the longest path a path buffer holds
    beyond_system = str(program.work) + ("/" + "y" * 200) * 30   # within it, beyond the system's PATH_MAX
    out = program.work / "out.txt"
    cases = [
        (("/stab", str(out), "/loadfile", too_long), 'Cannot read the cache database "%s": the path is longer '
         'than the 32767 characters a path can have' % too_long),
        (("/copycachefiles", too_long, "/loadfile", str(db)), 'Failed to access the specified folder ! "%s": the '
         'path is longer than the 32767 characters a path can have' % too_long),
        (("/stab", str(out), "/loadfile", beyond_system), 'Cannot read the cache database "%s": File name too long'
         % beyond_system),
    ]
    for args, said in cases:
        rc, _, stderr = program.run(*args)
        assert rc == 1, (args[0], rc)
        assert said in stderr.decode("utf-8"), stderr[:300]
    # Nothing was made under any part of those paths (the report of the third run may stand).
    assert {p.name for p in program.work.iterdir()} <= {"config", "Cache.db", "out.txt"}


@harness.windows_only
def test_a_settings_file_the_system_cannot_read_ends_the_run_with_exit_code_1(program):
    # The program in a folder whose settings file's path passes 259 characters: Windows'
    # profile functions cannot read it, and the run says so rather than go on without it.
    db = program.work / "Cache.db"
    shutil.copyfile(program.fixtures / "cache_ten.db", db)
    folder = program.work / ("p" * 120) / ("q" * 120)
    folder.mkdir(parents=True)
    program.exe = folder / "drovemark.exe"
    shutil.copyfile(program.config / "drovemark.exe", program.exe)
    settings = program.path_arg(folder / "drovemark.cfg")
    assert len(settings) >= 260
    out = program.work / "out.txt"
    rc, _, stderr = program.run("/stab", program.path_arg(out), "/loadfile", program.path_arg(db))
    assert rc == 0, (rc, stderr)   # no settings file there: nothing unread
    assert len(data_rows(out)) == 10
    (folder / "drovemark.cfg").write_text("[General]\nShowGridLines=1\n")
    out.unlink()
    rc, _, stderr = program.run("/stab", program.path_arg(out), "/loadfile", program.path_arg(db))
    assert rc == 1, (rc, stderr)
    assert ('The settings file "%s" cannot be used' % settings) in stderr.decode("utf-8"), stderr
    assert not out.exists()


if __name__ == "__main__":
    sys.exit(harness.main([
        test_loadfile_reads_the_database_its_whole_path_names,
        test_copy_folder_longer_than_259_characters_gets_every_body_under_its_whole_name,
        test_paths_no_system_takes_end_the_run_with_exit_code_1_naming_them,
        test_a_settings_file_the_system_cannot_read_ends_the_run_with_exit_code_1,
    ]))
