#!/usr/bin/env python3
"""drovemark.exe as a user meets it: the main window on a copy of the real
cache database, read and driven from outside (the window probe, xdotool).
Screenshots of the display are kept in build/screenshots/ to look at."""
import hashlib
import pathlib
import shutil
import subprocess
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import harness   # noqa: E402
from dialogs import COLUMN_TITLES, HIDDEN_COLUMN_TITLES, read_dialog, wait_closed, wait_dialog   # noqa: E402
from harness import windows_only   # noqa: E402

REAL_DB = harness.ROOT.parent / "shared" / "fixtures" / "real" / "mackeeper_cache.db"
SAVE_SWITCHES = ["/stext", "/stab", "/stabular", "/scomma", "/shtml", "/sverhtml", "/sxml"]   # filter 1 ... 7
IDM_SAVE_SELECTED, IDM_HTML_REPORT_ALL = 40001, 40006
IDM_ABOUT, IDM_PROPERTIES, IDM_CHOOSE_COLUMNS, IDM_AUTO_SIZE_COLUMNS, IDM_COPY_CACHE_FILES = (
    40003, 40009, 40011, 40012, 40025)
COLUMNS, COLUMN_LIST, MOVE_UP, WIDTH, HIDE, DEFAULT = "Column Settings", 1001, 1003, 1005, 1007, 1008
COPY, PROPERTIES, ABOUT = "Copy Selected Files To...", "Properties", "Drovemark"


def real_copy(program):
    """A copy of the real database in the run's scratch folder (the shared file is never opened)."""
    target = program.work / "Cache.db"
    shutil.copyfile(REAL_DB, target)
    return target


def database_files(db):
    """The database and every side file beside it, with their digests."""
    return {p.name: hashlib.sha256(p.read_bytes()).hexdigest() for p in db.parent.iterdir()
            if p.name.startswith(db.name)}


def write_settings(program, lines):
    (program.config / "drovemark.cfg").write_bytes(("[General]\r\n" + lines).encode("ascii"))


def read_settings(program):
    data = (program.config / "drovemark.cfg").read_bytes()
    return data[2:].decode("utf-16-le") if data[:2] == b"\xff\xfe" else data.decode("latin-1")


def folded(text):
    """The program's order of texts: A-Z folded to a-z, then by character code."""
    return text.translate({c: c + 32 for c in range(ord("A"), ord("Z") + 1)})


