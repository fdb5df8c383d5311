#!/usr/bin/python3
"""Draws every picture, the pointer and the icon of Tintora from primitives.

The outputs in assets/pictures/ are committed, so building the program needs
none of this; run it again only when the artwork changes:

    /usr/bin/python3 assets/draw_artwork.py && /usr/bin/python3 assets/check_artwork.py

Needs Pillow (Debian python3-pil) and the WenQuanYi Zen Hei font
(fonts-wqy-zenhei). The output is byte-for-byte the same on every run.

GIFs are written from palette images whose palette we build ourselves from
the exact colours drawn: a quantiser that merges near colours would turn the
near-white title strip into pure white, and pure white is what cuts holes in
a shaped window.
"""

import colorsys
import io
import math
import os
import struct
import sys

try:
    from PIL import Image, ImageDraw, ImageFont
except ImportError:  # pragma: no cover - environment problem, not ours to fix
    sys.exit("draw_artwork: Pillow is missing (apt-get install python3-pil, "
             "and run this with /usr/bin/python3)")

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "pictures")
FONT_FILE = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"
FONT_SHARP = 2  # face index of the bitmap-hinted "Sharp" face in the collection

# ---------------------------------------------------------------- palette --

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
FACE = (241, 241, 241)              # window face, 0xF1F1F1
OUTLINE = (72, 90, 116)             # dark grey-blue window outline
STRIP_TOP = (252, 253, 254)         # title strip, row 1 (never pure white)
STRIP_BOTTOM = (224, 231, 241)      # title strip, row 25: light grey-blue
STRIP_LINE = (206, 209, 214)        # light grey line closing the strip, row 26
GLYPH_GREY = (96, 104, 116)         # cross and dash on the strip
CLOSE_RED_TOP = (235, 78, 70)
CLOSE_RED_BOTTOM = (200, 38, 34)
MIN_GREEN_TOP = (164, 184, 170)
MIN_GREEN_BOTTOM = (128, 151, 136)
BUTTON_FRAME = (38, 68, 128)        # dark-blue frame of the small square buttons
BUTTON_FACE_TOP = (253, 253, 250)   # off-white face
BUTTON_FACE_BOTTOM = (230, 233, 236)
AMBER = (244, 168, 18)
AMBER_LIGHT = (255, 214, 122)
ORANGE_FRAME = (240, 128, 16)
LABEL_TEXT = (96, 96, 96)           # 0x606060 of the labels

MAIN_SIZE = (329, 273)
ABOUT_SIZE = (275, 211)
CLOSE_SIZE = (41, 21)
MIN_SIZE = (29, 21)
MAIN_CLOSE_AT = (287, 1)
MAIN_MIN_AT = (259, 1)
ABOUT_CLOSE_AT = (233, 1)


