#!/usr/bin/python3
"""Checks the facts the program relies on in assets/pictures/.

The window shape is cut wherever the background is pure white, the pick
button's state is read back by comparing picture bytes, the pointer's hot spot
is where a pick samples the screen, and the sliders, buttons and faces have to
line up with the strip drawn under them. Every such fact is checked from the
files themselves; the exit code is non-zero on any failure.

    /usr/bin/python3 assets/check_artwork.py [pictures-folder]
"""

import io
import os
import struct
import sys

try:
    from PIL import Image
except ImportError:  # pragma: no cover
    sys.exit("check_artwork: Pillow is missing (apt-get install python3-pil, "
             "and run this with /usr/bin/python3)")

HERE = os.path.dirname(os.path.abspath(__file__))
FOLDER = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "pictures")

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
FACE = (241, 241, 241)

CHECKS = []


class Failed(Exception):
    pass


def need(cond, message):
    if not cond:
        raise Failed(message)


def read(name):
    path = os.path.join(FOLDER, name)
    need(os.path.exists(path), "missing")
    with open(path, "rb") as f:
        return f.read()


def check(name):
    """Decorator: registers the check of one file; it returns a detail or raises Failed."""
    def wrap(fn):
        CHECKS.append((name, fn))
        return fn
    return wrap


# ------------------------------------------------------------- helpers --

def gif(data, size, full_palette=False):
    need(data[:6] == b"GIF89a", "not GIF89a (starts %r)" % data[:6])
    im = Image.open(io.BytesIO(data))
    need(im.format == "GIF" and im.mode == "P", "not a palette GIF (%s %s)" % (im.format, im.mode))
    need(im.size == size, "size %dx%d, want %dx%d" % (im.size + size))
    need(getattr(im, "n_frames", 1) == 1, "more than one frame")
    if full_palette:
        flags = data[10]
        need(flags & 0x80 and (2 << (flags & 7)) == 256, "palette is not 256 colours")
    return im


def rgb_pixels(im):
    rgb = im.convert("RGB")
    w, h = rgb.size
    px = rgb.load()
    return rgb, px, w, h


def bmp_header(data, size, bits, length):
    need(data[:2] == b"BM", "not a BMP (starts %r)" % data[:2])
    bf_size, _, _, off = struct.unpack_from("<IHHI", data, 2)
    hsize, w, h, planes, bpp, comp = struct.unpack_from("<IiiHHI", data, 14)
    need(bf_size == len(data), "header size %d, file %d" % (bf_size, len(data)))
    need(length is None or len(data) == length, "%d bytes, want %d" % (len(data), length))
    need(hsize == 40 and off == 54, "unexpected header layout")
    need((w, h) == size, "size %dx%d, want %dx%d" % ((w, h) + size))
    need(bpp == bits and comp == 0 and planes == 1, "%d bpp (compression %d), want %d" % (bpp, comp, bits))
    im = Image.open(io.BytesIO(data))
    need(im.format == "BMP" and im.size == size, "Pillow reads it as %s %s" % (im.format, im.size))
    return im


def brightness(c):
    return sum(c)


