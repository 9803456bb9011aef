#!/usr/bin/env python3
"""Hostile header values (tests/fixtures/fx_hostile.py) and a hostile language
file through every save format of the whole program, read back by
independent parsers (Python's csv module and xml.etree): every row stays one
record, every value stays text, long values lose their end and never the
report's structure."""
import csv
import io
import pathlib
import shutil
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "fixtures"))
import expected     # noqa: E402
import fx_hostile   # noqa: E402
import harness      # noqa: E402

BOM = b"\xff\xfe"
ROWS = len(fx_hostile.ROWS)
SERVER, ENCODING, REFERRER, ETAG, CACHE_CONTROL = 4, 8, 9, 10, 11


def hostile_copy(program):
    target = program.work / "Cache.db"
    shutil.copyfile(program.fixtures / "hostile_values.db", target)
    return target


def export(program, switch, db, *extra):
    out = program.work / ("out" + switch.replace("/", "."))
    rc, _, stderr = program.run(switch, program.path_arg(out), "/loadfile", program.path_arg(db), *extra)
    assert rc == 0, (rc, stderr)
    return out.read_bytes()


def utf16(data):
    assert data[:2] == BOM, data[:16]
    return data[2:].decode("utf-16-le")   # strict: a lone surrogate written raw fails here


def csv_records(program, data):
    text = data.decode("cp1252", errors="replace") if program.windows else data.decode("utf-8")
    return list(csv.reader(io.StringIO(text, newline=""), strict=True))


def by_server(records, server):
    found = [r for r in records if r[SERVER] == server]
    assert len(found) == 1, (server, [r[SERVER] for r in records])
    return found[0]


