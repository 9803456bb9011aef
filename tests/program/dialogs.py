"""The program's dialogs as the whole-program tests read and drive them: through
the window probe, by their caption."""
import hashlib
import pathlib
import shutil
import time

import harness

REAL_DB = harness.ROOT.parent / "shared" / "fixtures" / "real" / "mackeeper_cache.db"
CAPTURE = harness.ROOT.parent / "shared" / "fixtures" / "real" / "ios17_safari"

# The list's columns, by column number.
COLUMN_TITLES = ["Filename", "Content Type", "URL", "Content Length", "Server Name", "Server Time",
                 "Expiration Time", "Last Modified Time", "Content Encoding", "Referrer", "Etag", "Cache-Control"]
# The columns of every other field, hidden until chosen, in column order after the twelve.
HIDDEN_COLUMN_TITLES = ["Cached At", "Status", "Method", "Response Time", "Storage Policy", "Partition",
                        "Body Location", "Body Size", "Body SHA-256", "Request Headers", "Response Headers",
                        "Source"]

# Commands of the main window.
IDM_ABOUT, IDM_CHOOSE_COLUMNS, IDM_ADVANCED_OPTIONS = 40003, 40011, 40031


def real_copy(program, name="Cache.db"):
    """A copy of the real database in the run's scratch folder (the shared file is never opened)."""
    target = program.work / name
    shutil.copyfile(REAL_DB, target)
    return target


def capture_copy(program):
    """A copy of the real capture of today's format (WAL, bodies kept on disk)."""
    target = program.work / "capture"
    shutil.copytree(CAPTURE, target)
    for path in [target] + list(target.rglob("*")):
        path.chmod(0o755 if path.is_dir() else 0o644)
    return target


def snapshot(folder):
    """Every file below the folder with its digest and modification time."""
    return {p.relative_to(folder).as_posix(): (hashlib.sha256(p.read_bytes()).hexdigest(), p.stat().st_mtime_ns)
            for p in folder.rglob("*") if p.is_file()}


def write_settings(program, lines):
    (program.config / "drovemark.cfg").write_bytes(("[General]\r\n" + lines).encode("ascii"))


def read_settings(program):
    data = (program.config / "drovemark.cfg").read_bytes()
    return data[2:].decode("utf-16-le") if data[:2] == b"\xff\xfe" else data.decode("latin-1")


class Control:
    def __init__(self, line):
        parts = line.split("\t", 6)
        self.id = int(parts[0])
        self.cls = parts[1].lower()
        self.visible = parts[2] == "1"
        self.enabled = parts[3] == "1"
        self.checked = parts[4] == "1"
        self.x, self.y, self.width, self.height = (int(v) for v in parts[5].split(","))
        self.text = parts[6] if len(parts) > 6 else ""

    @property
    def right(self):
        return self.x + self.width

    @property
    def bottom(self):
        return self.y + self.height

    def __repr__(self):
        return "Control(%d %s %r at %d,%d %dx%d)" % (self.id, self.cls, self.text, self.x, self.y, self.width,
                                                    self.height)


class Dialog:
    """What the probe read of one dialog: its sizes and its controls in z-order."""

    def __init__(self, text):
        self.controls = []
        for line in text.splitlines():
            key, _, value = line.partition("=")
            if key == "window":
                self.window = tuple(int(v) for v in value.split("x"))
            elif key == "client":
                self.client = tuple(int(v) for v in value.split("x"))
            elif key == "control":
                self.controls.append(Control(value))

    def __getitem__(self, control_id):
        found = [c for c in self.controls if c.id == control_id]
        assert found, "no control %d in %r" % (control_id, self.controls)
        return found[0]

    def visible(self, cls):
        return [c for c in self.controls if c.visible and c.cls == cls]


def read_dialog(running, caption):
    return Dialog(running.probe("dialog", caption))


def wait_dialog(running, caption):
    running.wait_for(lambda: running.succeeds("shown", caption), "the dialog " + caption)
    return read_dialog(running, caption)


def wait_closed(running, caption):
    running.wait_for(lambda: not running.succeeds("shown", caption), "the dialog %s to close" % caption)


def files_below(folder):
    return {p.relative_to(folder).as_posix(): p.read_bytes() for p in folder.rglob("*") if p.is_file()}


def wait_files(folder, count, timeout=60):
    """The copied files below `folder` once there are `count` of them beside the copy's manifest (written
    last, listing each) and they have held still; the manifest is left out."""
    deadline = time.monotonic() + timeout
    last = None
    while time.monotonic() < deadline:
        files = files_below(folder) if folder.exists() else {}
        manifest = files.pop("manifest.csv", None)
        if manifest is not None and len(files) == count and files == last:
            listed = manifest.replace(b"\\", b"/")   # the Windows program's paths have '\\' between folders
            for name in files:
                assert ("," + name + ",").encode("utf-8") in listed, (name, manifest)
            return files
        last = files
        time.sleep(0.5)
    raise AssertionError("%s holds %r, not %d files" % (folder, sorted(last or {}), count))


def capture_bodies(program, folder):
    """URL -> body of every row of a capture copy: inline, or the file fsCachedData keeps. Read from a
    second copy, so that the folder the program reads is never opened here."""
    import sqlite3
    reference = program.work / "reference"
    shutil.copytree(folder, reference)
    con = sqlite3.connect(reference / "Cache.db")
    bodies = {}
    for url, data, on_disk in con.execute(
            "SELECT r.request_key, d.receiver_data, d.isDataOnFS FROM cfurl_cache_response r "
            "JOIN cfurl_cache_receiver_data d ON d.entry_ID = r.entry_ID"):
        if on_disk:
            name = data.decode() if isinstance(data, bytes) else data
            bodies[url] = (folder / "fsCachedData" / name).read_bytes()
        else:
            bodies[url] = bytes(data or b"")
    con.close()
    shutil.rmtree(reference)
    return bodies
