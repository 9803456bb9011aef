#!/usr/bin/env python3
"""The dialogs that change how drovemark.exe reads and shows the cache, as a user
meets them: advanced options (which database), the column settings (and the
export that follows them), and about. Screenshots of each dialog over the main
window go to build/windows/screenshots/."""
import pathlib
import shutil
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import harness   # noqa: E402
from harness import windows_only   # noqa: E402
from dialogs import (COLUMN_TITLES, HIDDEN_COLUMN_TITLES, IDM_ABOUT, IDM_ADVANCED_OPTIONS, IDM_CHOOSE_COLUMNS, read_dialog,   # noqa: E402
                     read_settings, real_copy, wait_closed, wait_dialog)

ADVANCED = "Advanced Options"
PATH, DEFAULT, BROWSE, REMEMBER = 1008, 1006, 1007, 1009
COLUMNS = "Column Settings"
COLUMN_LIST = 1001


def utf16_lines(data):
    text = data[2:].decode("utf-16-le") if data[:2] == b"\xff\xfe" else data.decode("utf-8")
    return [line for line in text.split("\r\n") if line]


@windows_only
def test_advanced_options_choose_the_database_and_reload(program):
    real = real_copy(program)
    small = program.work / "small.db"
    shutil.copyfile(program.fixtures / "copy_items.db", small)
    # No database named and none at the default location: the dialog opens by itself.
    running = program.start()
    dialog = wait_dialog(running, ADVANCED)
    assert dialog[PATH].text == "" and not dialog[REMEMBER].checked, dialog.controls
    assert running.state()["rows"] == "0"
    running.screenshot("dialog-advanced-options-at-start")
    running.probe("settext", ADVANCED, PATH, program.path_arg(real))
    running.probe("check", ADVANCED, REMEMBER, 1)
    running.probe("click", ADVANCED, 1)
    wait_closed(running, ADVANCED)
    assert running.wait_loaded(program.path_arg(real))["rows"] == "198"

    # Opened again over the list: it shows the path; resized, the field stretches.
    running.probe("command", IDM_ADVANCED_OPTIONS)
    dialog = wait_dialog(running, ADVANCED)
    assert dialog[PATH].text == program.path_arg(real) and dialog[REMEMBER].checked
    running.probe("resize", ADVANCED, dialog.window[0] + 250, dialog.window[1] + 80)
    grown = read_dialog(running, ADVANCED)
    assert grown[PATH].width == dialog[PATH].width + 250 and grown[PATH].x == dialog[PATH].x
    assert (grown[1].x, grown[1].y) == (dialog[1].x + 250, dialog[1].y + 80)
    assert (grown[2].x, grown[2].y) == (dialog[2].x + 250, dialog[2].y + 80)
    assert (grown[BROWSE].x, grown[BROWSE].y) == (dialog[BROWSE].x, dialog[BROWSE].y)
    running.screenshot("dialog-advanced-options-resized")
    running.probe("resize", ADVANCED, 100, 100)   # no smaller than its minimum
    small_size = read_dialog(running, ADVANCED).window
    assert small_size[0] >= 330 and small_size[1] >= 180, small_size
    running.probe("settext", ADVANCED, PATH, program.path_arg(small))
    running.probe("click", ADVANCED, 1)
    wait_closed(running, ADVANCED)
    assert running.wait_loaded(program.path_arg(small))["rows"] == "20"

    # Cancel keeps the database.
    running.probe("command", IDM_ADVANCED_OPTIONS)
    wait_dialog(running, ADVANCED)
    running.probe("settext", ADVANCED, PATH, program.path_arg(real))
    running.probe("click", ADVANCED, 2)
    wait_closed(running, ADVANCED)
    assert running.state()["title"] == "Drovemark  -  " + program.path_arg(small)

    # A path where no database is: an empty list, and the status bar says why.
    missing = program.path_arg(program.work / "missing.db")
    running.probe("command", IDM_ADVANCED_OPTIONS)
    wait_dialog(running, ADVANCED)
    running.probe("settext", ADVANCED, PATH, missing)
    running.probe("click", ADVANCED, 1)
    wait_closed(running, ADVANCED)
    state = running.wait_loaded(missing)
    assert state["rows"] == "0" and state["status"] != "0 item(s)", state
    running.screenshot("advanced-options-missing-database")
    assert running.close() == 0
    assert "CacheDBFilename=" + missing in read_settings(program)
    assert not (program.work / "missing.db").exists()


