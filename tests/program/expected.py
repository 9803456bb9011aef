"""An independent reading of a cache database, for checking exports.

The rows are decoded with Python's own plistlib and turned into the twelve
column texts the way a user of the native build under LC_ALL=C and TZ=UTC
sees them: dates as YYYY-MM-DD HH:MM:SS (empty before 1986), lengths grouped
by threes with ",", extensions from /etc/mime.types."""
import datetime
import pathlib
import plistlib
import sqlite3
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "fixtures"))
from fx_cache_db import all_dicts  # noqa: E402  (every dictionary of a decoded plist, nested ones too)

TITLES = ["Filename", "Content Type", "URL", "Content Length", "Server Name", "Server Time",
          "Expiration Time", "Last Modified Time", "Content Encoding", "Referrer", "Etag", "Cache-Control"]
MONTHS = ["jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"]


def _pairs(blob):
    """(lower-case key, text) for every dictionary pair; array values give one pair per element."""
    for d in all_dicts(plistlib.loads(blob), []):
        for key, value in d.items():
            values = value if isinstance(value, list) else [value]
            for v in values:
                yield key.lower(), v if isinstance(v, str) else ""


def _atoi(text):
    text = text.lstrip(" \t\n\v\f\r")
    sign, digits = 1, ""
    if text and text[0] in "+-":
        sign = -1 if text[0] == "-" else 1
        text = text[1:]
    for c in text:
        if not c.isdigit() or not c.isascii():
            break
        digits += c
    return sign * int(digits) if digits else 0


def parse_header_date(text):
    """The program's date rule: words by length; None when no valid date results."""
    year = month = day = hour = minute = second = 0
    for word in [w[:254] for w in text.split(" ") if w]:
        if len(word) == 4:
            y = _atoi(word) & 0xFFFF
            if 1900 <= y <= 2200:
                year = y
        elif len(word) == 3:
            if word.lower() in MONTHS:
                month = MONTHS.index(word.lower()) + 1
        elif len(word) == 2:
            d = _atoi(word)
            if 1 <= d <= 31:
                day = d
        elif ":" in word:
            parts = [p for p in word.split(":") if p] + ["0", "0", "0"]
            hour, minute, second = (_atoi(p) & 0xFFFF for p in parts[:3])
    try:
        return datetime.datetime(year, month, day, hour, minute, second)
    except ValueError:
        return None


def time_text(stamp):
    if stamp is None or stamp.year <= 1985:
        return ""
    return stamp.strftime("%Y-%m-%d %H:%M:%S")


def grouped(number):
    return "{:,}".format(number)


def _mime_table(path="/etc/mime.types"):
    table = {}
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            fields = line.split("#", 1)[0].split()
            if len(fields) >= 2 and fields[0].lower() not in table:
                table[fields[0].lower()] = fields[1:]
    return table


MIME = _mime_table()


def extension_for(content_type, name):
    listed = MIME.get(content_type.lower())
    if not listed:
        return None
    dot = name.rfind(".")
    if dot >= 0:
        for ext in listed:
            if ext.lower() == name[dot + 1:].lower():
                return "." + ext
    return "." + listed[0]


def file_name(url, content_type):
    name = ""
    slash = url.rfind("/")
    if slash >= 0:
        segment = url[slash + 1:]
        q = segment.find("?")
        if q >= 0 and q + 1 < len(segment):
            segment = segment[q + 1:]
        eq = segment.find("=")
        if eq >= 0 and segment.find("=", eq + 1) < 0:
            segment = segment[eq + 1:]
        name = segment[:63]
    first_dot = name.find(".")
    ctype = content_type[:254].split(";", 1)[0]
    ext = extension_for(ctype, name) if ctype else None
    if ext:
        if first_dot < 0 or ext[:4].lower() != name[first_dot:first_dot + 4].lower():
            if len(name) + len(ext) < 260:
                name += ext
    for c in '\\/:*?"<>|':
        name = name.replace(c, "_")
    return name


def read_rows(db_path):
    """The twelve column texts of every entry, in the database's row order."""
    con = sqlite3.connect("file:%s?immutable=1" % db_path, uri=True)
    rows = []
    for _entry, response, request in con.execute(
            "SELECT entry_ID, response_object, request_object FROM cfurl_cache_blob_data"):
        if not response or not request:
            continue
        url = None
        fields = {}
        dates = {}
        for blob in (request, response):
            for key, value in _pairs(blob):
                if key == "_cfurlstring":
                    if url is None:
                        url = value
                elif key in ("date", "expires", "last-modified"):
                    parsed = parse_header_date(value)
                    if parsed is not None:
                        dates[key] = parsed
                else:
                    fields[key] = value
        url = url or ""
        if url.endswith("/"):
            url = url[:-1]
        ctype = fields.get("content-type", "")
        rows.append([
            file_name(url, ctype), ctype, url, grouped(_atoi(fields.get("content-length", ""))),
            fields.get("server", ""), time_text(dates.get("date")), time_text(dates.get("expires")),
            time_text(dates.get("last-modified")), fields.get("content-encoding", ""),
            fields.get("referer", ""), fields.get("etag", ""), fields.get("cache-control", ""),
        ])
    con.close()
    return rows
