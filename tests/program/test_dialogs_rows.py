#!/usr/bin/env python3
"""The dialogs that act on the list's rows, as a user meets them in drovemark.exe:
copying the selected rows' cached bodies (F4), Find, and an item's properties.
Screenshots of each dialog over the main window go to build/windows/screenshots/."""
import pathlib
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import harness   # noqa: E402
from harness import windows_only   # noqa: E402
from dialogs import (COLUMN_TITLES, capture_bodies, capture_copy, read_dialog, read_settings,   # noqa: E402
                     real_copy, snapshot, wait_closed, wait_dialog, wait_files, write_settings)

COPY_CAPTION = "Copy Selected Files To..."
# The copy dialog's controls.
FOLDER, BROWSE, NEW_NAME, SITE_DIRS, MODIFIED_TIME = 1005, 1006, 1007, 1008, 1009
# Commands of the main window. The dialogs are opened as the menu does (the
# accelerator table's keys are checked by the resource tests): a key sent from
# outside to the window that loses the focus to the dialog can stay pressed in
# Wine, and then types itself into the dialog or opens it again.
IDM_PROPERTIES, IDM_FIND, IDM_COPY_CACHE_FILES = 40009, 40014, 40025
# The system's find dialog: the text, Match whole word, Match case, Up, Down, Find Next.
FIND_TEXT, WHOLE_WORD, MATCH_CASE, UP, DOWN, FIND_NEXT = 0x480, 0x410, 0x411, 0x420, 0x421, 1


def folded(text):
    return text.translate({c: c + 32 for c in range(ord("A"), ord("Z") + 1)})


@windows_only
def test_f4_copies_the_selected_rows_bodies_in_both_modes(program):
    capture = capture_copy(program)
    before = snapshot(capture)
    bodies = capture_bodies(program, capture)
    db = capture / "Cache.db"
    write_settings(program, "Sort=2\r\n")   # by URL
    running = program.start("/loadfile", program.path_arg(db))
    state = running.wait_loaded(program.path_arg(db))
    assert state["rows"] == "6", state
    urls = running.column(2)

    # Flat: three rows, under their own names.
    running.probe("select", 0, 2, 4)
    running.probe("command", IDM_COPY_CACHE_FILES)
    dialog = wait_dialog(running, COPY_CAPTION)
    assert dialog[FOLDER].text == program.path_arg(program.config) + "\\CacheFiles", dialog[FOLDER]
    assert dialog[NEW_NAME].checked and not dialog[SITE_DIRS].checked and not dialog[MODIFIED_TIME].checked
    running.screenshot("dialog-copy-files")
    # Wider and taller: the folder field stretches, "..." and the buttons follow the edges.
    running.probe("resize", COPY_CAPTION, dialog.window[0] + 200, dialog.window[1] + 60)
    grown = read_dialog(running, COPY_CAPTION)
    assert grown[FOLDER].width == dialog[FOLDER].width + 200 and grown[FOLDER].x == dialog[FOLDER].x
    assert grown[BROWSE].x == dialog[BROWSE].x + 200 and grown[BROWSE].y == dialog[BROWSE].y
    assert (grown[1].x, grown[1].y) == (dialog[1].x + 200, dialog[1].y + 60)
    assert (grown[NEW_NAME].x, grown[NEW_NAME].y) == (dialog[NEW_NAME].x, dialog[NEW_NAME].y)
    running.screenshot("dialog-copy-files-resized")
    flat = program.work / "flat"
    running.probe("settext", COPY_CAPTION, FOLDER, program.path_arg(flat))
    running.probe("click", COPY_CAPTION, 1)
    wait_closed(running, COPY_CAPTION)
    files = wait_files(flat, 3)
    assert sorted(files.values()) == sorted(bodies[urls[row]] for row in (0, 2, 4)), sorted(files)
    assert all("/" not in name for name in files), sorted(files)

    # The directory structure of the web site: the other three rows, each below its host.
    running.probe("select", 1, 3, 5)
    running.probe("command", IDM_COPY_CACHE_FILES)
    dialog = wait_dialog(running, COPY_CAPTION)
    assert dialog[FOLDER].text == program.path_arg(flat)   # the folder of the last copy
    site = program.work / "site"
    running.probe("settext", COPY_CAPTION, FOLDER, program.path_arg(site))
    running.probe("check", COPY_CAPTION, SITE_DIRS, 1)
    running.probe("click", COPY_CAPTION, 1)
    wait_closed(running, COPY_CAPTION)
    files = wait_files(site, 3)
    hosts = sorted(urls[row].split("/")[2] for row in (1, 3, 5))
    assert sorted(name.split("/")[0] for name in files) == hosts, sorted(files)
    assert sorted(files.values()) == sorted(bodies[urls[row]] for row in (1, 3, 5))

    # Cancel copies nothing and keeps the options.
    running.probe("command", IDM_COPY_CACHE_FILES)
    wait_dialog(running, COPY_CAPTION)
    running.probe("settext", COPY_CAPTION, FOLDER, program.path_arg(program.work / "never"))
    running.probe("click", COPY_CAPTION, 2)
    wait_closed(running, COPY_CAPTION)

    assert running.close() == 0
    assert snapshot(capture) == before, "the cache changed"
    assert not (program.work / "never").exists()
    assert sorted(p.name for p in program.work.iterdir()) == sorted(["capture", "config", "flat", "site",
                                                                     "program-output.txt"])
    settings = read_settings(program)
    assert "CopyFilesFolder=" + program.path_arg(site) in settings and "UseWebSiteDirStructure=1" in settings


