#!/usr/bin/env python3
"""The exports of whole entries: JSON Lines (/sjsonl) and HAR (/shar).

Every line of a JSON Lines file and every HAR file is read back with Python's
json, and compared with an independent reading of the same database by
plistlib, sqlite3 and hashlib: the real capture of today's cache, and a cache
whose URL and headers hold quotes, backslashes, control characters, lone
surrogates and characters beyond the BMP."""
import base64
import datetime
import hashlib
import json
import pathlib
import plistlib
import sqlite3
import subprocess
import sys
import urllib.parse

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import harness   # noqa: E402
from test_wal_capture import copy_capture, state  # noqa: E402

NULL_TOKENS = ("__CFURLRequestNullTokenString__", "__CFURLResponseNullTokenString__")
KEYS = ["entry_id", "source", "url", "filename", "cached_at", "method", "status", "request_headers", "response_headers",
        "request_body_base64", "content_type", "content_length", "server", "server_time", "expires",
        "last_modified", "content_encoding", "referrer", "etag", "cache_control", "storage_policy", "partition",
        "response_time", "body"]


def header_pairs(dictionary):
    """The header fields of one stored dictionary, as the cache's own __hhaa__ gives them when it decodes."""
    hhaa = dictionary.get("__hhaa__")
    if isinstance(hhaa, str) and "\r\n\r\n" in hhaa:
        try:
            inner = plistlib.loads(base64.b64decode(hhaa.split("\r\n\r\n", 1)[1], validate=True))
            pairs = []
            for name, values in inner.items():
                for value in (values if isinstance(values, list) else [values]):
                    pairs.append([name, value])
            return pairs
        except Exception:   # noqa: BLE001 - not of that form: the dictionary's own pairs
            pass
    return [[k, v] for k, v in dictionary.items() if k != "__hhaa__" and isinstance(v, str)]


