#!/usr/bin/env python3
"""The details pane of drovemark.exe on a copy of the real capture of today's
cache (../shared/fixtures/real/ios17_safari): off at first, F8 shows it below
the list, the focused JPEG row shows its request, response, fields and body
with the image drawn above the text, the setting is kept at exit, and the
copy it read is left exactly as it was. The screenshot is kept in
build/windows/screenshots/details-pane-jpeg.png to look at."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import harness   # noqa: E402
from harness import windows_only   # noqa: E402
from test_wal_capture import copy_capture, state   # noqa: E402
from test_window import read_settings   # noqa: E402


def pane(running):
    """The pane as the probe reads it: shown, picture, image, textRect and text (its lines after 'text=')."""
    out = running.probe("pane", "8192")
    head, _, text = out.partition("text=")
    found = dict(line.split("=", 1) for line in head.splitlines() if "=" in line)
    found["text"] = text
    return found


@windows_only
def test_the_pane_shows_the_focused_jpeg_row_with_its_image(program):
    db = copy_capture(program.work / "capture", with_shm=False)
    before = state(db.parent)
    running = program.start("/loadfile", program.path_arg(db))
    running.wait_loaded(program.path_arg(db))
    assert pane(running)["shown"] == "0", "off until asked for"

    running.key("F8")
    running.wait_for(lambda: pane(running)["shown"] == "1", "the pane shown by F8")
    urls = running.column(2)
    jpeg = next(i for i, url in enumerate(urls) if "Goetia_seals" in url)
    running.probe("select", jpeg)
    running.wait_for(lambda: "Goetia_seals" in pane(running)["text"] and pane(running)["picture"] == "1",
                     "the JPEG row in the pane")
    shown = pane(running)
    lines = shown["text"].replace("\r\n", "\n").split("\n")
    assert lines[0].startswith("GET https://cdn2.smoot.apple.com/image?"), lines[0]
    assert "HTTP 200" in lines and "Content-Type: image/jpeg" in lines, lines[:40]
    assert "Entry ID: 4" in lines, lines
    assert "Body (image JPEG, hex): 6266 bytes stored" in lines, lines
    assert shown["image"] == "JPEG image, 120 x 122 pixels", shown["image"]
    running.screenshot("details-pane-jpeg")

    assert running.close() == 0
    assert "ShowDetailsPane=1" in read_settings(program)
    after = state(db.parent)
    assert after == before, "the capture was changed"


if __name__ == "__main__":
    sys.exit(harness.main([
        test_the_pane_shows_the_focused_jpeg_row_with_its_image,
    ]))