@windows_only
def test_find_selects_the_rows_holding_a_fragment_downwards_and_upwards(program):
    db = real_copy(program)
    write_settings(program, "Sort=2\r\n")
    running = program.start("/loadfile", program.path_arg(db))
    running.wait_loaded(program.path_arg(db))
    table = [running.column(c) for c in range(12)]
    rows = len(table[0])
    fragment = "CDN.ZEOBIT"   # found without regard to case
    matches = [r for r in range(rows) if any(folded(fragment) in folded(table[c][r]) for c in range(12))]
    assert len(matches) >= 3, matches
    running.probe("select", matches[0])   # the search goes on after the selected row
    running.probe("command", IDM_FIND)
    wait_dialog(running, "Find")
    running.probe("settext", "Find", FIND_TEXT, fragment)
    running.probe("click", "Find", FIND_NEXT)
    running.wait_until(lambda s: s["first"] == str(matches[1]) and s["selected"] == "1", "the next match downwards")
    running.probe("click", "Find", FIND_NEXT)
    running.wait_until(lambda s: s["first"] == str(matches[2]), "the match after it")
    running.screenshot("dialog-find")
    # Upwards from there: the match before, then on past the first row to the last match.
    running.probe("check", "Find", DOWN, 0)
    running.probe("check", "Find", UP, 1)
    running.probe("click", "Find", UP)   # what the dialog takes its direction from
    running.probe("click", "Find", FIND_NEXT)
    running.wait_until(lambda s: s["first"] == str(matches[1]), "the match before, upwards")
    running.probe("click", "Find", FIND_NEXT)
    running.wait_until(lambda s: s["first"] == str(matches[0]), "the first match, upwards")
    running.probe("click", "Find", FIND_NEXT)
    running.wait_until(lambda s: s["first"] == str(matches[-1]), "the last match, after wrapping round")
    # Text found nowhere: the selection stays.
    running.probe("settext", "Find", FIND_TEXT, "no-such-text-anywhere")
    running.probe("click", "Find", FIND_NEXT)
    state = running.wait_until(lambda s: s["first"] == str(matches[-1]), "the selection kept")
    assert state["selected"] == "1"
    running.probe("click", "Find", 2)
    wait_closed(running, "Find")
    # Opened again: the last text, downwards.
    running.probe("command", IDM_FIND)
    dialog = wait_dialog(running, "Find")
    assert dialog[FIND_TEXT].text == "no-such-text-anywhere"
    assert dialog[DOWN].checked and not dialog[UP].checked
    assert not dialog[MATCH_CASE].checked and not dialog[WHOLE_WORD].checked
    running.probe("click", "Find", 2)
    wait_closed(running, "Find")
    assert running.close() == 0


@windows_only
def test_properties_show_every_field_of_the_selected_row(program):
    db = real_copy(program)
    write_settings(program, "Sort=2\r\n")
    running = program.start("/loadfile", program.path_arg(db))
    running.wait_loaded(program.path_arg(db))
    table = [running.column(c) for c in range(12)]
    row = max(range(len(table[2])), key=lambda r: len(table[2][r]))   # the longest URL
    running.probe("select", row)
    running.probe("command", IDM_PROPERTIES)
    dialog = wait_dialog(running, "Properties")
    labels = [c for c in dialog.visible("static")]
    fields = [c for c in dialog.visible("edit")]
    assert [c.text for c in labels] == [title + ":" for title in COLUMN_TITLES], labels
    assert [c.text for c in fields] == [table[c][row] for c in range(12)], fields
    assert len({c.width for c in labels}) == 1 and len({c.x for c in fields}) == 1
    assert all(f.y >= previous.bottom for previous, f in zip(fields, fields[1:]))
    ok = dialog[1]
    # Placed 5 pixels above the bottom, then grown by a pixel.
    assert ok.visible and dialog.client[1] - ok.bottom == 4, (ok, dialog.client)
    assert ok.bottom <= dialog.client[1] and max(f.right for f in fields) <= dialog.client[0]
    running.screenshot("dialog-properties-longest-url")
    running.probe("click", "Properties", 1)
    wait_closed(running, "Properties")
    # A row as most are, for the picture; by a double click, as a user opens it.
    running.probe("select", 0)
    window = running.window_id()
    subprocess.run(["xdotool", "mousemove", "--window", window, "150", "100", "click", "--repeat", "2", "1"],
                   check=True)
    dialog = wait_dialog(running, "Properties")
    clicked = int(running.state()["first"])   # the row under the mouse
    assert [c.text for c in dialog.visible("edit")] == [table[c][clicked] for c in range(12)]
    running.screenshot("dialog-properties")
    running.probe("close", "Properties")
    wait_closed(running, "Properties")
    # Several rows selected: nothing opens.
    running.probe("select", 0, 1)
    running.probe("command", IDM_PROPERTIES)
    running.wait_until(lambda s: s["selected"] == "2", "two rows selected")
    assert not running.succeeds("shown", "Properties")
    assert running.close() == 0


if __name__ == "__main__":
    sys.exit(harness.main([
        test_f4_copies_the_selected_rows_bodies_in_both_modes,
        test_find_selects_the_rows_holding_a_fragment_downwards_and_upwards,
        test_properties_show_every_field_of_the_selected_row,
    ]))
