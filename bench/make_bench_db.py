#!/usr/bin/env python3
"""Writes a realistic cache database for the load benchmark.

Usage: make_bench_db.py OUT.db [--rows N] [--seed S]

The rows imitate a browser cache: a few thousand hosts behind a few dozen
server names, static assets, pages, API calls with long query strings and
site roots; content types with and without a charset; dates from several
years with Expires and Last-Modified around them; a unique ETag per row;
about 30% of the referrers unique, the rest repeated from a pool of pages.
Blobs are written by Python's own plistlib in the shape of the real cache
(a "Version" and an "Array" holding the URL dictionary and the headers)."""
import argparse
import email.utils
import os
import plistlib
import random
import sqlite3
import sys

SERVERS = [
    ("Apache", 18), ("nginx", 16), ("cloudflare", 14), ("AmazonS3", 8), ("Microsoft-IIS/10.0", 5),
    ("gws", 5), ("ECS (dcb/7F84)", 4), ("LiteSpeed", 3), ("nginx/1.18.0", 3), ("Apache/2.4.41 (Ubuntu)", 3),
    ("openresty", 3), ("Varnish", 2), ("ATS/9.1.2", 2), ("sffe", 2), ("ESF", 2), ("Google Frontend", 2),
    ("Microsoft-Azure-Application-Gateway/v2", 1), ("nginx/1.14.2", 1), ("Apache/2.2.15 (CentOS)", 1),
    ("AkamaiGHost", 2), ("UploadServer", 1), ("Tengine", 1), ("Caddy", 1), ("envoy", 1), ("cafe", 1),
]
ASSETS = [
    ("js", "application/javascript", 14), ("js", "text/javascript; charset=utf-8", 6),
    ("css", "text/css", 10), ("css", "text/css; charset=utf-8", 4), ("png", "image/png", 12),
    ("jpg", "image/jpeg", 12), ("gif", "image/gif", 5), ("svg", "image/svg+xml", 4),
    ("woff2", "font/woff2", 4), ("webp", "image/webp", 3), ("ico", "image/x-icon", 1),
    ("json", "application/json", 4), ("html", "text/html; charset=UTF-8", 3),
]
CACHE_CONTROL = [
    "max-age=3600", "public, max-age=31536000", "public, max-age=31536000, immutable", "no-cache",
    "private, max-age=0", "max-age=600", "public, max-age=86400", "no-store, no-cache, must-revalidate",
    "max-age=0, private, must-revalidate", "public, s-maxage=300, max-age=60", "max-age=2592000",
    "private", "public", "max-age=300, stale-while-revalidate=60", None,
]
WORDS = ("news sport world article static assets images img media cdn lib vendor dist build app api v1 v2 "
         "user profile search video player thumbs uploads content wp-content themes plugins js css fonts "
         "products category tag archive 2019 2020 2021 2022 2023 2024 release docs help about").split()


def weighted(rng, table):
    total = sum(t[-1] for t in table)
    pick = rng.uniform(0, total)
    for t in table:
        pick -= t[-1]
        if pick <= 0:
            return t
    return table[-1]


def make_hosts(rng, count):
    tlds = ["com", "net", "org", "de", "co.uk", "io", "fr", "jp"]
    prefixes = ["www", "cdn", "static", "img", "api", "assets", "media", "s", "m", "ajax"]
    hosts = []
    for i in range(count):
        base = "".join(rng.choice("abcdefghijklmnopqrstuvwxyz") for _ in range(rng.randint(4, 12)))
        hosts.append(f"{rng.choice(prefixes)}.{base}{i % 97}.{rng.choice(tlds)}")
    return hosts


def path(rng, depth):
    return "/".join(rng.choice(WORDS) for _ in range(depth))


def make_url(rng, host):
    kind = rng.random()
    scheme = "https" if rng.random() < 0.85 else "http"
    if kind < 0.55:   # a static asset
        ext, ctype, _ = weighted(rng, ASSETS)
        name = f"{rng.choice(WORDS)}-{rng.getrandbits(32):08x}.{'min.' if rng.random() < 0.3 else ''}{ext}"
        url = f"{scheme}://{host}/{path(rng, rng.randint(1, 4))}/{name}"
        if rng.random() < 0.25:
            url += f"?v={rng.getrandbits(24)}"
        return url, ctype
    if kind < 0.75:   # a page
        choice = rng.random()
        if choice < 0.4:
            url = f"{scheme}://{host}/{path(rng, rng.randint(1, 3))}/{rng.choice(WORDS)}-{rng.randint(1, 10**6)}.html"
        elif choice < 0.7:
            url = f"{scheme}://{host}/index.php?id={rng.randint(1, 10**6)}"
        else:
            url = f"{scheme}://{host}/{path(rng, 2)}/{rng.choice(WORDS)}-{rng.randint(1, 10**5)}/"
        return url, rng.choice(["text/html", "text/html; charset=utf-8", "text/html; charset=UTF-8"])
    if kind < 0.95:   # an API call or a beacon with a long query
        query = "&".join(f"{rng.choice(WORDS)}={rng.getrandbits(40):x}" for _ in range(rng.randint(2, 9)))
        url = f"{scheme}://{host}/{path(rng, 2)}?{query}"
        return url, rng.choice(["application/json", "application/json; charset=utf-8", "image/gif", "text/plain"])
    return f"{scheme}://{host}/", "text/html; charset=utf-8"   # a site root