def window_back_facts(im, faces):
    """The shaped-window background: outline, strip, line, face, four white corners.

    faces: [(picture RGB image, (x, y))], later entries lying above earlier ones;
    the background must show exactly those pixels there.
    """
    rgb, px, w, h = rgb_pixels(im)
    whites = [(x, y) for y in range(h) for x in range(w) if px[x, y] == WHITE]
    corners = [(0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)]
    need(sorted(whites) == sorted(corners),
         "%d pure-white pixels, want exactly the 4 corners (first ones: %s)" % (len(whites), whites[:6]))
    edge = set()
    for x in range(1, w - 1):
        edge.add(px[x, 0])
        edge.add(px[x, h - 1])
    for y in range(1, h - 1):
        edge.add(px[0, y])
        edge.add(px[w - 1, y])
    need(len(edge) == 1, "outline has %d colours" % len(edge))
    outline = edge.pop()
    need(brightness(outline) < 400 and outline[2] > outline[0], "outline %s is not dark grey-blue" % (outline,))
    # the strip, left of any button face
    x_end = min([at[0] for _, at in faces] + [w - 1])
    rows = []
    for y in range(1, 26):
        row = set(px[x, y] for x in range(1, x_end))
        need(len(row) == 1, "strip row %d is not one colour" % y)
        rows.append(row.pop())
    need(all(brightness(a) >= brightness(b) for a, b in zip(rows, rows[1:])),
         "strip does not shade from light to dark")
    need(brightness(rows[0]) >= 750, "strip top %s is not near-white" % (rows[0],))
    need(rows[-1][2] > rows[-1][0] and brightness(rows[-1]) > 600,
         "strip bottom %s is not a light grey-blue" % (rows[-1],))
    line = set(px[x, 26] for x in range(1, w - 1))
    need(len(line) == 1, "row 26 is not one colour")
    line = line.pop()
    need(max(line) - min(line) <= 12 and 540 < brightness(line) < brightness(FACE),
         "row 26 %s is not a light grey line" % (line,))
    off_face = [(x, y) for y in range(27, h - 1) for x in range(1, w - 1) if px[x, y] != FACE]
    need(not off_face, "%d face pixels are not 0xF1F1F1 (first %s)" % (len(off_face), off_face[:1]))
    expected = {}
    for pic, (ax, ay) in faces:
        pp = pic.convert("RGB").load()
        for y in range(pic.size[1]):
            for x in range(pic.size[0]):
                expected[(ax + x, ay + y)] = pp[x, y]
    wrong = [k for k, c in expected.items() if px[k] != c]
    need(not wrong, "%d pixels under the buttons differ from the button pictures (first %s)"
         % (len(wrong), sorted(wrong)[:1]))
    return rows


def strip_rows_of(name):
    im = Image.open(io.BytesIO(read(name))).convert("RGB")
    return [im.getpixel((1, y)) for y in range(1, 26)]


def picture(name):
    return Image.open(io.BytesIO(read(name))).convert("RGB")


def saturation(c):
    return max(c) - min(c)


# -------------------------------------------------------- window faces --

