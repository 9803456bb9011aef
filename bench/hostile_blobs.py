#!/usr/bin/env python3
"""Writes the costliest property-list blobs known for the decoder, each about
SIZE bytes (default 16 MiB), into FOLDER as <name>.bin, for bench/decode.sh.

Every blob is one the reader must survive without spending more than a small
multiple of its size: it is made of references that cost a look-up each
whether they name an object or not, of objects read once for every pair that
names them, and of texts copied once for every pair that names them.

Usage: hostile_blobs.py FOLDER [SIZE]
"""
import pathlib
import random
import struct
import sys


def length_marker(kind, n):
    """The marker of an object of `kind` with `n` elements, bytes or characters."""
    if n < 15:
        return bytes([kind << 4 | n])
    if n < 1 << 8:
        return bytes([kind << 4 | 15, 0x10, n])
    if n < 1 << 16:
        return bytes([kind << 4 | 15, 0x11]) + struct.pack(">H", n)
    return bytes([kind << 4 | 15, 0x12]) + struct.pack(">I", n)


def ascii_string(text):
    return length_marker(0x5, len(text)) + text.encode("ascii")


def refs(values, width):
    return b"".join(v.to_bytes(width, "big") for v in values)


def build(objects, offset_width, ref_width, offsets=None):
    """Header, the encoded objects, the offset table and the trailer. The
    table lists each object's offset unless `offsets` gives the table."""
    body = bytearray(b"bplist00")
    placed = []
    for encoded in objects:
        placed.append(len(body))
        body += encoded
    table_offset = len(body)
    for offset in (placed if offsets is None else offsets(placed)):
        body += offset.to_bytes(offset_width, "big")
    body += bytes(6) + bytes([offset_width, ref_width])
    body += struct.pack(">QQQ", len(placed), 0, table_offset)
    return bytes(body)


def dictionary(keys, values, ref_width):
    return length_marker(0xD, len(keys)) + refs(keys, ref_width) + refs(values, ref_width)


def dead_references(size):
    """One dictionary whose 2-byte references all name object 65535, which the
    one-entry offset table does not hold: every look-up finds nothing."""
    pairs = (size - 64) // 4
    dead = [0xFFFF] * pairs
    return build([dictionary(dead, dead, 2)], 4, 2)


def zero_references(size):
    """As dead_references, but the table holds all 65536 entries and every one
    but the dictionary's is 0: each look-up reads the table, far apart."""
    pairs = (size - 64 - 65536 * 4) // 4
    rng = random.Random(13)
    keys = [rng.randrange(1, 1 << 16) for _ in range(pairs)]
    values = [rng.randrange(1, 1 << 16) for _ in range(pairs)]
    return build([dictionary(keys, values, 2)], 4, 2,
                 offsets=lambda placed: placed + [0] * ((1 << 16) - len(placed)))


def scattered_objects(size):
    """A dictionary of 2-byte references to 65 535 one-character strings that
    lie apart from each other (with padding data between): every pair reads
    two objects from anywhere in the blob."""
    count = (1 << 16) - 1
    half = size // 2
    gap = max(half // count - 3, 0)
    objects = [b""]   # the dictionary, made below
    for i in range(count):
        objects.append(ascii_string(chr(0x41 + i % 26)) + (length_marker(0x4, gap - 3) + bytes(gap - 3)
                                                              if gap > 3 else b""))
    pairs = (size - half) // 4
    rng = random.Random(7)
    keys = [rng.randrange(1, count + 1) for _ in range(pairs)]
    values = [rng.randrange(1, count + 1) for _ in range(pairs)]
    objects[0] = dictionary(keys, values, 2)
    # The padding is each string's own trailing data object, not listed in the table.
    return build(objects, 4, 2)


def scattered_elements(size):
    """Pairs whose value is one array naming one-character strings that lie
    apart from each other: each pair reads every element from anywhere in
    the blob."""
    count = (1 << 16) - 3
    gap = max((size // 2) // count - 3, 0)
    pairs = 256
    elements = (size // 2 - 4 * pairs) // 2
    rng = random.Random(11)
    objects = [dictionary([1] * pairs, [2] * pairs, 2), ascii_string("Server"),
               length_marker(0xA, elements) + refs([rng.randrange(3, count + 3) for _ in range(elements)], 2)]
    for i in range(count):
        objects.append(ascii_string(chr(0x41 + i % 26)) + (length_marker(0x4, gap - 3) + bytes(gap - 3)
                                                              if gap > 3 else b""))
    return build(objects, 4, 2)


def self_references(size):
    """A dictionary whose keys all name the dictionary itself: each pair reads
    all of its references again."""
    pairs = (size - 64) // 2
    keys = [0] * pairs
    values = [0] * pairs
    return build([dictionary(keys, values, 1)], 4, 1)


def array_fan_out(size):
    """Pairs whose key is "Server" and whose value is one array naming a short
    string many times: each pair gives an event for every element."""
    n = int(((size - 64) // 2) ** 0.5)
    objects = [dictionary([1] * n, [2] * n, 2), ascii_string("Server"),
               length_marker(0xA, n) + refs([3] * n, 2), ascii_string("nginx")]
    pad = size - len(build(objects, 4, 2))
    if pad > 8:
        objects.append(length_marker(0x4, pad - 8) + bytes(pad - 8))
    return build(objects, 4, 2)


def dead_elements(size):
    """Pairs whose value is one array of 2-byte references to object 65535,
    which the table does not hold: each pair looks up every element."""
    pairs = 1024
    elements = (size - 64 - 4 * pairs) // 2
    objects = [dictionary([1] * pairs, [2] * pairs, 2), ascii_string("Server"),
               length_marker(0xA, elements) + refs([0xFFFF] * elements, 2)]
    return build(objects, 4, 2)


def date_values(size):
    """Pairs whose key is "Date" and whose value is one text of 65 535
    characters of date-like words: each pair reads the whole text for a date."""
    words = "Sun, 06 Nov 1994 08:49:37 GMT "
    text = ascii_string((words * (65535 // len(words) + 1))[:65535])
    pairs = (size - len(text) - 64) // 2
    objects = [dictionary([1] * pairs, [2] * pairs, 1), ascii_string("Date"), text]
    return build(objects, 4, 1)


def long_values(size):
    """Pairs whose key is "Server" and whose value is one text of 65 535
    characters: each pair copies the whole text."""
    text = ascii_string("x" * 65535)
    pairs = (size - len(text) - 64) // 2
    objects = [dictionary([1] * pairs, [2] * pairs, 1), ascii_string("Server"), text]
    return build(objects, 4, 1)


BLOBS = {
    "dead_references": dead_references,
    "zero_references": zero_references,
    "scattered_objects": scattered_objects,
    "scattered_elements": scattered_elements,
    "self_references": self_references,
    "array_fan_out": array_fan_out,
    "dead_elements": dead_elements,
    "date_values": date_values,
    "long_values": long_values,
}


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    folder = pathlib.Path(sys.argv[1])
    size = int(sys.argv[2]) if len(sys.argv) == 3 else 16 << 20
    folder.mkdir(parents=True, exist_ok=True)
    for name, make in BLOBS.items():
        blob = make(size)
        (folder / (name + ".bin")).write_bytes(blob)
        print("%s.bin: %d bytes" % (name, len(blob)))


if __name__ == "__main__":
    main()
