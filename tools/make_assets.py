#!/usr/bin/env python3
"""Draws the program's bitmaps, icon and cursor and writes them as BMP, ICO and
CUR files (Python standard library only; the file formats are written by hand).

Usage: make_assets.py OUT_DIR [RESOURCE_H]

Writes into OUT_DIR:
  toolbar.bmp     the toolbar strip: nine 16x16 images, 144x16, 4 bits per pixel
  sort_up.bmp     the header arrow for ascending order, 16x16, 4 bits per pixel
  sort_down.bmp   the header arrow for descending order
  drovemark.ico   the program's icon, 16x16 and 32x32, 32 bits with alpha
  hand.cur        the pointing-hand cursor, 32x32 monochrome

The toolbar images are placed at the indexes that resource.h gives them
(the TBIMG_ lines), so the strip follows the header.

The 16-colour bitmaps are loaded with the 3-D greys mapped to the system
colours and the button-face colour taken as transparent, so light grey
(192,192,192) is the background and is used for nothing else; the top-left
pixel of every image is background, because loading with LR_LOADTRANSPARENT
takes that pixel's colour as the transparent one.
"""
import math
import os
import re
import struct
import sys

# ---------------------------------------------------------------- palette
# The standard 16-colour palette, addressed by one letter each.
PALETTE = [
    ("k", (0, 0, 0)),        # black
    ("m", (128, 0, 0)),      # maroon
    ("g", (0, 128, 0)),      # green
    ("o", (128, 128, 0)),    # olive
    ("n", (0, 0, 128)),      # navy
    ("p", (128, 0, 128)),    # purple
    ("t", (0, 128, 128)),    # teal
    (".", (192, 192, 192)),  # light grey: background, becomes the button face
    ("d", (128, 128, 128)),  # dark grey: becomes the 3-D shadow
    ("r", (255, 0, 0)),      # red
    ("l", (0, 255, 0)),      # lime
    ("y", (255, 255, 0)),    # yellow
    ("b", (0, 0, 255)),      # blue
    ("f", (255, 0, 255)),    # fuchsia
    ("c", (0, 255, 255)),    # cyan
    ("w", (255, 255, 255)),  # white
]
INDEX = {letter: i for i, (letter, _) in enumerate(PALETTE)}
BACKGROUND = "."


class Canvas:
    """A small paletted picture, drawn with pixel-centre shape tests."""

    def __init__(self, width=16, height=16):
        self.width = width
        self.height = height
        self.pixels = [[BACKGROUND] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def shape(self, inside, fill, outline=None):
        """Fills every pixel whose centre satisfies inside(x, y); with an
        outline colour, the pixels of the shape that touch the outside (by a
        side) get that colour instead."""
        mask = [[inside(x + 0.5, y + 0.5) for x in range(self.width)] for y in range(self.height)]

        def at(x, y):
            return 0 <= x < self.width and 0 <= y < self.height and mask[y][x]

        for y in range(self.height):
            for x in range(self.width):
                if not mask[y][x]:
                    continue
                edge = not (at(x - 1, y) and at(x + 1, y) and at(x, y - 1) and at(x, y + 1))
                self.put(x, y, outline if (outline and edge) else fill)

    def rect(self, x0, y0, x1, y1, fill, outline=None):
        """Inclusive pixel rectangle."""
        self.shape(lambda x, y: x0 <= x < x1 + 1 and y0 <= y < y1 + 1, fill, outline)

    def hline(self, x0, x1, y, colour):
        for x in range(x0, x1 + 1):
            self.put(x, y, colour)

    def art(self, rows, x0=0, y0=0):
        """Copies letter art; spaces are left untouched."""
        for dy, row in enumerate(rows):
            for dx, ch in enumerate(row):
                if ch != " ":
                    self.put(x0 + dx, y0 + dy, ch)


def dist(ax, ay, bx, by):
    return math.hypot(ax - bx, ay - by)


def segment_dist(px, py, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy)))
    return dist(px, py, ax + t * vx, ay + t * vy)


