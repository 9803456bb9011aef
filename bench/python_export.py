#!/usr/bin/env python3
"""The export benchmark's comparison: a straightforward Python program that
writes the same tab-delimited report as `drovemark /stab OUT /loadfile DB
/nosort` (UTF-16LE with a byte-order mark, a title line, a tab after every
field, CR LF), decoding the blobs with plistlib.
Usage: python_export.py DATABASE OUT"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "tests" / "program"))
import expected  # noqa: E402


def main():
    db, out = sys.argv[1], sys.argv[2]
    lines = ["\t".join(expected.TITLES) + "\t\r\n"]
    lines += ["\t".join(row) + "\t\r\n" for row in expected.read_rows(db)]
    with open(out, "wb") as f:
        f.write(b"\xff\xfe" + "".join(lines).encode("utf-16-le"))


if __name__ == "__main__":
    main()