def lerp(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def strip_colour(row):
    """Colour of window row `row` (1..25) of the title strip."""
    return lerp(STRIP_TOP, STRIP_BOTTOM, (row - 1) / 24.0)


def vertical_gradient(size, top, bottom):
    w, h = size
    img = Image.new("RGB", size)
    d = ImageDraw.Draw(img)
    for y in range(h):
        d.line([(0, y), (w - 1, y)], fill=lerp(top, bottom, y / max(1, h - 1)))
    return img


def hsv(h, s, v):
    r, g, b = colorsys.hsv_to_rgb(h % 1.0, s, v)
    return (int(round(r * 255)), int(round(g * 255)), int(round(b * 255)))


RAINBOW_HUES = ((0.0, 232.0), (0.25, 200.0), (0.45, 120.0), (0.65, 58.0), (0.8, 32.0),
                (1.0, 0.0))


def rainbow(t):
    """Blue at t=0 through green and yellow to red at t=1."""
    t = min(1.0, max(0.0, t))
    for (t0, h0), (t1, h1) in zip(RAINBOW_HUES, RAINBOW_HUES[1:]):
        if t <= t1:
            hue = h0 + (h1 - h0) * (t - t0) / (t1 - t0)
            break
    return hsv(hue / 360.0, 0.9, 1.0)


def font(px):
    if not os.path.exists(FONT_FILE):
        sys.exit("draw_artwork: %s is missing (apt-get install fonts-wqy-zenhei)" % FONT_FILE)
    return ImageFont.truetype(FONT_FILE, px, index=FONT_SHARP)


def supersample(size, sample, n=8):
    """RGBA image whose pixels average n*n samples of sample(x, y) -> (r,g,b,a).

    Averaging is done on premultiplied colour so transparent samples do not
    darken the edges.
    """
    w, h = size
    img = Image.new("RGBA", size)
    out = []
    for py in range(h):
        for px in range(w):
            ar = ag = ab = aa = 0.0
            for j in range(n):
                y = py + (j + 0.5) / n
                for i in range(n):
                    r, g, b, a = sample(px + (i + 0.5) / n, y)
                    ar += r * a
                    ag += g * a
                    ab += b * a
                    aa += a
            if aa > 0:
                out.append((int(round(ar / aa)), int(round(ag / aa)), int(round(ab / aa)),
                            int(round(aa / (n * n)))))
            else:
                out.append((0, 0, 0, 0))
    img.putdata(out)
    return img


def over(base, rgba, at=(0, 0)):
    """Composites rgba onto a copy of the RGB image base."""
    out = base.convert("RGBA")
    out.alpha_composite(rgba, at)
    return out.convert("RGB")


# ---------------------------------------------------------------- writers --

def _reduce_colours(pixels, transparent, slots, pinned):
    """Maps the pixels to at most `slots` colours, keeping `pinned` colours exact."""
    present = set(p for p, t in zip(pixels, transparent) if not t)
    keep = sorted(c for c in set(pinned) if c in present)
    keep_set = set(keep)
    free = [p for p, t in zip(pixels, transparent) if not t and p not in keep_set]
    tmp = Image.new("RGB", (len(free), 1))
    tmp.putdata(free)
    q = tmp.quantize(colors=slots - len(keep), method=Image.Quantize.MEDIANCUT,
                     dither=Image.Dither.NONE)
    pal = q.getpalette()
    mapped = iter(tuple(pal[3 * i:3 * i + 3]) for i in q.getdata())
    return [p if (t or p in keep_set) else next(mapped) for p, t in zip(pixels, transparent)]


def gif_bytes(rgb, transparent=None, pinned=(), full_palette=False):
    """GIF89a with a palette of the exact colours of rgb.

    transparent: optional "1"/"L" mask, non-zero where the pixel is to be
    the GIF's transparent index. Pictures with more than 256 colours are
    reduced, with `pinned` colours kept exact. The palette is the smallest
    power of two that holds the colours, or all 256 entries if full_palette.
    """
    w, h = rgb.size
    pixels = list(rgb.convert("RGB").getdata())
    trans = [bool(v) for v in transparent.getdata()] if transparent else [False] * len(pixels)
    slots = 255 if transparent else 256
    colours = sorted(set(p for p, t in zip(pixels, trans) if not t))
    if len(colours) > slots:
        pixels = _reduce_colours(pixels, trans, slots, pinned)
        colours = sorted(set(p for p, t in zip(pixels, trans) if not t))
    index = {c: i for i, c in enumerate(colours)}
    palette = list(colours)
    tindex = None
    if transparent:
        tindex = len(palette)
        palette.append(FACE)  # what a decoder that ignores transparency shows
    entries = 256 if full_palette else max(2, 1 << (len(palette) - 1).bit_length())
    palette += [BLACK] * (entries - len(palette))
    im = Image.new("P", (w, h))
    im.putdata([tindex if t else index[p] for p, t in zip(pixels, trans)])
    im.putpalette(bytes(v for c in palette for v in c))
    buf = io.BytesIO()
    extra = {"transparency": tindex} if tindex is not None else {}
    im.save(buf, "GIF", optimize=False, interlace=False, **extra)
    data = buf.getvalue()
    if data[:6] == b"GIF87a":  # Pillow labels plain pictures 87a; the stream is valid 89a
        data = b"GIF89a" + data[6:]
    # What we wrote must decode to exactly what we drew.
    back = Image.open(io.BytesIO(data))
    back_rgb = list(back.convert("RGB").getdata())
    back_idx = list(back.getdata())
    for i, (p, t) in enumerate(zip(pixels, trans)):
        if t:
            assert back_idx[i] == tindex, "transparency lost"
        else:
            assert back_rgb[i] == p, "colour changed by the GIF writer at %d" % i
    return data


def bmp24_bytes(rgb, tail=0):
    """Windows BMP, 24 bits per pixel, bottom-up rows padded to 4 bytes.

    tail: zero bytes after the pixel rows, counted in the sizes (some tools
    write two; the About background keeps that length).
    """
    w, h = rgb.size
    stride = (w * 3 + 3) & ~3
    px = rgb.convert("RGB").load()
    rows = []
    for y in range(h - 1, -1, -1):
        row = bytearray()
        for x in range(w):
            r, g, b = px[x, y]
            row += bytes((b, g, r))
        row += b"\0" * (stride - w * 3)
        rows.append(bytes(row))
    pixels = b"".join(rows) + b"\0" * tail
    header = b"BM" + struct.pack("<IHHI", 14 + 40 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def _and_mask(opaque, w, h):
    """1-bit AND mask rows, bottom-up, each padded to 4 bytes; 1 = transparent."""
    stride = ((w + 31) // 32) * 4
    out = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray(stride)
        for x in range(w):
            if not opaque[y][x]:
                row[x // 8] |= 0x80 >> (x % 8)
        out += row
    return bytes(out)


def _dib(w, h, bits, palette, xor_rows, opaque):
    """BITMAPINFOHEADER (double height) + palette + XOR rows + AND mask."""
    and_mask = _and_mask(opaque, w, h)
    xor = b"".join(xor_rows)
    info = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, bits, 0, len(xor) + len(and_mask),
                       0, 0, 0, 0)
    pal = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    return info + pal + xor + and_mask


def _pack_indices(indices, bits, w):
    stride = ((w * bits + 31) // 32) * 4
    row = bytearray(stride)
    per = 8 // bits
    for x, v in enumerate(indices):
        shift = 8 - bits * (x % per + 1)
        row[x // per] |= v << shift
    return bytes(row)


def ico_bytes(rgba):
    """Icon file with one 32-bit image (straight alpha, plus the AND mask)."""
    w, h = rgba.size
    px = rgba.load()
    rows = []
    for y in range(h - 1, -1, -1):
        row = bytearray()
        for x in range(w):
            r, g, b, a = px[x, y]
            row += bytes((b, g, r, a))
        rows.append(bytes(row))
    opaque = [[px[x, y][3] > 0 for x in range(w)] for y in range(h)]
    image = _dib(w, h, 32, [], rows, opaque)
    head = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(image), 6 + 16)
    return head + entry + image


def cur_bytes(images, hotspot):
    """Cursor file; images are (w, h, bits, palette, xor_rows, opaque), one per depth."""
    x, y = hotspot
    blobs = []
    entries = []
    offset = 6 + 16 * len(images)
    for (w, h, bits, palette, xor_rows, opaque) in images:
        blob = _dib(w, h, bits, palette, xor_rows, opaque)
        colours = (1 << bits) if bits < 8 else 0
        entries.append(struct.pack("<BBBBHHII", w % 256, h % 256, colours, 0, x, y,
                                   len(blob), offset))
        offset += len(blob)
        blobs.append(blob)
    return struct.pack("<HHH", 0, 2, len(images)) + b"".join(entries) + b"".join(blobs)


# ------------------------------------------------------------ title strip --

def strip_base(size, top_row):
    """The title strip as seen under a unit whose top is window row top_row."""
    w, h = size
    img = Image.new("RGB", size)
    d = ImageDraw.Draw(img)
    for y in range(h):
        d.line([(0, y), (w - 1, y)], fill=strip_colour(top_row + y))
    return img


def paint_coverage(img, coverage, colour):
    """Blends colour into img by the coverage (0..1) of each listed pixel."""
    px = img.load()
    for (x, y), c in coverage.items():
        px[x, y] = lerp(px[x, y], colour, c)
    return img


def draw_cross(img, colour):
    """Close glyph: two pixel diagonals through the middle pixel, 9 pixels across,
    each softened by a faint pixel on both sides."""
    w, h = img.size
    cx, cy = w // 2, h // 2
    cov = {}

    def put(x, y, c):
        cov[(x, y)] = max(cov.get((x, y), 0.0), c)

    for k in range(-4, 5):
        side = 0.4 if abs(k) < 4 else 0.2
        for sign in (1, -1):
            y = cy + sign * k
            put(cx + k, y, 1.0)
            put(cx + k - 1, y, side)
            put(cx + k + 1, y, side)
    return paint_coverage(img, cov, colour)


def draw_dash(img, colour):
    w, h = img.size
    cx = w // 2
    cov = {}
    for x in range(cx - 4, cx + 5):
        cov[(x, 13)] = 1.0
        cov[(x, 14)] = 0.45
    return paint_coverage(img, cov, colour)


def close_picture(hover):
    if hover:
        return draw_cross(vertical_gradient(CLOSE_SIZE, CLOSE_RED_TOP, CLOSE_RED_BOTTOM), WHITE)
    return draw_cross(strip_base(CLOSE_SIZE, MAIN_CLOSE_AT[1]), GLYPH_GREY)


def min_picture(hover):
    if hover:
        return draw_dash(vertical_gradient(MIN_SIZE, MIN_GREEN_TOP, MIN_GREEN_BOTTOM), WHITE)
    return draw_dash(strip_base(MIN_SIZE, MAIN_MIN_AT[1]), GLYPH_GREY)


def window_back(size, faces):
    """Outline, title strip, closing line and face; faces = [(picture, (x, y))].

    The four corners are pure white, the only pure white pixels: the window
    cuts them away to look rounded.
    """
    w, h = size
    img = Image.new("RGB", size, FACE)
    d = ImageDraw.Draw(img)
    for y in range(1, 26):
        d.line([(1, y), (w - 2, y)], fill=strip_colour(y))
    d.line([(1, 26), (w - 2, 26)], fill=STRIP_LINE)
    d.rectangle([0, 0, w - 1, h - 1], outline=OUTLINE)
    for pic, at in faces:
        img.paste(pic, at)
    for corner in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
        img.putpixel(corner, WHITE)
    return img


# ---------------------------------------------------- small square buttons --

# Pointer shapes: X outline, . fill, space transparent.
ARROW_SMALL = [
    "X",
    "XX",
    "X.X",
    "X..X",
    "X...X",
    "X....X",
    "X.....X",
    "X......X",
    "X.......X",
    "X....XXXXX",
    "X.X..X",
    "XX X..X",
    "X  X..X",
    "    X..X",
    "    X..X",
    "     XX",
]

ARROW_CURSOR = [
    "X",
    "XX",
    "X.X",
    "X..X",
    "X...X",
    "X....X",
    "X.....X",
    "X......X",
    "X.......X",
    "X........X",
    "X.........X",
    "X......XXXXX",
    "X...X..X",
    "X..XX..X",
    "X.X  X..X",
    "XX   X..X",
    "X     X..X",
    "      X..X",
    "       X..X",
    "       X..X",
    "        XX",
]


def pattern_cells(pattern):
    """{(x, y): "X" or t}: outline cells, and fill cells with t in 0..1 running
    from the tip down the arrow's axis to the tail."""
    fill = {(x, y): y + 0.35 * x for y, line in enumerate(pattern)
            for x, ch in enumerate(line) if ch == "."}
    lo, hi = min(fill.values()), max(fill.values())
    cells = {(x, y): "X" for y, line in enumerate(pattern)
             for x, ch in enumerate(line) if ch == "X"}
    cells.update({k: (v - lo) / (hi - lo) for k, v in fill.items()})
    return cells


def paint_pattern(img, pattern, at, outline, fill_of):
    """fill_of(t) gives the fill colour at t in 0..1 from tip to tail."""
    ox, oy = at
    for (x, y), cell in sorted(pattern_cells(pattern).items()):
        img.putpixel((ox + x, oy + y), outline if cell == "X" else fill_of(cell))
    return img


def button_face(frame=BUTTON_FRAME, ring=None, scale=8):
    """25 x 25 rounded button: dark frame, off-white face, on the window face."""
    size = 25 * scale
    grad = vertical_gradient((size, size), BUTTON_FACE_TOP, BUTTON_FACE_BOTTOM)
    big = Image.new("RGB", (size, size), FACE)
    mask = Image.new("L", (size, size), 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, size - 1, size - 1], radius=4 * scale, fill=255)
    big.paste(grad, (0, 0), mask)
    d = ImageDraw.Draw(big)
    d.rounded_rectangle([0, 0, size - 1, size - 1], radius=4 * scale, outline=frame, width=scale)
    for i, colour in enumerate(ring or ()):  # inner rings, outermost first
        inset = (i + 1) * scale
        d.rounded_rectangle([inset, inset, size - 1 - inset, size - 1 - inset],
                            radius=(3 - i) * scale, outline=colour, width=scale)
    return big.reduce(scale)


ARROW_AT = (8, 4)


def pick_picture(kind):
    if kind == "empty":
        return button_face()
    ring = (AMBER, AMBER_LIGHT) if kind == "hover" else None
    return paint_pattern(button_face(ring=ring), ARROW_SMALL, ARROW_AT, BLACK, rainbow)


def pick_icon_picture():
    orange = lambda t: lerp((255, 196, 92), (236, 110, 0), t)
    return paint_pattern(button_face(), ARROW_SMALL, ARROW_AT, (110, 52, 0), orange)


def colour_wheel(radius=8.6, centre=(12.5, 12.5)):
    cx, cy = centre

    def sample(x, y):
        dx, dy = x - cx, y - cy
        r = math.hypot(dx, dy)
        if r > radius:
            return (0, 0, 0, 0)
        if r > radius - 0.9:
            return (84, 92, 104, 255)
        hue = (math.atan2(-dy, dx) / (2 * math.pi)) % 1.0
        s = min(1.0, r / (radius - 0.9)) ** 0.85
        return hsv(hue, s, 1.0) + (255,)

    return supersample((25, 25), sample)


def wheel_picture(hover):
    face = button_face(frame=ORANGE_FRAME if hover else BUTTON_FRAME,
                       ring=(AMBER_LIGHT,) if hover else None)
    return over(face, colour_wheel())


# ------------------------------------------------------------ channel bars --

TRACK_SIZE = (155, 17)
THUMB_SIZE = (11, 17)
TRACK_LINE_ROWS = (7, 8, 9)


def track_picture(channel):
    img = Image.new("RGB", TRACK_SIZE, FACE)
    w = TRACK_SIZE[0]
    for x in range(w):
        v = int(round(255 * x / (w - 1)))
        c = [0, 0, 0]
        c[channel] = v
        for y in TRACK_LINE_ROWS:
            img.putpixel((x, y), tuple(c))
    return img


def thumb_shape():
    """Inside-mask of the house: a point at the top, straight walls below."""
    w, h = THUMB_SIZE
    mid = w // 2
    return [[(abs(x - mid) <= y) for x in range(w)] for y in range(h)]


def thumb_picture(top, bottom, edge, light):
    """The thumb and its transparency mask (non-zero outside the house)."""
    w, h = THUMB_SIZE
    inside = thumb_shape()

    def within(x, y):
        return 0 <= x < w and 0 <= y < h and inside[y][x]

    def on_edge(x, y):
        return within(x, y) and any(not within(x + dx, y + dy)
                                    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))

    img = Image.new("RGB", THUMB_SIZE, FACE)
    mask = Image.new("L", THUMB_SIZE, 0)
    for y in range(h):
        for x in range(w):
            if not within(x, y):
                mask.putpixel((x, y), 255)
            elif on_edge(x, y):
                img.putpixel((x, y), edge)
            else:
                c = lerp(top, bottom, y / (h - 1.0))
                if on_edge(x - 1, y):  # light falls from the left
                    c = lerp(c, light, 0.6)
                img.putpixel((x, y), c)
    return img, mask


THUMBS = {
    "rest": ((150, 214, 110), (62, 156, 46), (36, 96, 30), (226, 248, 210)),
    "hover": ((255, 196, 104), (240, 132, 20), (156, 74, 0), (255, 236, 200)),
    "drag": ((250, 172, 64), (222, 108, 0), (140, 62, 0), (255, 222, 170)),
}


# ------------------------------------------------------------------- icon --

def pinwheel(size=48):
    c = size / 2.0
    radius = c - 1.2
    blades = 8
    pin = 4.2

    def sample(x, y):
        dx, dy = x - c, y - c
        r = math.hypot(dx, dy)
        if r > radius:
            return (0, 0, 0, 0)
        if r < pin:
            if r > pin - 1.1:
                return (92, 92, 100, 255)
            return lerp((255, 255, 252), (206, 210, 218), (dy / pin + 1) / 2) + (255,)
        ang = (math.atan2(dy, dx) / (2 * math.pi)) % 1.0
        twist = 0.11 * (r / radius)                 # blades sweep as they go out
        pos = ((ang - twist) * blades) % blades
        blade = int(pos)
        frac = pos - blade
        colour = hsv(blade / blades, 0.86, 1.0)
        shade = 1.0 - 0.30 * frac                    # fold: bright leading edge
        if frac < 0.06 or r > radius - 1.0:
            shade *= 0.78                            # seam between blades, rim
        colour = tuple(int(round(v * shade)) for v in colour)
        return colour + (255,)

    return supersample((size, size), sample)


# ---------------------------------------------------------------- cursor --

def cursor_images():
    w = h = 32
    ox, oy = 2, 1
    grid = [[None] * w for _ in range(h)]   # None transparent, "X" outline, t for fill
    for (x, y), cell in pattern_cells(ARROW_CURSOR).items():
        grid[oy + y][ox + x] = cell
    opaque = [[grid[y][x] is not None for x in range(w)] for y in range(h)]

    def colour24(cell):
        if cell is None:
            return BLACK
        return BLACK if cell == "X" else rainbow(cell)

    images = []
    # 24-bit
    rows24 = []
    for y in range(h - 1, -1, -1):
        rows24.append(b"".join(bytes((c[2], c[1], c[0])) for c in map(colour24, grid[y])))
    images.append((w, h, 24, [], rows24, opaque))
    # 8-bit: the exact colours of the 24-bit image
    colours = sorted(set(colour24(cell) for row in grid for cell in row))
    pal8 = colours + [BLACK] * (256 - len(colours))
    idx8 = {c: i for i, c in enumerate(colours)}
    rows8 = [_pack_indices([idx8[colour24(cell)] for cell in grid[y]], 8, w)
             for y in range(h - 1, -1, -1)]
    images.append((w, h, 8, pal8, rows8, opaque))
    # 4-bit: black, white and fourteen steps of the rainbow
    steps = 14
    pal4 = [BLACK, WHITE] + [rainbow(i / (steps - 1.0)) for i in range(steps)]

    def index4(cell):
        if cell is None or cell == "X":
            return 0
        return 2 + int(round(min(1.0, cell) * (steps - 1)))

    rows4 = [_pack_indices([index4(cell) for cell in grid[y]], 4, w)
             for y in range(h - 1, -1, -1)]
    images.append((w, h, 4, pal4, rows4, opaque))
    # 1-bit: the classic black outline with a white fill
    pal1 = [BLACK, WHITE]
    rows1 = [_pack_indices([1 if (cell is not None and cell != "X") else 0 for cell in grid[y]],
                           1, w) for y in range(h - 1, -1, -1)]
    images.append((w, h, 1, pal1, rows1, opaque))
    return images


# ----------------------------------------------------------- help picture --

HELP_ORIGIN = (4, 29)   # where the help picture lies on the main window
GROUP_AT = (10, 36)     # where the group box's client area starts on the window


def to_help(x, y, in_group=False):
    if in_group:
        x, y = x + GROUP_AT[0], y + GROUP_AT[1]
    return x - HELP_ORIGIN[0], y - HELP_ORIGIN[1]


def sunken(d, box, fill):
    x0, y0, x1, y1 = box
    d.rectangle(box, fill=fill)
    d.line([(x0, y1), (x0, y0), (x1, y0)], fill=(160, 160, 160))
    d.line([(x0 + 1, y1), (x1, y1), (x1, y0 + 1)], fill=(255, 255, 255))


def text_in(d, box, text, colour, fnt, align="left"):
    x0, y0, x1, y1 = box
    l, t, r, b = d.textbbox((0, 0), text, font=fnt)
    tw, th = r - l, b - t
    if align == "right":
        x = x1 - tw - l
    elif align == "centre":
        x = x0 + (x1 - x0 + 1 - tw) // 2 - l
    else:
        x = x0 - l
    y = y0 + (y1 - y0 + 1 - th) // 2 - t
    d.text((x, y), text, font=fnt, fill=colour)


def help_layout(pictures):
    """The main window's layout in help-picture coordinates, undimmed."""
    img = Image.new("RGB", (320, 240), FACE)
    d = ImageDraw.Draw(img)
    f12 = font(12)
    f14 = font(14)

    def gbox(left, top, w, h):
        x, y = to_help(left, top, True)
        return (x, y, x + w - 1, y + h - 1)

    # group box frame, etched, broken by its title
    gx, gy = to_help(10, 36)
    frame = (gx, gy + 6, gx + 231, gy + 209)
    d.rectangle(frame, outline=(208, 208, 208))
    d.rectangle((frame[0] + 1, frame[1] + 1, frame[2] + 1, frame[3] + 1), outline=(255, 255, 255))
    title = "当前颜色的各种表示形式"
    tw = d.textlength(title, font=f12)
    d.rectangle((gx + 7, gy, gx + 10 + tw, gy + 12), fill=FACE)
    d.text((gx + 9, gy), title, font=f12, fill=LABEL_TEXT)

    text_in(d, gbox(9, 25, 60, 24), "整数值：", LABEL_TEXT, f12, "right")
    box = gbox(75, 27, 138, 22)
    sunken(d, box, WHITE)
    text_in(d, (box[0] + 4, box[1], box[2], box[3]), "2023856", (0, 0, 128), f12)

    values = (("R:", 60, "176", 64, (176, 0, 0), 176),
              ("G:", 82, "225", 86, (0, 225, 0), 225),
              ("B:", 105, "30", 109, (0, 0, 30), 30))
    for ch, (name, top, value, swatch_top, swatch, pos) in enumerate(values):
        text_in(d, gbox(12, top, 24, 17), name, LABEL_TEXT, f14, "right")
        box = gbox(41, top, 32, 17)
        sunken(d, box, FACE)
        text_in(d, box, value, BLACK, f12, "centre")
        bx, by, _, _ = gbox(78, top, 120, 17)
        img.paste(pictures["track"][ch].crop((0, 0, 120, 17)), (bx, by))
        thumb, tmask = pictures["thumb"]
        tx = bx + int(round(pos * (120 - 11) / 255.0))
        img.paste(thumb, (tx, by), tmask.point(lambda v: 0 if v else 255))
        d.rectangle(gbox(204, swatch_top, 10, 10), fill=swatch)

    for label_top, box_top, tag in ((138, 140, "RGB"), (171, 173, "BGR")):
        text_in(d, gbox(10, label_top, 60, 24), "Hex 值：", LABEL_TEXT, f12, "right")
        box = gbox(76, box_top, 138, 22)
        sunken(d, box, WHITE)
        text_in(d, (box[0] + 4, box[1], box[2], box[3]),
                "#B0E11E" if tag == "RGB" else "#1EE1B0", (0, 0, 128), f12)
        tag_box = gbox(187, box_top + 4, 26, 14)
        d.rectangle(tag_box, fill=WHITE)
        text_in(d, tag_box, tag, (150, 150, 150), f12, "centre")

    def wbox(left, top, w, h):
        x, y = to_help(left, top)
        return (x, y, x + w - 1, y + h - 1)

    text_in(d, wbox(261, 33, 48, 18), "颜色预览", LABEL_TEXT, f12, "right")
    sunken(d, wbox(255, 51, 62, 60), (176, 225, 30))
    text_in(d, wbox(252, 117, 73, 18), "颜色记录？", LABEL_TEXT, f12, "centre")
    swatches = {(255, 134): (255, 128, 0), (276, 134): (0, 255, 128), (297, 134): (0, 128, 255),
                (255, 155): (255, 0, 255), (276, 155): (255, 255, 0), (297, 155): (128, 255, 0),
                (255, 176): (128, 0, 255), (276, 176): (128, 128, 255), (297, 176): (255, 0, 128)}
    for (left, top), colour in sorted(swatches.items()):
        sunken(d, wbox(left, top, 20, 20), colour)
    text_in(d, wbox(252, 202, 64, 18), "选色  取色", LABEL_TEXT, f12, "right")
    img.paste(pictures["wheel"], to_help(255, 221))
    img.paste(pictures["pick"], to_help(293, 221))
    return img


def draw_mouse(d, s, x, y, pressed):
    """A mouse 20 x 30 at (x, y), its `pressed` button ("left"/"right") lit; scale s."""
    w, h = 20, 30
    body = [x * s, y * s, (x + w) * s, (y + h) * s]
    d.rounded_rectangle(body, radius=9 * s, fill=(250, 250, 250), outline=(70, 74, 82),
                        width=int(1.3 * s))
    mid = (x + w / 2.0) * s
    split = (y + 12) * s
    lit = (236, 72, 44)
    # the lit button: the top of the body on its side
    m = Image.new("L", (d.im.size[0], d.im.size[1]), 0)
    md = ImageDraw.Draw(m)
    md.rounded_rectangle(body, radius=9 * s, fill=255)
    md.rectangle([0, split, d.im.size[0], d.im.size[1]], fill=0)
    if pressed == "left":
        md.rectangle([mid, 0, d.im.size[0], split], fill=0)
    else:
        md.rectangle([0, 0, mid, split], fill=0)
    d.bitmap((0, 0), m, fill=lit)
    d.rounded_rectangle(body, radius=9 * s, outline=(70, 74, 82), width=int(1.3 * s))
    d.line([(x * s, split), ((x + w) * s, split)], fill=(70, 74, 82), width=int(1.2 * s))
    d.line([(mid, y * s), (mid, split)], fill=(70, 74, 82), width=int(1.2 * s))
    # cable
    d.line([(mid, y * s), (mid, (y - 3) * s), (mid + 3 * s, (y - 6) * s)],
           fill=(70, 74, 82), width=int(1.3 * s), joint="curve")


def draw_arrow(d, s, start, end, colour):
    (x0, y0), (x1, y1) = start, end
    ang = math.atan2(y1 - y0, x1 - x0)
    head = 7.0
    back = (x1 - head * 0.8 * math.cos(ang), y1 - head * 0.8 * math.sin(ang))
    d.line([(x0 * s, y0 * s), (back[0] * s, back[1] * s)], fill=colour, width=int(1.8 * s))
    pts = []
    for da in (0.0, 2.6, -2.6):
        r = 0 if da == 0 else head
        px = x1 + r * math.cos(ang + da) if r else x1
        py = y1 + r * math.sin(ang + da) if r else y1
        pts.append((px * s, py * s))
    d.polygon(pts, fill=colour)


HELP_NOTES = (
    # panel box, mouse at, button, caption start, key words, rest, arrow target (window)
    ((14, 50, 198, 94), (24, 58), "left", (54, 66), "左键单击：", "显示该颜色", (255, 134)),
    ((14, 128, 198, 172), (24, 136), "right", (54, 144), "右键单击：", "记录当前颜色", (255, 176)),
)
NOTE_FILL = (255, 252, 236)
NOTE_EDGE = (214, 182, 104)
NOTE_RED = (206, 50, 32)


def help_picture(pictures):
    layout = help_layout(pictures)
    dim = Image.blend(layout, Image.new("RGB", layout.size, (250, 250, 250)), 0.58)
    s = 4
    big = dim.resize((320 * s, 240 * s), Image.NEAREST)
    d = ImageDraw.Draw(big)
    for panel, mouse_at, button, _, _, _, target in HELP_NOTES:
        x0, y0, x1, y1 = panel
        d.rounded_rectangle([x0 * s, y0 * s, (x1 + 1) * s - 1, (y1 + 1) * s - 1], radius=5 * s,
                            fill=NOTE_FILL, outline=NOTE_EDGE, width=s)
        draw_mouse(d, s, mouse_at[0], mouse_at[1], button)
        tx, ty = to_help(*target)
        draw_arrow(d, s, (x1 + 1, (y0 + y1) / 2.0), (tx - 2.5, ty + 9.5), NOTE_RED)
    img = big.reduce(s)
    d = ImageDraw.Draw(img)
    f = font(12)
    for _, _, _, (x, y), key, rest, _ in HELP_NOTES:
        d.text((x, y), key, font=f, fill=NOTE_RED)
        d.text((x + d.textlength(key, font=f), y), rest, font=f, fill=(40, 40, 40))
    return img


# ---------------------------------------------------------- About window --

def ok_button(hover, scale=8):
    w, h = 57, 25
    W, H = w * scale, h * scale
    big = Image.new("RGB", (W, H), FACE)
    grad = vertical_gradient((W, H), (250, 250, 250), (222, 223, 225))
    mask = Image.new("L", (W, H), 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, W - 1, H - 1], radius=3 * scale, fill=255)
    big.paste(grad, (0, 0), mask)
    d = ImageDraw.Draw(big)
    frame = ORANGE_FRAME if hover else (122, 124, 128)
    d.rounded_rectangle([0, 0, W - 1, H - 1], radius=3 * scale, outline=frame, width=scale)
    if hover:
        d.rounded_rectangle([scale, scale, W - 1 - scale, H - 1 - scale], radius=2 * scale,
                            outline=AMBER_LIGHT, width=scale)
    img = big.reduce(scale)
    text_in(ImageDraw.Draw(img), (0, 0, w - 1, h - 1), "确定", (32, 32, 32), font(12), "centre")
    return img


# ------------------------------------------------------------------ main --

def build():
    files = {}
    close_n, close_h = close_picture(False), close_picture(True)
    min_n, min_h = min_picture(False), min_picture(True)
    files["close_normal.gif"] = gif_bytes(close_n)
    files["close_hover.gif"] = gif_bytes(close_h)
    files["min_normal.gif"] = gif_bytes(min_n)
    files["min_hover.gif"] = gif_bytes(min_h)
    # the close button lies above the minimise button where they meet
    files["main_back.gif"] = gif_bytes(window_back(
        MAIN_SIZE, [(min_n, MAIN_MIN_AT), (close_n, MAIN_CLOSE_AT)]), full_palette=True)
    files["about_back.bmp"] = bmp24_bytes(window_back(
        ABOUT_SIZE, [(close_n, ABOUT_CLOSE_AT)]), tail=2)
    files["about_ok_normal.bmp"] = bmp24_bytes(ok_button(False))
    files["about_ok_hover.bmp"] = bmp24_bytes(ok_button(True))

    pick = {k: pick_picture(k) for k in ("normal", "hover", "empty")}
    for k, img in pick.items():
        files["pick_%s.gif" % k] = gif_bytes(img, pinned=[FACE], full_palette=True)
    wheel_n = wheel_picture(False)
    files["wheel_normal.gif"] = gif_bytes(wheel_n, pinned=[FACE, BUTTON_FRAME])
    files["wheel_hover.gif"] = gif_bytes(wheel_picture(True), pinned=[FACE, ORANGE_FRAME])
    files["pick_icon.gif"] = gif_bytes(pick_icon_picture(), pinned=[FACE])

    tracks = [track_picture(c) for c in range(3)]
    for name, img in zip(("red", "green", "blue"), tracks):
        files["track_%s.gif" % name] = gif_bytes(img)
    thumbs = {k: thumb_picture(*v) for k, v in THUMBS.items()}
    for k, (img, mask) in thumbs.items():
        files["thumb_%s.gif" % k] = gif_bytes(img, transparent=mask)

    files["help.gif"] = gif_bytes(help_picture({
        "track": tracks, "thumb": thumbs["rest"], "wheel": wheel_n, "pick": pick["normal"]}))
    files["tintora.ico"] = ico_bytes(pinwheel())
    files["rainbow_arrow.cur"] = cur_bytes(cursor_images(), (2, 1))
    return files


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in sorted(build().items()):
        path = os.path.join(OUT, name)
        with open(path, "wb") as f:
            f.write(data)
        print("%-22s %7d bytes" % (name, len(data)))


if __name__ == "__main__":
    main()