def in_triangle(px, py, a, b, c):
    def side(p, q, r):
        return (p[0] - r[0]) * (q[1] - r[1]) - (q[0] - r[0]) * (p[1] - r[1])

    d1, d2, d3 = side((px, py), a, b), side((px, py), b, c), side((px, py), c, a)
    neg = d1 < 0 or d2 < 0 or d3 < 0
    pos = d1 > 0 or d2 > 0 or d3 > 0
    return not (neg and pos)


# ---------------------------------------------------------------- toolbar images
def draw_find():
    """A magnifying glass."""
    c = Canvas()
    c.shape(lambda x, y: segment_dist(x, y, 10.2, 10.2, 14.0, 14.0) <= 1.6, "m", "k")
    c.shape(lambda x, y: dist(x, y, 6.5, 6.5) <= 5.6, "c", "k")
    c.shape(lambda x, y: dist(x, y, 6.5, 6.5) <= 4.6 and dist(x, y, 5.0, 5.0) <= 1.6, "w")
    return c


def draw_save():
    """A floppy disk: blue body, metal shutter on top, white label below."""
    c = Canvas()
    c.shape(lambda x, y: 1 <= x < 15 and 1 <= y < 15 and not (x > 13 and y < 3), "b", "k")
    c.rect(4, 1, 11, 5, "d", "k")
    c.rect(8, 2, 9, 4, "k")
    c.rect(3, 8, 12, 14, "w", "k")
    c.hline(4, 11, 10, "r")
    c.hline(4, 11, 12, "n")
    return c


def draw_copy():
    """Two overlapping pages."""
    c = Canvas()
    c.rect(1, 1, 9, 11, "w", "k")
    for y in (3, 5, 7):
        c.hline(3, 7, y, "n")
    c.rect(6, 4, 14, 14, "w", "k")
    for y in (7, 9, 11):
        c.hline(8, 12, y, "n")
    return c


def draw_properties():
    """A property sheet: a card with a title bar and label/value rows."""
    c = Canvas()
    c.rect(1, 1, 14, 14, "w", "k")
    c.rect(2, 2, 13, 4, "n")
    c.hline(3, 4, 3, "w")
    for y in (6, 9, 12):
        c.hline(3, 5, y, "d")
        c.hline(7, 12, y, "k")
    return c


def draw_exit():
    """A door with a green arrow leaving through it."""
    c = Canvas()
    c.rect(1, 1, 9, 14, "m", "k")
    c.rect(2, 2, 8, 13, "o")
    c.rect(3, 3, 7, 12, "m")
    c.put(6, 8, "y")
    c.shape(lambda x, y: (7 <= x < 12 and 6 <= y < 10)
            or in_triangle(x, y, (11.0, 3.6), (11.0, 12.4), (15.8, 8.0)), "l", "k")
    return c


def draw_refresh():
    """A green circular arrow, turning clockwise."""
    c = Canvas()
    cx, cy = 8.0, 8.5

    def arrow(x, y):
        r = dist(x, y, cx, cy)
        a = math.degrees(math.atan2(y - cy, x - cx))  # 0 = right, 90 = down, -90 = up
        ring = 3.0 <= r <= 6.2 and not -100 <= a <= 5
        head = in_triangle(x, y, (7.4, -0.2), (7.4, 7.6), (12.6, 3.7))
        return ring or head

    c.shape(arrow, "g", "k")
    return c


