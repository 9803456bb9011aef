#!/usr/bin/env python3
"""Writes a cache database whose every row holds about the longest texts a
row can hold: one text of 65 535 characters (the longest the reader takes)
shared by the seven header keys whose texts an entry keeps (Server,
Content-Type, Content-Length, Content-Encoding, Referer, Etag and
Cache-Control), the same text in every row. With the default 2 100 rows the
database is about 140 MB; bench/export-memory.sh measures an export's peak
memory on it.

Usage: large_texts_cache.py OUT.db [--rows N]
"""
import argparse
import os
import plistlib
import sqlite3
import sys

KEYS = ("Server", "Content-Type", "Content-Length", "Content-Encoding", "Referer", "Etag", "Cache-Control")


def blobs(entry_id, text):
    url = "https://large.example/%d" % entry_id
    headers = {key: text for key in KEYS}
    response = plistlib.dumps({"Version": 1, "Array": [
        {"_CFURLStringType": 15, "_CFURLString": url}, 0.0, 0, 200, headers, 65535, "text/plain"]},
        fmt=plistlib.FMT_BINARY)
    request = plistlib.dumps({"Version": 9, "Array": [
        False, {"_CFURLStringType": 15, "_CFURLString": url}, 60.0, 1, "GET", {"Accept": "*/*"}]},
        fmt=plistlib.FMT_BINARY)
    return response, request


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--rows", type=int, default=2100)
    args = parser.parse_args()
    tmp = args.out + ".tmp"
    if os.path.exists(tmp):
        os.remove(tmp)
    con = sqlite3.connect(tmp)
    con.execute("CREATE TABLE cfurl_cache_response(entry_ID INTEGER PRIMARY KEY AUTOINCREMENT UNIQUE, "
                "version INTEGER, hash_value INTEGER, storage_policy INTEGER, request_key TEXT UNIQUE, "
                "time_stamp NOT NULL DEFAULT CURRENT_TIMESTAMP, partition TEXT)")
    con.execute("CREATE TABLE cfurl_cache_blob_data(entry_ID INTEGER PRIMARY KEY, response_object BLOB, "
                "request_object BLOB, proto_props BLOB, user_info BLOB)")
    con.execute("CREATE TABLE cfurl_cache_receiver_data(entry_ID INTEGER PRIMARY KEY, receiver_data BLOB)")
    text = "".join(chr(0x61 + i % 26) for i in range(65535))
    for entry_id in range(1, args.rows + 1):
        response, request = blobs(entry_id, text)
        con.execute("INSERT INTO cfurl_cache_blob_data(entry_ID, response_object, request_object) VALUES (?, ?, ?)",
                    (entry_id, response, request))
    con.commit()
    con.close()
    os.replace(tmp, args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