@check("close_normal.gif")
def _(data):
    im = gif(data, (41, 21))
    _, px, w, h = rgb_pixels(im)
    strip = strip_rows_of("main_back.gif")
    need(all(px[0, y] == strip[y] for y in range(h)), "left column is not the title strip's colours")
    centre = px[w // 2, h // 2]
    need(saturation(centre) < 40 and brightness(centre) < 450, "no grey cross in the middle")


@check("close_hover.gif")
def _(data):
    im = gif(data, (41, 21))
    _, px, w, h = rgb_pixels(im)
    c = px[2, 2]
    need(c[0] > 150 and c[1] < 110 and c[2] < 110, "face %s is not red" % (c,))
    need(px[w // 2, h // 2] == WHITE, "no white cross in the middle")


@check("min_normal.gif")
def _(data):
    im = gif(data, (29, 21))
    _, px, w, h = rgb_pixels(im)
    strip = strip_rows_of("main_back.gif")
    need(all(px[0, y] == strip[y] for y in range(h)), "left column is not the title strip's colours")
    c = px[w // 2, 13]
    need(saturation(c) < 40 and brightness(c) < 450, "no grey dash")


@check("min_hover.gif")
def _(data):
    im = gif(data, (29, 21))
    _, px, w, h = rgb_pixels(im)
    c = px[2, 2]
    need(c[1] > c[0] and c[1] > c[2] and saturation(c) < 60, "face %s is not grey-green" % (c,))
    need(px[w // 2, 13] == WHITE, "no white dash")


@check("main_back.gif")
def _(data):
    im = gif(data, (329, 273), full_palette=True)
    window_back_facts(im, [(picture("min_normal.gif"), (259, 1)),
                           (picture("close_normal.gif"), (287, 1))])
    return "%d bytes, white exactly at the 4 corners" % len(data)


@check("about_back.bmp")
def _(data):
    im = bmp_header(data, (275, 211), 24, 174764)
    rows = window_back_facts(im, [(picture("close_normal.gif"), (233, 1))])
    need(rows == strip_rows_of("main_back.gif")[:len(rows)],
         "title strip differs from the main window's, so the shared close button would not fit")
    return "%d bytes, white exactly at the 4 corners" % len(data)


@check("about_ok_normal.bmp")
def _(data):
    im = bmp_header(data, (57, 25), 24, 4354)
    _, px, w, h = rgb_pixels(im)
    need(saturation(px[w // 2, 0]) < 20, "frame is not grey")
    need(any(brightness(px[x, y]) < 200 for x in range(w) for y in range(6, 19)), "no text")


@check("about_ok_hover.bmp")
def _(data):
    im = bmp_header(data, (57, 25), 24, 4354)
    _, px, w, h = rgb_pixels(im)
    c = px[w // 2, 0]
    need(c[0] > 200 and c[0] > c[1] > c[2], "frame %s is not orange" % (c,))
    need(data != read("about_ok_normal.bmp"), "same bytes as the normal picture")


# ------------------------------------------------------ square buttons --

def square_button(data, full_palette):
    im = gif(data, (25, 25), full_palette=full_palette)
    rgb, px, w, h = rgb_pixels(im)
    need(px[0, 0] == FACE, "corner %s is not the window face" % (px[0, 0],))
    return px


def colourful(px, box, limit=120):
    x0, y0, x1, y1 = box
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if saturation(px[x, y]) >= limit)


def is_amber(c):
    return c[0] > 220 and 130 < c[1] < 225 and c[2] < 140


def is_dark_blue(c):
    return c[2] > c[0] and brightness(c) < 300


@check("pick_normal.gif")
def _(data):
    px = square_button(data, True)
    need(is_dark_blue(px[12, 0]), "frame %s is not dark blue" % (px[12, 0],))
    need(not is_amber(px[12, 1]), "has the amber ring of the hover picture")
    hues = set()
    for y in range(25):
        for x in range(25):
            r, g, b = px[x, y]
            if saturation((r, g, b)) > 120:
                hues.add(max(range(3), key=lambda i: (r, g, b)[i]))
    need(hues == {0, 1, 2}, "arrow is not rainbow-coloured")


@check("pick_hover.gif")
def _(data):
    px = square_button(data, True)
    need(is_amber(px[12, 1]) and is_amber(px[1, 12]), "no amber inner ring")
    need(colourful(px, (3, 3, 22, 22)) > 20, "no arrow")


@check("pick_empty.gif")
def _(data):
    px = square_button(data, True)
    need(colourful(px, (2, 2, 23, 23), 40) == 0, "the face is not empty")
    pics = {n: read(n) for n in ("pick_normal.gif", "pick_hover.gif", "pick_empty.gif")}
    need(len(set(pics.values())) == 3, "the three pick pictures are not pairwise distinct bytes")
    return "the three pick pictures are distinct byte sequences"


@check("pick_icon.gif")
def _(data):
    px = square_button(data, False)
    orange = sum(1 for y in range(25) for x in range(25)
                 if px[x, y][0] > 200 and 80 < px[x, y][1] < 210 and px[x, y][2] < 110)
    need(orange > 15, "no orange arrow")


@check("wheel_normal.gif")
def _(data):
    px = square_button(data, False)
    need(is_dark_blue(px[12, 0]), "frame %s is not dark blue" % (px[12, 0],))
    need(colourful(px, (4, 4, 21, 21)) > 60, "no colour wheel")


@check("wheel_hover.gif")
def _(data):
    px = square_button(data, False)
    c = px[12, 0]
    need(c[0] > 200 and c[0] > c[1] > c[2], "frame %s is not orange" % (c,))
    need(colourful(px, (4, 4, 21, 21)) > 60, "no colour wheel")
    need(data != read("wheel_normal.gif"), "same bytes as the normal picture")


# -------------------------------------------------------- channel bars --

@check("track_red.gif")
def _(data):
    return track(data, 0)


@check("track_green.gif")
def _(data):
    return track(data, 1)


@check("track_blue.gif")
def _(data):
    return track(data, 2)


def track(data, channel):
    im = gif(data, (155, 17))
    _, px, w, h = rgb_pixels(im)
    line_rows = [y for y in range(h) if px[0, y] == BLACK]
    need(line_rows and len(line_rows) <= 4, "no thin line starting black at the left")
    full = [0, 0, 0]
    full[channel] = 255
    for y in range(h):
        if y in line_rows:
            need(px[w - 1, y] == tuple(full), "line ends in %s, want %s" % (px[w - 1, y], tuple(full)))
            values = [px[x, y] for x in range(w)]
            need(all(c[i] == 0 for c in values for i in range(3) if i != channel),
                 "line is not a pure channel gradient")
            need(all(a[channel] <= b[channel] for a, b in zip(values, values[1:])),
                 "line does not shade from black towards the channel")
        else:
            need(all(px[x, y] == FACE for x in range(w)), "row %d is not 0xF1F1F1" % y)
    return "line rows %s: %s at x=0, %s at x=154" % (line_rows, BLACK, tuple(full))


def thumb(data, orange):
    im = gif(data, (11, 17))
    need("transparency" in im.info, "no transparent index")
    t = im.info["transparency"]
    idx = im.load()
    w, h = im.size
    opaque = [[idx[x, y] != t for x in range(w)] for y in range(h)]
    need(not opaque[0][0] and not opaque[0][w - 1], "top corners are not transparent")
    need(opaque[0][w // 2], "no point at the top")
    need(all(opaque[h - 1]), "bottom row is not solid")
    widths = [sum(r) for r in opaque]
    need(all(a <= b for a, b in zip(widths, widths[1:])), "not shaped like a house pointing up")
    need(not any(opaque[y][x] for y in range(h) for x in range(w) if x in (0, w - 1) and y < 3),
         "walls reach the top")
    rgb, px, _, _ = rgb_pixels(im)
    inner = [px[x, y] for y in range(6, h - 1) for x in range(2, w - 2)]
    r = sum(c[0] for c in inner) / len(inner)
    g = sum(c[1] for c in inner) / len(inner)
    b = sum(c[2] for c in inner) / len(inner)
    if orange:
        need(r > g > b and r > 200, "not orange (mean %d,%d,%d)" % (r, g, b))
    else:
        need(g > r and g > b, "not green (mean %d,%d,%d)" % (r, g, b))
    return "transparent index %d outside the house" % t


@check("thumb_rest.gif")
def _(data):
    return thumb(data, False)


@check("thumb_hover.gif")
def _(data):
    return thumb(data, True)


@check("thumb_drag.gif")
def _(data):
    return thumb(data, True)


# ------------------------------------------------------ help, icon, cursor --

@check("help.gif")
def _(data):
    im = gif(data, (320, 240))
    _, px, w, h = rgb_pixels(im)
    # the history swatches lie at window (255..317, 134..196), the picture at window (4, 29)
    tints = [px[255 - 4 + 10, 134 - 29 + 10], px[276 - 4 + 10, 155 - 29 + 10]]
    need(all(saturation(c) > 40 for c in tints), "no history swatches where the window has them")
    need(all(brightness(c) > 450 for c in tints), "the layout is not dimmed")
    red = sum(1 for y in range(h) for x in range(w)
              if px[x, y][0] > 160 and px[x, y][1] < 90 and px[x, y][2] < 90)
    need(red > 150, "no pointing arrows or captions")


@check("tintora.ico")
def _(data):
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    need((reserved, kind, count) == (0, 1, 1), "not an icon file with one image")
    w, h, colours, _, planes, bits, size, off = struct.unpack_from("<BBBBHHII", data, 6)
    need((w, h, planes, bits) == (48, 48, 1, 32), "entry %dx%d %d bpp" % (w, h, bits))
    need(off + size == len(data), "image does not end at the file's end")
    hsize, bw, bh, bplanes, bbits = struct.unpack_from("<IiiHH", data, off)
    need((hsize, bw, bh, bbits) == (40, 48, 96, 32), "image header %dx%d %d bpp" % (bw, bh, bbits))
    need(size == 40 + 48 * 48 * 4 + 48 * 8, "image is %d bytes" % size)
    im = Image.open(io.BytesIO(data))
    need(im.format == "ICO" and im.size == (48, 48), "Pillow reads %s %s" % (im.format, im.size))
    rgba = im.convert("RGBA")
    need(rgba.getpixel((0, 0))[3] == 0 and rgba.getpixel((47, 47))[3] == 0, "corners are not transparent")
    ring = [rgba.getpixel((24 + dx, 24 + dy)) for dx, dy in ((12, 0), (-12, 0), (0, 12), (0, -12))]
    need(all(c[3] == 255 for c in ring), "not a filled circle")
    leading = set(max(range(3), key=lambda i: c[i]) for c in ring)
    need(len(leading) >= 2 and all(saturation(c) > 100 for c in ring), "blades are not rainbow-coloured")
    return "48x48 32 bpp, %d bytes" % len(data)


@check("rainbow_arrow.cur")
def _(data):
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    need((reserved, kind) == (0, 2), "not a cursor file")
    need(count == 4, "%d images, want 4" % count)
    depths = []
    end = 6 + 16 * count
    for i in range(count):
        entry = data[6 + 16 * i:22 + 16 * i]
        w, h, colours, _, hx, hy, size, off = struct.unpack("<BBBBHHII", entry)
        need((w, h) == (32, 32), "image %d is %dx%d" % (i, w, h))
        need((hx, hy) == (2, 1), "image %d hot spot (%d,%d), want (2,1)" % (i, hx, hy))
        need(off == end and off + size <= len(data), "image %d is not where its entry says" % i)
        end = off + size
        hsize, bw, bh, planes, bits, comp = struct.unpack_from("<IiiHHI", data, off)
        need((hsize, bw, bh, planes, comp) == (40, 32, 64, 1, 0), "image %d header is not a 32x32 DIB" % i)
        palette = (1 << bits) if bits <= 8 else 0
        stride = ((32 * bits + 31) // 32) * 4
        need(size == 40 + 4 * palette + 32 * stride + 32 * 4, "image %d is %d bytes" % (i, size))
        need(colours == (palette if palette < 256 else 0), "image %d colour count %d" % (i, colours))
        depths.append(bits)
        and_at = off + 40 + 4 * palette + 32 * stride

        def transparent(x, y):
            row = and_at + (31 - y) * 4
            return (data[row + x // 8] >> (7 - x % 8)) & 1

        # each image alone, as the platform would pick it, decoded by Pillow
        one = struct.pack("<HHH", 0, 2, 1) + entry[:12] + struct.pack("<I", 22) + data[off:off + size]
        im = Image.open(io.BytesIO(one)).convert("RGB")
        need(im.size == (32, 32), "Pillow reads image %d as %s" % (i, im.size))
        px = im.load()
        need(not transparent(hx, hy) and px[hx, hy] == BLACK, "image %d: hot spot is not the black tip" % i)
        need(transparent(0, 0) and transparent(31, 31) and transparent(hx - 1, hy),
             "image %d: nothing is transparent around the arrow" % i)
        fill = [(x, y) for y in range(32) for x in range(32) if not transparent(x, y) and px[x, y] != BLACK]
        need(fill, "image %d has no fill" % i)
        if bits > 1:
            tip = min(fill, key=lambda p: (p[1], p[0]))
            tail = max(fill, key=lambda p: (p[1], p[0]))
            a, b = px[tip], px[tail]
            need(a[2] > a[0] and b[0] > b[2], "image %d: fill is not blue at the tip and red at the tail (%s, %s)"
                 % (i, a, b))
            mid = [px[p] for p in fill]
            need(any(c[1] > 150 and c[0] < 120 and c[2] < 120 for c in mid), "image %d: no green" % i)
            need(any(c[0] > 200 and c[1] > 180 and c[2] < 100 for c in mid), "image %d: no yellow" % i)
    need(end == len(data), "bytes after the last image")
    need(depths == [24, 8, 4, 1], "bit depths %s, want [24, 8, 4, 1]" % depths)
    return "4 images 32x32 at %s bpp, hot spot (2,1), %d bytes" % (depths, len(data))


def main():
    failures = 0
    for name, fn in CHECKS:
        try:
            detail = fn(read(name)) or "ok"
            print("ok    %-22s %s" % (name, detail))
        except Failed as e:
            failures += 1
            print("FAIL  %-22s %s" % (name, e))
        except Exception as e:  # a file Pillow cannot decode is a failure too
            failures += 1
            print("FAIL  %-22s %s: %s" % (name, type(e).__name__, e))
    if failures:
        print("check_artwork: %d of %d pictures failed" % (failures, len(CHECKS)))
        sys.exit(1)
    print("check_artwork: all %d pictures good" % len(CHECKS))


if __name__ == "__main__":
    main()