def draw_open_link():
    """A globe: the web."""
    c = Canvas()
    c.art([
        "................",
        ".....kkkkkk.....",
        "...kkwbbggbkk...",
        "..kwbbgggggbbk..",
        ".kwbbggggggbbbk.",
        ".kbbbgggggbbggk.",
        "kbbbbbgggbbbgggk",
        "kbbbbbbggbbbgggk",
        "kbbbbbbgbbbbbggk",
        "kbbggbbbbbbbbbbk",
        ".kbgggbbbbbbggk.",
        ".kbggggbbbbgggk.",
        "..kbgggbbbbggk..",
        "...kkbggbbbkk...",
        ".....kkkkkk.....",
        "................",
    ])
    return c


def draw_copy_files():
    """A yellow folder with a green arrow going into it."""
    c = Canvas()
    c.rect(1, 5, 6, 7, "y", "k")
    c.rect(1, 7, 14, 14, "y", "k")
    c.hline(2, 13, 8, "w")
    c.shape(lambda x, y: (8 <= x < 12 and 0 <= y < 5)
            or in_triangle(x, y, (6.0, 4.0), (14.0, 4.0), (10.0, 9.6)), "l", "k")
    return c


def draw_advanced_options():
    """A gear: settings."""
    c = Canvas()
    cx, cy = 7.5, 7.5

    def gear(x, y):
        dx, dy = x - cx, y - cy
        r = math.hypot(dx, dy)
        if r <= 2.2:
            return False
        u, v = (dx - dy) / math.sqrt(2), (dx + dy) / math.sqrt(2)
        straight = (abs(dx) <= 1.6 and abs(dy) <= 7.5) or (abs(dy) <= 1.6 and abs(dx) <= 7.5)
        diagonal = (abs(u) <= 1.5 and abs(v) <= 7.0) or (abs(v) <= 1.5 and abs(u) <= 7.0)
        return r <= 5.0 or straight or diagonal

    c.shape(gear, "t", "k")
    return c


TOOLBAR_DRAWINGS = {
    "FIND": draw_find,
    "SAVE": draw_save,
    "COPY": draw_copy,
    "PROPERTIES": draw_properties,
    "EXIT": draw_exit,
    "REFRESH": draw_refresh,
    "OPEN_LINK": draw_open_link,
    "COPY_FILES": draw_copy_files,
    "ADVANCED_OPTIONS": draw_advanced_options,
}


def toolbar_order(resource_h):
    """The image index of every toolbar drawing, from the TBIMG_ lines."""
    with open(resource_h, encoding="utf-8") as f:
        text = f.read()
    order = {name: int(index) for name, index in re.findall(r"#define\s+TBIMG_(\w+)\s+(\d+)", text)}
    if sorted(order) != sorted(TOOLBAR_DRAWINGS) or sorted(order.values()) != list(range(len(order))):
        raise SystemExit("make_assets: the TBIMG_ ids in %s do not match the drawings" % resource_h)
    return order


def draw_sort_arrow(up):
    """An outlined triangle in the 3-D shadow grey, which stays visible on the
    light header face (a white highlight edge would vanish on it)."""
    c = Canvas()
    rows = [(5 + k, 7 - k, 7 + k) for k in range(5)]  # (y, left, right), apex first
    if not up:
        rows = [(15 - y, left, right) for (y, left, right) in rows]
    for i, (y, left, right) in enumerate(rows):
        if i == len(rows) - 1:
            c.hline(left, right, y, "d")
        else:
            c.put(left, y, "d")
            c.put(right, y, "d")
    return c


# ---------------------------------------------------------------- BMP writer
def bmp4(canvases):
    """One 4-bit bottom-up BMP file of the canvases side by side."""
    height = canvases[0].height
    width = sum(cv.width for cv in canvases)
    row_bytes = ((width * 4 + 31) // 32) * 4
    rows = []
    for y in range(height - 1, -1, -1):
        line = []
        for cv in canvases:
            line.extend(INDEX[ch] for ch in cv.pixels[y])
        if len(line) % 2:
            line.append(0)
        packed = bytes((line[i] << 4) | line[i + 1] for i in range(0, len(line), 2))
        rows.append(packed.ljust(row_bytes, b"\0"))
    pixels = b"".join(rows)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for _, (r, g, b) in PALETTE)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(pixels), 2835, 2835, 16, 16)
    offset = 14 + len(info) + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return header + info + palette + pixels