def test_comma_delimited_reads_back_one_record_per_row(program):
    db = hostile_copy(program)
    records = csv_records(program, export(program, "/scomma", db, "/nosort"))
    assert records[0] == expected.TITLES
    assert len(records) == ROWS + 1 and all(len(r) == 12 for r in records), [len(r) for r in records]
    headers = [h for _, _, h in fx_hostile.ROWS]
    for record, row in zip(records[1:], headers):
        if not (program.windows and any(ord(c) > 0xff for c in row["Server"])):   # Windows-1252 shows "?"
            assert record[SERVER] == row["Server"], (record[SERVER], row["Server"])
    assert records[1][CACHE_CONTROL] == "max-age=0, private"
    assert records[5][SERVER] == "=1+2"   # shown as it is unless asked
    # 2 800 CJK characters and a comma: three bytes each in UTF-8, so the cell
    # loses its end within its 8 191 bytes; one byte each ("?") in Windows-1252.
    referrer = records[4][REFERRER]
    if program.windows:
        assert referrer == "?" * 2800 + ","
    else:
        assert referrer == "\u4e2d" * ((8191 - 2) // 3), len(referrer)
    assert records[6][SERVER] == "last-row"


def test_formulas_are_neutralised_by_the_switch_or_the_setting(program):
    db = hostile_copy(program)
    wanted = {SERVER: "'=1+2", ETAG: "'@SUM(A1)", CACHE_CONTROL: "'-2+3", ENCODING: "'+x"}

    def check(records, server):
        row = by_server(records, server)
        for column, value in wanted.items():
            assert row[column] == value, (column, row[column])
        assert by_server(records, "last-row")[SERVER] == "last-row"

    for order in ((), ("/nosort",)):   # the sorted run and the streamed one
        check(csv_records(program, export(program, "/scomma", db, "/neutraliseformulas", *order)), "'=1+2")
        tab = [line.split("\t")[:-1] for line in utf16(export(program, "/stab", db, "/NeutraliseFormulas", *order))
               .split("\r\n")[:-1]]
        check(tab, "'=1+2")
    settings = program.settings_file()
    settings.parent.mkdir(parents=True, exist_ok=True)
    settings.write_bytes(b"[General]\r\nNeutraliseFormulas=1\r\n")
    check(csv_records(program, export(program, "/scomma", db)), "'=1+2")
    # Formats no spreadsheet opens show the value as it is.
    assert "<server_name>=1+2</server_name>" in utf16(export(program, "/sxml", db))


def test_xml_is_well_formed_and_holds_the_values(program):
    db = hostile_copy(program)
    root = ET.fromstring(utf16(export(program, "/sxml", db, "/nosort")))
    items = list(root)
    assert root.tag == "safari_cache_list" and len(items) == ROWS
    pictures = "".join(chr(0x2400 + c) for c in range(1, 32) if c not in (9, 10, 13))
    assert items[2].find("server_name").text == pictures + "\ufffd\ufffd<script>&\"'"
    assert items[2].find("etag").text == "e\ufffdA"
    assert items[2].find("referrer").text == "rA\ufffd"
    assert items[2].find("cache-control").text == "pair \U0001F600"
    assert items[0].find("server_name").text == "nginx\r\n=cmd|' /C calc'!A0"   # line breaks kept as references
    # Cut to the 8 191 characters of their lines, with the closing tag kept.
    assert items[3].find("url").text == fx_hostile.LONG_URL[:8191 - len("<url></url>\r\n")]
    assert items[3].find("server_name").text == "&" * ((8191 - len("<server_name></server_name>\r\n")) // 5)
    assert items[5].find("server_name").text == "last-row"


def test_line_formats_keep_one_record_per_line(program):
    db = hostile_copy(program)
    lines = utf16(export(program, "/stab", db, "/nosort")).split("\r\n")
    assert lines[-1] == "" and len(lines) == ROWS + 2
    fields = [line.split("\t") for line in lines[:-1]]
    assert all(len(f) == 13 and f[-1] == "" for f in fields), [len(f) for f in fields]
    assert fields[2][SERVER] == "nginx\u240d\u240aURL : http://forged.example/"
    assert fields[2][REFERRER] == "a\u2409b"
    assert fields[2][ENCODING] == "x\u2401\u241b\u241f\u2421y"

    text = utf16(export(program, "/stext", db, "/nosort")).split("\r\n")
    assert sum(line.startswith("URL               : ") for line in text) == ROWS
    assert sum(line.startswith("Server Name       : ") for line in text) == ROWS
    assert "Server Name       : nginx\u240d\u240aURL : http://forged.example/" in text

    tabular = utf16(export(program, "/stabular", db, "/nosort")).split("\r\n")
    assert tabular[-1] == "" and len(tabular) == ROWS + 1
    units = [len(line.encode("utf-16-le")) // 2 for line in tabular[:-1]]   # a pair is two columns' worth
    assert units == [12 * 21] * ROWS, units


def test_html_holds_no_markup_from_values_or_the_language_file(program):
    db = hostile_copy(program)
    language = program.config / ("drovemark_lng.ini" if program.windows else "drovemark/drovemark_lng.ini")
    language.parent.mkdir(parents=True, exist_ok=True)
    language.write_bytes(b"[general]\r\ncharset=x'><script>alert(1)</script>\r\n[strings]\r\n"
                         b"6=<script>c</script>\r\n8=</title><script>t</script>\r\n1003=<img src=x onerror=u>\r\n")
    for switch in ("/shtml", "/sverhtml"):
        page = utf16(export(program, switch, db, "/nosort"))
        lowered = page.lower()
        assert "<script" not in lowered and "<img" not in lowered and "<meta" not in lowered, switch
        assert lowered.count("<title>") == 1 and lowered.count("</title>") == 1, switch
        assert "&lt;/title&gt;&lt;script&gt;t&lt;/script&gt;" in page and "&lt;script&gt;c&lt;/script&gt;" in page
        assert "&lt;img src=x onerror=u&gt;" in page, switch
        assert "last-row" in page, switch
    horizontal = utf16(export(program, "/shtml", db, "/nosort"))
    assert horizontal.count("<tr") == ROWS + 1


if __name__ == "__main__":
    sys.exit(harness.main([
        test_comma_delimited_reads_back_one_record_per_row,
        test_formulas_are_neutralised_by_the_switch_or_the_setting,
        test_xml_is_well_formed_and_holds_the_values,
        test_line_formats_keep_one_record_per_line,
        test_html_holds_no_markup_from_values_or_the_language_file,
    ]))