def iso(seconds_since_2001):
    t = datetime.datetime(2001, 1, 1) + datetime.timedelta(seconds=int(seconds_since_2001 // 1))
    return t.strftime("%Y-%m-%dT%H:%M:%SZ")


def reference(db):
    """What each entry of the database holds, by entry number."""
    con = sqlite3.connect(str(db))
    con.execute("PRAGMA wal_checkpoint(TRUNCATE)")
    rows = con.execute(
        "SELECT b.entry_ID, b.request_object, b.response_object, r.time_stamp, r.storage_policy, r.partition, "
        "d.isDataOnFS, d.receiver_data FROM cfurl_cache_blob_data b "
        "LEFT JOIN cfurl_cache_response r ON r.entry_ID = b.entry_ID "
        "LEFT JOIN cfurl_cache_receiver_data d ON d.entry_ID = b.entry_ID").fetchall()
    con.close()
    want = {}
    for entry_id, request, response, stamp, policy, partition, on_fs, data in rows:
        req = plistlib.loads(request)["Array"]
        resp = plistlib.loads(response)["Array"]
        if on_fs == 1:
            name = data.decode() if isinstance(data, bytes) else data   # the capture stores the name as text
            body_bytes = (db.parent / "fsCachedData" / name).read_bytes()
            body = {"location": "file", "file": name, "size": len(body_bytes),
                    "sha256": hashlib.sha256(body_bytes).hexdigest()}
        elif data is None:
            body = {"location": "none", "file": None, "size": None, "sha256": None}
        else:
            body = {"location": "inline", "file": None, "size": len(data), "sha256": hashlib.sha256(data).hexdigest()}
        want[entry_id] = {
            "method": req[18], "status": resp[3], "request_headers": header_pairs(req[19]),
            "response_headers": header_pairs(resp[4]),
            "cached_at": stamp.replace(" ", "T") + "Z", "storage_policy": policy, "partition": partition,
            "response_time": iso(resp[1]), "body": body,
            "mime": None if resp[6] in NULL_TOKENS else resp[6], "body_bytes": body_bytes if on_fs == 1 else data,
        }
    return want


HAR_CHECK = harness.ROOT / "tools" / "har-check"


def har_library_check(*paths):
    """The HAR files as a HAR library from the package registry reads them: valid HAR 1.2 or not."""
    assert (HAR_CHECK / "node_modules" / "har-validator").is_dir(), "the HAR check is not installed: tools/setup.sh"
    done = subprocess.run(["node", str(HAR_CHECK / "check.js")] + [str(p) for p in paths],
                          capture_output=True, text=True, timeout=60)
    assert done.returncode == 0, done.stdout + done.stderr


def read_lines(path):
    raw = path.read_bytes()
    assert raw.endswith(b"\n")
    lines = raw.split(b"\n")[:-1]
    return [json.loads(line.decode("utf-8")) for line in lines]


def test_json_lines_of_the_real_capture_hold_every_field(program):
    db = copy_capture(program.work / "evidence", with_shm=True)
    before = state(db.parent)
    want = reference(copy_capture(program.work / "reference", with_shm=True))
    assert len(want) == 6
    for sort in ([], ["/nosort"]):
        out = program.work / "out.jsonl"
        rc, _, err = program.run("/sjsonl", program.path_arg(out), "/loadfile", program.path_arg(db), *sort)
        assert rc == 0, (rc, err)
        objects = read_lines(out)
        assert sorted(o["entry_id"] for o in objects) == sorted(want), objects
        for o in objects:
            assert list(o) == KEYS, list(o)
            assert o["source"] == "log", o   # this capture's main file holds no row: every one is in its log
            w = want[o["entry_id"]]
            for key in ("method", "status", "request_headers", "response_headers", "cached_at", "storage_policy",
                        "partition", "response_time", "body"):
                assert o[key] == w[key], (key, o[key], w[key])
            assert o["request_body_base64"] is None
            assert not any(name == "__hhaa__" for name, _ in o["request_headers"] + o["response_headers"])
    assert state(db.parent) == before   # the evidence is only read


def test_har_of_the_real_capture_has_the_archive_structure_and_the_bodies(program):
    db = copy_capture(program.work / "evidence", with_shm=True)
    want = reference(copy_capture(program.work / "reference", with_shm=True))
    out = program.work / "out.har"
    rc, _, err = program.run("/shar", program.path_arg(out), "/loadfile", program.path_arg(db))
    assert rc == 0, (rc, err)
    har_library_check(out)
    har = json.loads(out.read_bytes().decode("utf-8"))
    log = har["log"]
    assert log["version"] == "1.2" and log["creator"]["name"]
    assert len(log["entries"]) == 6
    for entry in log["entries"]:
        # HAR 1.2's required members, with their types.
        datetime.datetime.strptime(entry["startedDateTime"], "%Y-%m-%dT%H:%M:%S.000Z")
        assert isinstance(entry["time"], (int, float))
        request, response = entry["request"], entry["response"]
        for key, kind in (("method", str), ("url", str), ("httpVersion", str), ("cookies", list),
                          ("headers", list), ("queryString", list), ("headersSize", int), ("bodySize", int)):
            assert isinstance(request[key], kind), key
        for key, kind in (("status", int), ("statusText", str), ("httpVersion", str), ("cookies", list),
                          ("headers", list), ("content", dict), ("redirectURL", str), ("headersSize", int),
                          ("bodySize", int)):
            assert isinstance(response[key], kind), key
        assert isinstance(entry["cache"], dict) and isinstance(entry["timings"], dict)
        w = want[int(entry["comment"].split()[1])]
        assert response["status"] == w["status"]
        assert [[h["name"], h["value"]] for h in response["headers"]] == w["response_headers"]
        content = response["content"]
        assert content["mimeType"] == w["mime"]
        assert content["size"] == w["body"]["size"]
        text = content["text"]
        body = base64.b64decode(text) if content.get("encoding") == "base64" else text.encode("utf-8")
        assert body == w["body_bytes"], entry["comment"]


def hostile_cache(folder):
    """A cache of one row whose URL and headers hold what can break a line or a string."""
    folder.mkdir()
    url = 'http://h/"q"\\b\x01\x1f\x7f\u2028\U0001F600'
    lone = "x\ud800y"   # a lone surrogate: plistlib writes it as UTF-16
    req = {"Version": 9, "Array": [False, {"_CFURLStringType": 15, "_CFURLString": url}, 60.0] +
           ["__CFURLRequestNullTokenString__"] * 15 + ["POST", {"X-Q": 'a"b\\c\r\nd', "X-L": lone},
                                                       "__CFURLRequestNullTokenString__", [b"a=1\n", b"\x00\xff"]]}
    resp = {"Version": 1, "Array": [{"_CFURLStringType": 15, "_CFURLString": url}, 726712657.0, 0, 500,
                                    {"Server": "s\ttab", "Content-Type": "text/plain"}, 4, "text/plain"]}
    db = folder / "Cache.db"
    con = sqlite3.connect(str(db))
    con.execute("CREATE TABLE cfurl_cache_blob_data(entry_ID INTEGER PRIMARY KEY, response_object BLOB, "
                "request_object BLOB, proto_props BLOB, user_info BLOB)")
    con.execute("CREATE TABLE cfurl_cache_receiver_data(entry_ID INTEGER PRIMARY KEY, isDataOnFS INTEGER, "
                "receiver_data BLOB)")

    def dumps(value):
        try:
            return plistlib.dumps(value, fmt=plistlib.FMT_BINARY)
        except UnicodeEncodeError:   # the lone surrogate: written by hand as UTF-16 below
            return None
    req_blob = dumps(req)
    if req_blob is None:
        req["Array"][19]["X-L"] = "x\ufffey"
        req_blob = plistlib.dumps(req, fmt=plistlib.FMT_BINARY)
        # The placeholder's UTF-16 units become the lone surrogate.
        req_blob = req_blob.replace("x\ufffey".encode("utf-16-be"), b"\x00x\xd8\x00\x00y")
    con.execute("INSERT INTO cfurl_cache_blob_data(entry_ID, response_object, request_object) VALUES (1,?,?)",
                (plistlib.dumps(resp, fmt=plistlib.FMT_BINARY), req_blob))
    con.execute("INSERT INTO cfurl_cache_receiver_data VALUES (1, 0, ?)", (b"body",))
    con.commit()
    con.close()
    return db, url


def test_hostile_texts_stay_inside_their_json_strings(program):
    db, url = hostile_cache(program.work / "hostile")
    out = program.work / "hostile.jsonl"
    rc, _, err = program.run("/sjsonl", program.path_arg(out), "/loadfile", program.path_arg(db))
    assert rc == 0, (rc, err)
    objects = read_lines(out)
    assert len(objects) == 1   # no value ended the line
    o = objects[0]
    assert o["url"] == url.rstrip("/")
    assert o["method"] == "POST" and o["status"] == 500
    assert ["X-Q", 'a"b\\c\r\nd'] in o["request_headers"]
    assert ["X-L", "x\ufffdy"] in o["request_headers"]   # the lone surrogate
    assert base64.b64decode(o["request_body_base64"]) == b"a=1\n\x00\xff"
    assert o["body"] == {"location": "inline", "file": None, "size": 4,
                         "sha256": hashlib.sha256(b"body").hexdigest()}
    har = program.work / "hostile.har"
    rc, _, err = program.run("/shar", program.path_arg(har), "/loadfile", program.path_arg(db))
    assert rc == 0, (rc, err)
    har_library_check(har)
    entry = json.loads(har.read_bytes().decode("utf-8"))["log"]["entries"][0]
    # HAR holds a URI: what a URI cannot hold is percent-encoded, and decodes to the URL as stored.
    har_url = entry["request"]["url"]
    assert har_url == urllib.parse.quote(url.rstrip("/"), safe="-._~:/?#[]@!$&'()*+,;="), har_url
    assert urllib.parse.unquote(har_url) == url.rstrip("/")
    assert entry["response"]["content"]["text"] == "body"


TITLES = ["Filename", "Content Type", "URL", "Content Length", "Server Name", "Server Time", "Expiration Time",
          "Last Modified Time", "Content Encoding", "Referrer", "Etag", "Cache-Control", "Cached At", "Status",
          "Method", "Response Time", "Storage Policy", "Partition", "Body Location", "Body Size", "Body SHA-256",
          "Request Headers", "Response Headers"]


def write_columns(program, placements):
    """A settings file whose "Columns" holds these (width, position) placements."""
    settings = program.settings_file()
    settings.parent.mkdir(parents=True, exist_ok=True)
    hexes = ["%02X %02X %02X %02X" % (w & 255, w >> 8, p & 255, p >> 8) for w, p in placements]
    settings.write_text("[General]\nColumns=%s\n" % " ".join(hexes))


def test_every_field_is_a_column_hidden_until_chosen(program):
    from test_export import export, tab_rows
    db = copy_capture(program.work / "evidence", with_shm=True)
    want = reference(copy_capture(program.work / "reference", with_shm=True))
    by_url = {}
    con = sqlite3.connect(str(program.work / "reference" / "Cache.db"))
    for entry_id, key in con.execute("SELECT entry_ID, request_key FROM cfurl_cache_response"):
        by_url[key.rstrip("/")] = want[entry_id]
    con.close()

    # No settings, and the settings of a version with twelve columns: the twelve, as always.
    assert tab_rows(export(program, "/stab", db))[0] == TITLES[:12]
    write_columns(program, [(100, p) for p in range(12)])
    assert tab_rows(export(program, "/stab", db))[0] == TITLES[:12]

    # Every column shown: the load reads what they need, the body's digest included.
    write_columns(program, [(100, p) for p in range(len(TITLES))])
    rows = tab_rows(export(program, "/stab", db))
    assert rows[0] == TITLES
    assert len(rows) == 7
    joined = lambda pairs: "; ".join("%s: %s" % (n, v) for n, v in pairs)   # noqa: E731
    for row in rows[1:]:
        cell = dict(zip(TITLES, row))
        w = by_url[cell["URL"]]
        body = w["body"]
        assert cell["Status"] == str(w["status"]) and cell["Method"] == w["method"], cell
        assert cell["Storage Policy"] == str(w["storage_policy"])
        assert cell["Partition"] == (w["partition"] or "")
        assert cell["Body Location"] == (body["location"] + ": " + body["file"] if body["file"] else body["location"])
        assert "".join(ch for ch in cell["Body Size"] if ch.isdigit()) == ("" if body["size"] is None
                                                                             else str(body["size"]))
        assert cell["Body SHA-256"] == (body["sha256"] or "")
        assert cell["Request Headers"] == joined(w["request_headers"])[:8191]
        assert cell["Response Headers"] == joined(w["response_headers"])[:8191]
        assert cell["Cached At"] and cell["Response Time"]

    # Sorted by a new column: Status descending (column 13), by number.
    write_columns(program, [(100, 0), (0, 1), (100, 2)] + [(0, p) for p in range(3, 13)] + [(100, 13)] +
                  [(0, p) for p in range(14, len(TITLES))])
    rows = tab_rows(export(program, "/stab", db, "/sort", "~Status"))
    assert rows[0] == ["Filename", "URL", "Status"]
    statuses = [int(r[2]) for r in rows[1:]]
    assert statuses == sorted(statuses, reverse=True)


if __name__ == "__main__":
    sys.exit(harness.main([
        test_json_lines_of_the_real_capture_hold_every_field,
        test_har_of_the_real_capture_has_the_archive_structure_and_the_bodies,
        test_hostile_texts_stay_inside_their_json_strings,
        test_every_field_is_a_column_hidden_until_chosen,
    ]))