def http_date(seconds):
    return email.utils.formatdate(seconds, usegmt=True)


USER_AGENT = ("Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) "
              "Version/17.1 Safari/605.1.15")


def request_blob(url, referer):
    headers = {"Accept": "*/*", "Accept-Language": "en-GB,en;q=0.9", "User-Agent": USER_AGENT,
               "Accept-Encoding": "gzip, deflate, br"}
    if referer:
        headers["Referer"] = referer
    return plistlib.dumps({"Version": 9, "Array": [
        False, {"_CFURLStringType": 15, "_CFURLString": url}, 60.0, 1, "__CFURLRequestNullTokenString__",
        True, True, "__CFURLRequestNullTokenString__", 2, "GET", headers,
        "__CFURLRequestNullTokenString__"]}, fmt=plistlib.FMT_BINARY)


def response_blob(url, headers, stamp):
    return plistlib.dumps({"Version": 1, "Array": [
        {"_CFURLStringType": 15, "_CFURLString": url}, stamp, 0, 200, headers,
        int(headers.get("Content-Length", "0") or 0), headers.get("Content-Type", "")]},
        fmt=plistlib.FMT_BINARY)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--rows", type=int, default=100000)
    parser.add_argument("--seed", type=int, default=20240601)
    args = parser.parse_args()
    rng = random.Random(args.seed)

    hosts = make_hosts(rng, 3000)
    popular = hosts[:300]
    pages = []
    while len(pages) < 500:   # referring pages: HTML documents of the popular hosts
        url, ctype = make_url(rng, rng.choice(popular))
        if ctype.startswith("text/html"):
            pages.append(url)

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

    start, end = 1546300800, 1717200000   # 2019-01-01 .. 2024-06-01
    batch = []
    for entry_id in range(1, args.rows + 1):
        host = rng.choice(popular) if rng.random() < 0.6 else rng.choice(hosts)
        url, ctype = make_url(rng, host)
        served = rng.randint(start, end)
        headers = {"Content-Type": ctype, "Date": http_date(served),
                   "Content-Length": str(int(rng.lognormvariate(9, 1.6))),
                   "Etag": f'"{rng.getrandbits(64):016x}-{rng.getrandbits(20):05x}"',
                   "Connection": "keep-alive", "Accept-Ranges": "bytes"}
        server = weighted(rng, SERVERS)[0]
        if rng.random() < 0.95:
            headers["Server"] = server
        control = rng.choice(CACHE_CONTROL)
        if control:
            headers["Cache-Control"] = control
        if rng.random() < 0.6:
            headers["Content-Encoding"] = rng.choice(["gzip", "gzip", "br"])
        if rng.random() < 0.7:
            headers["Expires"] = http_date(served + rng.choice([60, 3600, 86400, 604800, 31536000]))
        if rng.random() < 0.6:
            headers["Last-Modified"] = http_date(served - rng.randint(0, 400 * 86400))
        if rng.random() < 0.3:
            headers["Vary"] = "Accept-Encoding"
        r = rng.random()
        if r < 0.3:     # a unique referrer: the page with its own query
            referer = f"{rng.choice(pages)}?utm_source={rng.getrandbits(48):x}&ref={entry_id}"
        elif r < 0.9:
            referer = rng.choice(pages)
        else:
            referer = None
        batch.append((entry_id, response_blob(url, headers, float(served - 978307200)), request_blob(url, referer)))
        if len(batch) == 5000:
            con.executemany("INSERT INTO cfurl_cache_blob_data(entry_ID, response_object, request_object) "
                            "VALUES (?, ?, ?)", batch)
            batch.clear()
    if batch:
        con.executemany("INSERT INTO cfurl_cache_blob_data(entry_ID, response_object, request_object) "
                        "VALUES (?, ?, ?)", batch)
    con.commit()
    con.close()
    os.replace(tmp, args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