def wait_for_file(path, size, timeout=60):
    """Waits until the file at `path` has `size` bytes (a report being written)."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if path.exists() and path.stat().st_size == size:
            return path.read_bytes()
        time.sleep(0.2)
    raise AssertionError("%s never reached %d bytes (%s)" % (path, size,
                                                             path.stat().st_size if path.exists() else "missing"))


def export(program, switch, db, name):
    out = program.work / name
    rc, _, stderr = program.run(switch, program.path_arg(out), "/loadfile", program.path_arg(db), "/sort", "URL")
    assert rc == 0, (rc, stderr)
    return out.read_bytes()


# ------------------------------------------------------------------ tests

@windows_only
def test_the_real_database_opens_sorted_by_the_saved_key_with_its_arrow(program):
    db = real_copy(program)
    before = database_files(db)
    write_settings(program, "Sort=4098\r\n")   # URL, descending
    running = program.start("/loadfile", program.path_arg(db))
    state = running.wait_loaded(program.path_arg(db))
    assert state["rows"] == "198", state
    urls = running.column(2)
    assert len(urls) == 198 and urls == sorted(urls, key=folded, reverse=True), urls[:5]
    assert state["arrows"].split() == ["2:1"], state   # the down arrow, on the URL column only
    assert state["status"] == "198 item(s), 1 Selected", state

    # A click and two Ctrl+clicks select three rows, as a user does it.
    window = running.window_id()
    subprocess.run(["xdotool", "mousemove", "--window", window, "150", "130", "click", "1",
                    "keydown", "ctrl", "mousemove", "--window", window, "150", "180", "click", "1",
                    "mousemove", "--window", window, "150", "230", "click", "1", "keyup", "ctrl"], check=True)
    state = running.wait_until(lambda s: s["selected"] == "3", "three rows selected by the mouse")
    assert state["status"] == "198 item(s), 3 Selected", state
    running.screenshot("main-window-real-database")

    # Keys reach the accelerators through the message loop.
    running.key("ctrl+a")
    state = running.wait_until(lambda s: s["selected"] == "198", "Select All by Ctrl+A")
    assert state["status"] == "198 item(s), 198 Selected", state
    running.key("ctrl+d")
    running.wait_until(lambda s: s["selected"] == "0" and s["status"] == "198 item(s)", "Deselect All by Ctrl+D")

    assert running.close() == 0
    settings = read_settings(program)
    for key in ("WinPos=2C 00 00 00", "Columns=", "Sort=4098"):
        assert key in settings, settings
    assert database_files(db) == before   # nothing was written beside the database


@windows_only
def test_each_save_format_writes_what_the_export_writes(program):
    db = real_copy(program)
    expected = {code: export(program, switch, db, "export.%d" % code)
                for code, switch in enumerate(SAVE_SWITCHES, start=1)}
    write_settings(program, "Sort=2\r\n")   # URL: every row has its own, so one order only
    running = program.start("/loadfile", program.path_arg(db))
    running.wait_loaded(program.path_arg(db))
    running.key("ctrl+a")
    running.wait_until(lambda s: s["selected"] == "198", "Select All")
    for code in expected:
        out = program.work / ("window.%d.txt" % code)   # the filter decides the format, not the name
        running.probe("command", IDM_SAVE_SELECTED)
        running.probe("save", code, program.path_arg(out))
        assert wait_for_file(out, len(expected[code])) == expected[code], code
    assert running.close() == 0
    assert "SaveFilterIndex=7" in read_settings(program)


@windows_only
def test_copy_puts_the_selected_rows_on_the_clipboard(program):
    db = real_copy(program)
    tab = export(program, "/stab", db, "export.tab")
    write_settings(program, "Sort=2\r\n")
    running = program.start("/loadfile", program.path_arg(db))
    running.wait_loaded(program.path_arg(db))
    running.key("ctrl+a")
    running.wait_until(lambda s: s["selected"] == "198", "Select All")
    running.key("ctrl+c")
    deadline = time.monotonic() + 30
    want = tab[2:].decode("utf-16-le")   # the same text without the byte-order mark
    text = ""
    while time.monotonic() < deadline and text != want:
        text = running.probe("clipboard", check=False)
        time.sleep(0.2)
    assert text.replace("\r\n", "\n") == want.replace("\r\n", "\n"), text[:200]
    assert text.count("\r\n") == 199
    assert running.close() == 0


@windows_only
def test_the_html_report_is_written_and_removed_when_the_window_closes(program):
    db = real_copy(program)
    running = program.start("/loadfile", program.path_arg(db))
    running.wait_loaded(program.path_arg(db))
    urls = running.column(2)
    running.probe("command", IDM_HTML_REPORT_ALL)
    report = program.config / "report.html"
    deadline = time.monotonic() + 30
    html = ""
    while time.monotonic() < deadline:
        if report.exists():
            data = report.read_bytes()
            html = data[2:].decode("utf-16-le", errors="replace")
            if html.rstrip().lower().endswith("</html>"):
                break
        time.sleep(0.2)
    assert all(">%s<" % url.replace("&", "&amp;") in html for url in urls), html[:300]
    positions = [html.index(">%s<" % url.replace("&", "&amp;")) for url in urls]
    assert positions == sorted(positions)   # the rows in the window's order
    assert running.close() == 0
    assert not report.exists()


@windows_only
def test_nosaveload_opens_the_window_and_writes_no_settings(program):
    db = real_copy(program)
    running = program.start("/nosaveload", "/loadfile", program.path_arg(db))
    state = running.wait_loaded(program.path_arg(db))
    assert state["rows"] == "198"
    assert running.close() == 0
    assert not (program.config / "drovemark.cfg").exists()


@windows_only
def test_escape_stops_a_load_and_the_list_keeps_the_rows_read(program):
    rows = 50000
    db = program.work / "Big.db"
    subprocess.run([sys.executable, str(harness.ROOT / "tests" / "fixtures" / "make_sample_cache.py"), str(db),
                    "--rows", str(rows)], check=True)
    running = program.start("/loadfile", program.path_arg(db))
    state = running.wait_loaded(program.path_arg(db))
    assert state["rows"] == str(rows), state
    # Refresh, held still in the middle of the reload: the loading mode.
    seen = dict(line.split("=", 1) for line in running.probe("pauseload").splitlines())
    running.screenshot("loading-mode")
    assert seen["status"].startswith("Loading... "), seen
    assert seen["enabled"] == "0" and seen["toolbar"] == "0", seen   # list and toolbar wait for the load
    # Escape, typed while the window is held; it arrives when the window goes on.
    running.key("Escape")
    running.probe("resume")
    state = running.wait_loaded(program.path_arg(db))
    assert 0 < int(state["rows"]) < rows, state
    assert state["status"] == state["rows"] + " item(s), 1 Selected", state

    # The context menu over the list, for the screenshot.
    window = running.window_id()
    subprocess.run(["xdotool", "mousemove", "--window", window, "200", "160", "click", "3"], check=True)
    running.wait_for(lambda: running.succeeds("popup"), "the context menu")
    running.screenshot("context-menu")
    running.key("Escape")
    assert running.close() == 0


def set_dpi(program, dpi):
    """Sets the DPI of the prefix's screen for programs started from now on; None puts Wine's own back."""
    key = r"HKCU\Control Panel\Desktop"
    args = (["reg", "add", key, "/v", "LogPixels", "/t", "REG_DWORD", "/d", str(dpi), "/f"] if dpi
            else ["reg", "delete", key, "/v", "LogPixels", "/f"])
    subprocess.run([str(harness.ROOT / "cmake" / "wine-run.sh"), str(program.build_dir / "wineprefix")] + args,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   env=program._environment(), check=dpi is not None)


def layout_at(program, db, dpi, screenshot=None):
    """The window's pixel sizes when it opens on a screen of `dpi`."""
    set_dpi(program, dpi)
    try:
        running = program.start("/nosaveload", "/loadfile", program.path_arg(db))
        running.wait_loaded(program.path_arg(db))
        layout = dict(line.split("=", 1) for line in running.probe("layout").splitlines())
        if screenshot:
            running.screenshot(screenshot)
        assert running.close() == 0
    finally:
        set_dpi(program, None)
    return layout