@windows_only
def test_a_column_hidden_in_the_dialog_is_left_out_of_the_next_export(program):
    db = real_copy(program)

    def export(name):
        out = program.work / name
        rc, _, stderr = program.run("/stab", program.path_arg(out), "/loadfile", program.path_arg(db), "/sort", "URL")
        assert rc == 0, (rc, stderr)
        return utf16_lines(out.read_bytes())

    before = export("before.txt")
    assert all(line.count("\t") == 12 for line in before), before[:2]   # twelve fields, each ended by a tab
    shown_titles = before[0].split("\t")[:12]   # the report's title line, in the columns' display order
    assert sorted(shown_titles) == sorted(COLUMN_TITLES), shown_titles
    running = program.start("/loadfile", program.path_arg(db))
    running.wait_loaded(program.path_arg(db))
    running.probe("command", IDM_CHOOSE_COLUMNS)
    wait_dialog(running, COLUMNS)
    rows = [line.split("\t") for line in running.probe("rows", COLUMNS, COLUMN_LIST).splitlines()]
    # The shown columns in their order, checked, then those hidden until chosen.
    assert [(r[0], r[2]) for r in rows] == ([("1", t) for t in shown_titles] +
                                            [("0", t) for t in HIDDEN_COLUMN_TITLES]), rows
    assert [r[1] for r in rows] == ["1"] + ["0"] * (len(rows) - 1)   # the first row selected
    hidden = shown_titles.index("Server Name")
    running.probe("pick", COLUMNS, COLUMN_LIST, hidden, 0)   # unchecked
    running.screenshot("dialog-column-settings")
    running.probe("click", COLUMNS, 1)
    wait_closed(running, COLUMNS)
    server_name = COLUMN_TITLES.index("Server Name")
    running.wait_for(lambda: running.probe("layout").split("columns=")[1].split()[server_name] == "0",
                     "the Server Name column hidden in the list")
    assert running.close() == 0
    assert "Columns=" in read_settings(program)

    after = export("after.txt")
    assert len(after) == len(before)
    assert after == ["\t".join(line.split("\t")[:hidden] + line.split("\t")[hidden + 1:]) for line in before], \
        after[:2]


@windows_only
def test_about_names_the_program_its_home_page_and_the_translator(program):
    (program.config / "drovemark_lng.ini").write_bytes(
        b"[General]\r\nTranslatorName=A. Translator\r\nTranslatorURL=https://example.org/translator\r\n")
    db = real_copy(program)
    running = program.start("/loadfile", program.path_arg(db))
    running.wait_loaded(program.path_arg(db))
    running.probe("command", IDM_ABOUT)
    dialog = wait_dialog(running, "Drovemark")
    assert dialog[1002].text and dialog[1004].text.startswith("http"), dialog.controls
    assert dialog[1006].visible and dialog[1006].text == "A. Translator"
    assert dialog[1005].visible and dialog[1005].text == "Translation:"
    for control in (dialog[1002], dialog[1004], dialog[1006], dialog[1]):
        assert control.right <= dialog.client[0] and control.bottom <= dialog.client[1], control
    running.screenshot("dialog-about")
    running.probe("close", "Drovemark")   # the close box
    wait_closed(running, "Drovemark")
    assert running.close() == 0


if __name__ == "__main__":
    sys.exit(harness.main([
        test_advanced_options_choose_the_database_and_reload,
        test_a_column_hidden_in_the_dialog_is_left_out_of_the_next_export,
        test_about_names_the_program_its_home_page_and_the_translator,
    ]))