# ---------------------------------------------------------------- icon
def lerp(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def icon_layers():
    """The program's icon in a 32-unit square: a teal tile holding a white
    database cylinder, with an orange arrow taking an entry out of it.
    Each layer is (inside(x, y), colour(x, y)); later layers paint over."""
    teal_top, teal_bottom = (22, 128, 146), (9, 72, 88)
    white = (246, 250, 252)
    band = (30, 110, 128)
    orange = (243, 140, 28)

    def rounded(x0, y0, x1, y1, r):
        def inside(x, y):
            qx = max(x0 + r - x, 0.0, x - (x1 - r))
            qy = max(y0 + r - y, 0.0, y - (y1 - r))
            return qx * qx + qy * qy <= r * r and x0 <= x <= x1 and y0 <= y <= y1
        return inside

    def ellipse(cx, cy, rx, ry):
        return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0

    def lower_arc(cx, cy, rx, ry, width):
        def inside(x, y):
            if y < cy or abs(x - cx) > rx:
                return False
            edge = cy + ry * math.sqrt(max(0.0, 1.0 - ((x - cx) / rx) ** 2))
            return abs(y - edge) <= width / 2
        return inside

    cyl_top = ellipse(14.0, 8.5, 9.0, 3.6)
    cyl_body = lambda x, y: 5.0 <= x <= 23.0 and 8.5 <= y <= 22.5
    cyl_bottom = ellipse(14.0, 22.5, 9.0, 3.6)
    arrow = lambda x, y: ((22.5 <= y <= 26.5 and 17.0 <= x <= 25.0)
                          or in_triangle(x, y, (24.0, 19.5), (24.0, 33.5), (31.5, 24.5)))
    badge = ellipse(24.5, 24.5, 7.2, 7.2)
    return [
        (rounded(1.0, 1.0, 31.0, 31.0, 6.0), lambda x, y: lerp(teal_top, teal_bottom, y / 32.0)),
        (lambda x, y: cyl_body(x, y) or cyl_bottom(x, y) or cyl_top(x, y), lambda x, y: white),
        (lower_arc(14.0, 13.5, 9.0, 3.6, 1.6), lambda x, y: band),
        (lower_arc(14.0, 18.0, 9.0, 3.6, 1.6), lambda x, y: band),
        (ellipse(14.0, 8.5, 7.4, 2.3), lambda x, y: (214, 232, 238)),
        (badge, lambda x, y: (9, 72, 88)),
        (ellipse(24.5, 24.5, 6.0, 6.0), lambda x, y: orange),
        (lambda x, y: badge(x, y) and (
            (23.0 <= y <= 26.0 and 20.0 <= x <= 25.0)
            or in_triangle(x, y, (24.5, 20.3), (24.5, 28.7), (29.0, 24.5))), lambda x, y: white),
    ]


def render_icon(size, samples=4):
    """RGBA rows (top row first) of the icon at `size` pixels, each pixel the
    average of samples x samples points, composited layer over layer."""
    layers = icon_layers()
    scale = 32.0 / size
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]  # premultiplied
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) * scale
                    y = (py + (sy + 0.5) / samples) * scale
                    colour, alpha = (0.0, 0.0, 0.0), 0.0
                    for inside, paint in layers:
                        if inside(x, y):
                            colour, alpha = paint(x, y), 1.0
                    acc[0] += colour[0] * alpha
                    acc[1] += colour[1] * alpha
                    acc[2] += colour[2] * alpha
                    acc[3] += alpha
            n = samples * samples
            a = acc[3] / n
            if a <= 0.0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(int(round(acc[i] / acc[3])) for i in range(3)) + (int(round(a * 255)),))
        rows.append(row)
    return rows