@windows_only
def test_at_144_dpi_every_size_is_half_as_large_again(program):
    db = real_copy(program)
    normal = layout_at(program, db, 96)
    assert normal["window"] == "640x480", normal
    assert normal["parts"].split() == ["300", "1024"], normal
    assert normal["columns"].split() == ["120", "120", "250", "80", "120", "120", "120", "120", "100", "200", "100",
                                         "100"], normal
    large = layout_at(program, db, 144, screenshot="main-window-144-dpi")
    assert large["window"] == "960x720", large
    assert large["parts"].split() == ["450", "1536"], large
    assert [int(w) for w in large["columns"].split()] == [int(w) * 3 // 2 for w in normal["columns"].split()], large
    # The toolbar's images grow from 16 to 24 pixels; the buttons' padding does not scale.
    width = lambda layout: int(layout["button"].split("x")[0])   # noqa: E731
    assert width(large) - width(normal) == 8, (normal, large)


def cells_off_their_headers(running):
    """What the list shows away from its own header (empty when nothing), and the titles in the header's
    order: `window_probe cells` tells where each visible column's cells and header item are, and which
    column the list finds under the middle of each header item."""
    shown = [line.split("\t") for line in running.probe("cells").splitlines()]
    off = []
    for column, cell_left, cell_right, head_left, head_right, found, title in shown:
        cell_left, cell_right, head_left, head_right = (int(v) for v in (cell_left, cell_right, head_left, head_right))
        if found not in (column, "-"):   # "-": out of sight
            off.append("under %s the list finds column %s" % (title, found))
        under = (head_left <= cell_left < head_right if column == "0"
                 else (cell_left, cell_right) == (head_left, head_right))
        if not under:
            off.append("%s cells %d..%d under %d..%d" % (title, cell_left, cell_right, head_left, head_right))
    return off, [c[6] for c in shown]


def look_at_the_right_end(running, screenshot):
    """Scrolls the list to its last columns beside rows with ETags, takes a screenshot there; what
    cells_off_their_headers tells."""
    running.probe("scroll", 20)   # to the end
    running.probe("select", 150)
    result = cells_off_their_headers(running)
    running.screenshot(screenshot)
    return result


def choose_columns(running, steps):
    """Opens Choose Columns, runs `steps()` in it, presses OK and waits for the dialog to close."""
    running.probe("command", IDM_CHOOSE_COLUMNS)
    wait_dialog(running, COLUMNS)
    steps()
    running.probe("click", COLUMNS, 1)
    wait_closed(running, COLUMNS)


def dialog_rows(running):
    """The column settings' rows: (checked, title), top to bottom."""
    return [(r.split("\t")[0], r.split("\t")[2]) for r in running.probe("rows", COLUMNS, COLUMN_LIST).splitlines()]


def move_up(running, title, times):
    for _ in range(times):
        row = [t for _, t in dialog_rows(running)].index(title)
        running.probe("pick", COLUMNS, COLUMN_LIST, row)
        running.probe("click", COLUMNS, MOVE_UP)
        running.wait_for(lambda: [t for _, t in dialog_rows(running)].index(title) == row - 1, title + " moved up")


@windows_only
def test_rearranged_columns_keep_their_cells_under_their_headers(program):
    db = real_copy(program)
    running = program.start("/loadfile", program.path_arg(db))
    running.wait_loaded(program.path_arg(db))
    assert cells_off_their_headers(running)[0] == []

    def rearrange():
        move_up(running, "Etag", 2)
        row = [t for _, t in dialog_rows(running)].index("Content Length")
        running.probe("pick", COLUMNS, COLUMN_LIST, row)
        running.probe("click", COLUMNS, HIDE)
        running.wait_for(lambda: dialog_rows(running)[row][0] == "0", "Content Length hidden")
        running.probe("pick", COLUMNS, COLUMN_LIST, [t for _, t in dialog_rows(running)].index("URL"))
        running.probe("settext", COLUMNS, WIDTH, "400")
        running.screenshot("columns-rearranged-dialog")

    choose_columns(running, rearrange)
    running.wait_for(lambda: running.probe("layout").split("columns=")[1].split()[2] == "400", "URL 400 wide")
    off, titles = look_at_the_right_end(running, "columns-rearranged")
    assert titles[-4:] == ["Etag", "Content Encoding", "Referrer", "Cache-Control"], titles
    assert "Content Length" not in titles
    assert off == [], off

    def default():
        running.probe("click", COLUMNS, DEFAULT)
        running.wait_for(lambda: dialog_rows(running) == ([("1", t) for t in COLUMN_TITLES] +
                                                          [("0", t) for t in HIDDEN_COLUMN_TITLES]),
                         "the default columns")

    choose_columns(running, default)
    running.wait_for(lambda: cells_off_their_headers(running)[1] == COLUMN_TITLES, "the default order")
    off, _ = look_at_the_right_end(running, "columns-default")
    assert off == [], off

    # The rearranged order, kept over a restart; then Auto Size Columns.
    choose_columns(running, lambda: move_up(running, "Etag", 2))
    assert running.close() == 0
    running = program.start("/loadfile", program.path_arg(db))
    running.wait_loaded(program.path_arg(db))
    off, titles = cells_off_their_headers(running)
    assert titles[-4:] == ["Etag", "Content Encoding", "Referrer", "Cache-Control"], titles
    assert off == [], off
    widths = running.probe("layout").split("columns=")[1].split()
    running.probe("command", IDM_AUTO_SIZE_COLUMNS)
    running.wait_for(lambda: running.probe("layout").split("columns=")[1].split() != widths, "the columns auto sized")
    off, _ = look_at_the_right_end(running, "columns-auto-sized")
    assert off == [], off
    assert running.close() == 0


@windows_only
def test_at_144_and_192_dpi_the_dialogs_take_the_screens_dpi(program):
    db = real_copy(program)
    for dpi in (144, 192):
        scaled = lambda pixels: pixels * dpi // 96   # noqa: E731
        set_dpi(program, dpi)
        try:
            running = program.start("/nosaveload", "/loadfile", program.path_arg(db))
            running.wait_loaded(program.path_arg(db))
            running.screenshot("main-window-%d-dpi" % dpi)
            # The copy dialog cannot be made smaller than its minimum at this DPI.
            running.probe("command", IDM_COPY_CACHE_FILES)
            wait_dialog(running, COPY)
            running.probe("resize", COPY, 100, 100)
            running.wait_for(lambda: read_dialog(running, COPY).window[0] >= scaled(400), "the copy dialog resized")
            assert read_dialog(running, COPY).window == (scaled(400), scaled(200))
            running.screenshot("dialog-copy-files-smallest-%d-dpi" % dpi)
            running.probe("click", COPY, 2)
            wait_closed(running, COPY)
            for command, caption, name in ((IDM_PROPERTIES, PROPERTIES, "properties"),
                                           (IDM_CHOOSE_COLUMNS, COLUMNS, "column-settings"),
                                           (IDM_ABOUT, ABOUT, "about")):
                running.probe("command", command)
                wait_dialog(running, caption)
                running.screenshot("dialog-%s-%d-dpi" % (name, dpi))
                running.probe("close", caption)
                wait_closed(running, caption)
            assert running.close() == 0
        finally:
            set_dpi(program, None)


if __name__ == "__main__":
    sys.exit(harness.main([
        test_the_real_database_opens_sorted_by_the_saved_key_with_its_arrow,
        test_each_save_format_writes_what_the_export_writes,
        test_copy_puts_the_selected_rows_on_the_clipboard,
        test_the_html_report_is_written_and_removed_when_the_window_closes,
        test_nosaveload_opens_the_window_and_writes_no_settings,
        test_escape_stops_a_load_and_the_list_keeps_the_rows_read,
        test_at_144_dpi_every_size_is_half_as_large_again,
        test_rearranged_columns_keep_their_cells_under_their_headers,
        test_at_144_and_192_dpi_the_dialogs_take_the_screens_dpi,
    ]))