def icon_image(rows):
    """One icon image: BITMAPINFOHEADER, 32-bit BGRA bottom-up, AND mask."""
    size = len(rows)
    xor = b"".join(struct.pack("<BBBB", b, g, r, a) for row in reversed(rows) for (r, g, b, a) in row)
    and_row_bytes = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(and_row_bytes)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return info + xor + bytes(mask)


def ico(images):
    """An .ico file of (size, image bytes) pairs."""
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, data in images)


# ---------------------------------------------------------------- cursor
# B black, W white, anything else transparent. Hot spot: the fingertip.
HAND = [
    ".....BB..........",
    "....BWWB.........",
    "....BWWB.........",
    "....BWWB.........",
    "....BWWB.........",
    "....BWWBBB.......",
    "....BWWBWWBBB....",
    "....BWWBWWBWWBBB.",
    "....BWWBWWBWWBWWB",
    ".BB.BWWBWWBWWBWWB",
    "BWWBBWWWWWWWWWWWB",
    "BWWWBWWWWWWWWWWWB",
    ".BWWWWWWWWWWWWWWB",
    ".BWWWWWWWWWWWWWWB",
    "..BWWWWWWWWWWWWWB",
    "..BWWWWWWWWWWWWB.",
    "...BWWWWWWWWWWWB.",
    "...BWWWWWWWWWWWB.",
    "....BWWWWWWWWWB..",
    "....BWWWWWWWWWB..",
    "....BBBBBBBBBBB..",
]
HAND_HOTSPOT = (5, 0)


def cur(art, hotspot, size=32):
    """A monochrome .cur file: XOR bits (1 = white) then AND bits (1 = transparent)."""
    row_bytes = ((size + 31) // 32) * 4

    def bits(pick):
        out = bytearray()
        for y in range(size - 1, -1, -1):
            row = bytearray(row_bytes)
            line = art[y] if y < len(art) else ""
            for x in range(size):
                ch = line[x] if x < len(line) else "."
                if pick(ch):
                    row[x // 8] |= 0x80 >> (x % 8)
            out += row
        return bytes(out)

    xor = bits(lambda ch: ch == "W")
    mask = bits(lambda ch: ch not in "BW")
    palette = struct.pack("<BBBBBBBB", 0, 0, 0, 0, 255, 255, 255, 0)
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 1, 0, len(xor) + len(mask), 0, 0, 2, 2)
    image = info + palette + xor + mask
    head = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", size % 256, size % 256, 2, 0, hotspot[0], hotspot[1], len(image), 6 + 16)
    return head + entry + image


# ---------------------------------------------------------------- main
def write(path, data):
    # Written through a temporary name, so an interrupted run leaves no half file.
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def main(argv):
    if len(argv) not in (2, 3):
        print(next(line for line in __doc__.splitlines() if line.startswith("Usage")), file=sys.stderr)
        return 2
    out_dir = argv[1]
    here = os.path.dirname(os.path.abspath(__file__))
    resource_h = argv[2] if len(argv) == 3 else os.path.join(here, "..", "src", "resources", "resource.h")
    os.makedirs(out_dir, exist_ok=True)

    order = toolbar_order(resource_h)
    strip = [None] * len(order)
    for name, index in order.items():
        strip[index] = TOOLBAR_DRAWINGS[name]()
    write(os.path.join(out_dir, "toolbar.bmp"), bmp4(strip))
    write(os.path.join(out_dir, "sort_up.bmp"), bmp4([draw_sort_arrow(True)]))
    write(os.path.join(out_dir, "sort_down.bmp"), bmp4([draw_sort_arrow(False)]))
    write(os.path.join(out_dir, "drovemark.ico"),
          ico([(16, icon_image(render_icon(16))), (32, icon_image(render_icon(32)))]))
    write(os.path.join(out_dir, "hand.cur"), cur(HAND, HAND_HOTSPOT))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
