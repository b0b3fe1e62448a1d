#!/usr/bin/python3
"""Draws Recorte's pictures, click sound and icon and writes them next to this script.

Everything is computed from fixed geometry with the standard library only, so running the
script again gives byte-identical files:

  fondo.bmp                      53 x 53  the selector tile (bevelled, notched, yellow corners)
  iz_ar/de_ar/iz_ab/de_ab.bmp    13 x 13  the corner handles, cut from the tile's corners
  pantalla.bmp                   18 x 18  the round screen icon on pure white corners
  logo.bmp                      371 x 76  the "Recorte" wordmark on (224, 223, 227)
  beep.wav                      347 samples of 16-bit mono PCM at 22050 Hz, the click
  recorte.ico                   the 53 pixel selector (24-bit) with 16, 32 and 48 pixel images (32-bit BGRA)

Each picture is written twice: NAME.bmp, the 24-bit picture itself, and NAME.rle.bmp, the same
pixels run-length coded (RLE4 or RLE8), which is the form the program carries.
"""

import math
import os
import struct

OUT_DIR = os.path.dirname(os.path.abspath(__file__))

# ---------------------------------------------------------------------------------------------
# Files

def row_bytes(width, bits):
    return (width * bits + 31) // 32 * 4


def bmp_bytes(pixels):
    """A 24-bit bottom-up BI_RGB BMP of top-down rows of (r, g, b)."""
    height, width = len(pixels), len(pixels[0])
    stride = row_bytes(width, 24)
    body = bytearray()
    for row in reversed(pixels):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += bytes(stride - len(line))
        body += line
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(body), 0, 0, 0, 0)
    head = struct.pack('<2sIHHI', b'BM', 14 + 40 + len(body), 0, 0, 14 + 40)
    return head + info + bytes(body)


def rle_bytes(pixels):
    """The same picture as bmp_bytes, stored run-length coded: RLE4 when it has at most 16
    colours and that comes out smaller, else RLE8 (at most 256 colours). The colour table holds
    just the colours used, the most frequent first, and every pixel is coded, so any reader of
    RLE bitmaps gives back exactly the 24-bit picture."""
    height, width = len(pixels), len(pixels[0])
    counts = {}
    for row in pixels:
        for c in row:
            counts[c] = counts.get(c, 0) + 1
    if len(counts) > 256:
        raise ValueError('more than 256 colours: no run-length form')
    palette = sorted(counts, key=lambda c: (-counts[c], c))
    index = {c: i for i, c in enumerate(palette)}
    rows = [[index[c] for c in row] for row in reversed(pixels)]
    forms = [(8, 1, rle_stream(rows, 8))]
    if len(palette) <= 16:
        forms.append((4, 2, rle_stream(rows, 4)))
    bits, compression, body = min(forms, key=lambda f: len(f[2]))
    table = b''.join(bytes((b, g, r, 0)) for r, g, b in palette)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, compression, len(body), 0, 0,
                       len(palette), 0)
    offset = 14 + 40 + len(table)
    head = struct.pack('<2sIHHI', b'BM', offset + len(body), 0, 0, offset)
    return head + info + table + body


def rle_stream(rows, bits):
    """RLE8 or RLE4 codes of bottom-up rows of colour indices: runs of three or more pixels as
    (count, value), other pixels in absolute runs (0, count, values, padded to 16 bits), or as
    runs of one when fewer than three; an end-of-line after each row, end-of-bitmap last."""
    out = bytearray()

    def pack(values):
        if bits == 8:
            return bytes(values)
        padded = list(values) + [0] * (len(values) & 1)
        return bytes(padded[k] << 4 | padded[k + 1] for k in range(0, len(padded), 2))

    def literal(values):
        if len(values) >= 3:
            data = pack(values)
            out.extend((0, len(values)))
            out.extend(data + bytes(len(data) & 1))
        else:
            for v in values:
                out.extend((1, v << 4 if bits == 4 else v))

    for y, row in enumerate(rows):
        x, pending = 0, []
        while x < len(row):
            run = 1
            while x + run < len(row) and run < 255 and row[x + run] == row[x]:
                run += 1
            if run >= 3:
                literal(pending)
                pending = []
                out.extend((run, row[x] * 17 if bits == 4 else row[x]))
                x += run
            else:
                pending.append(row[x])
                x += 1
                if len(pending) == 255:
                    literal(pending)
                    pending = []
        literal(pending)
        out.extend((0, 1) if y == len(rows) - 1 else (0, 0))
    return bytes(out)


def wav_bytes(samples, rate):
    """A RIFF WAVE file of 16-bit mono PCM samples."""
    data = struct.pack('<%dh' % len(samples), *samples)
    fmt = struct.pack('<HHIIHH', 1, 1, rate, rate * 2, 2, 16)
    return (b'RIFF' + struct.pack('<I', 4 + 8 + len(fmt) + 8 + len(data)) + b'WAVE'
            + b'fmt ' + struct.pack('<I', len(fmt)) + fmt
            + b'data' + struct.pack('<I', len(data)) + data)


def ico_bytes(images):
    """An ICO file of square images given as (top-down rows of (r, g, b, a), bits per pixel):
    32-bit entries carry the alpha, 24-bit ones only the AND mask."""
    entries, blobs = [], []
    offset = 6 + 16 * len(images)
    for img, bits in images:
        size = len(img)
        xor = bytearray()
        mask = bytearray()
        mask_stride = row_bytes(size, 1)
        for row in reversed(img):
            line = bytearray()
            bitmask = bytearray(mask_stride)
            for x, (r, g, b, a) in enumerate(row):
                line += bytes((b, g, r, a)) if bits == 32 else bytes((b, g, r))
                if a < 128:
                    bitmask[x >> 3] |= 0x80 >> (x & 7)
            xor += line + bytes(row_bytes(size, bits) - len(line))
            mask += bitmask
        info = struct.pack('<IiiHHIIiiII', 40, size, 2 * size, 1, bits, 0,
                           len(xor) + len(mask), 0, 0, 0, 0)
        blob = info + bytes(xor) + bytes(mask)
        entries.append(struct.pack('<BBBBHHII', size & 0xFF, size & 0xFF, 0, 0, 1, bits,
                                   len(blob), offset))
        blobs.append(blob)
        offset += len(blob)
    return struct.pack('<HHH', 0, 1, len(images)) + b''.join(entries) + b''.join(blobs)


def write(name, data):
    with open(os.path.join(OUT_DIR, name), 'wb') as f:
        f.write(data)


# ---------------------------------------------------------------------------------------------
# Colours

def mix(c0, c1, t):
    """c0 moved towards c1 by t in 0..1, rounded to integers."""
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(c0, c1))


BEVEL_OUT_LIGHT = (246, 247, 250)
BEVEL_IN_LIGHT = (214, 217, 224)
FACE = (178, 182, 191)
BEVEL_IN_DARK = (124, 128, 138)
BEVEL_OUT_DARK = (58, 61, 70)

MARK_OUTLINE = (44, 38, 26)
MARK_LIGHT = (255, 234, 110)
MARK_BASE = (252, 200, 16)
MARK_DARK = (222, 158, 0)

WHITE = (255, 255, 255)
MAGENTA = (255, 0, 255)

# ---------------------------------------------------------------------------------------------
# The selector tile

TILE = 53
CORNER = 13          # the corner squares; the handles are drawn over them
NOTCH_DEPTH = 4


def tile_shape(size, corner, depth):
    """inside[y][x]: the square minus a notch in the middle of each side."""
    inside = [[True] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            mid_x = corner <= x < size - corner
            mid_y = corner <= y < size - corner
            if (mid_x and (y < depth or y >= size - depth)) or \
               (mid_y and (x < depth or x >= size - depth)):
                inside[y][x] = False
    return inside


def bevel(inside, colours_light, colours_dark, face):
    """Raised bevel along every outer edge of the shape, dark edges over light ones."""
    size = len(inside)

    def out(x, y):
        return not (0 <= x < size and 0 <= y < size and inside[y][x])

    img = [[None] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            if not inside[y][x]:
                continue
            colour = face
            for d in range(len(colours_light)):
                k = d + 1
                if out(x + k, y) or out(x, y + k):
                    colour = colours_dark[d]
                    break
                if out(x - k, y) or out(x, y - k):
                    colour = colours_light[d]
                    break
            img[y][x] = colour
    return img


def bracket_mask(start, end, stroke):
    """Top-left L bracket spanning start..end with its outline: (outline, fill) sets of (x, y).

    The yellow fill is `stroke` pixels wide; a one-pixel outline surrounds it."""
    fill = set()
    for i in range(start + 1, end):
        for j in range(start + 1, start + 1 + stroke):
            fill.add((i, j))
            fill.add((j, i))
    outline = set()
    for (x, y) in fill:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                p = (x + dx, y + dy)
                if p not in fill:
                    outline.add(p)
    return outline, fill


def draw_brackets(img, size, start, end, stroke):
    """The yellow bracket in each corner, mirrored into place, lit from the top left."""
    outline, fill = bracket_mask(start, end, stroke)
    last = size - 1
    for flip_x in (False, True):
        for flip_y in (False, True):
            def place(p):
                x, y = p
                return (last - x if flip_x else x, last - y if flip_y else y)
            o = {place(p) for p in outline}
            f = {place(p) for p in fill}
            for (x, y) in o:
                img[y][x] = MARK_OUTLINE
            for (x, y) in f:
                if (x - 1, y) not in f or (x, y - 1) not in f:
                    img[y][x] = MARK_LIGHT
                elif (x + 1, y) not in f or (x, y + 1) not in f:
                    img[y][x] = MARK_DARK
                else:
                    img[y][x] = MARK_BASE


def draw_tile(size, corner, depth, bevel_depth, bracket):
    """The notched tile with its bevel and, if given, its corner brackets; None off the shape."""
    inside = tile_shape(size, corner, depth)
    light = [BEVEL_OUT_LIGHT, BEVEL_IN_LIGHT][:bevel_depth]
    dark = [BEVEL_OUT_DARK, BEVEL_IN_DARK][:bevel_depth]
    img = bevel(inside, light, dark, FACE)
    if bracket:
        draw_brackets(img, size, *bracket)
    return inside, img


def fondo():
    inside, img = draw_tile(TILE, CORNER, NOTCH_DEPTH, 2, (2, 10, 2))
    # The notches are never shown; fill them with the face so the file reads as a plain tile.
    return inside, [[img[y][x] or FACE for x in range(TILE)] for y in range(TILE)]


def crop(img, x0, y0, w, h):
    """The w x h part of img whose top-left pixel is (x0, y0)."""
    return [row[x0:x0 + w] for row in img[y0:y0 + h]]


# ---------------------------------------------------------------------------------------------
# The screen icon: a blue lens with a dark rim and a glint

def lens_colour(x, y, cx, cy, radius):
    """Colour of the lens at (x, y), or None outside it; radius is the lens's outer radius."""
    dx, dy = x - cx, y - cy
    r = math.hypot(dx, dy)
    if r > radius:
        return None
    rim = max(radius * 0.17, 1.0)
    if r > radius - rim:
        return (22, 44, 96)
    if r > radius - rim - radius * 0.09:
        return (120, 180, 240)
    # body: lighter towards the top left
    t = (dx + dy) / (2.0 * radius) + 0.5
    t = min(max(t, 0.0), 1.0)
    colour = mix((84, 152, 236), (18, 62, 150), t)
    # glint: a soft oval near the top left
    gx, gy = cx - radius * 0.36, cy - radius * 0.36
    g = math.hypot((x - gx) / (radius * 0.30), (y - gy) / (radius * 0.22))
    if g < 1.0:
        colour = mix(colour, (214, 236, 255), (1.0 - g) ** 0.6 * 0.95)
    return colour


def draw_lens(img, cx, cy, radius, outside=None, samples=8):
    """Lens drawn over img with box-filtered edges; `outside` fills pixels it does not touch."""
    for py in range(len(img)):
        for px in range(len(img[0])):
            acc = [0.0, 0.0, 0.0]
            hits = 0
            for sy in range(samples):
                for sx in range(samples):
                    c = lens_colour(px + (sx + 0.5) / samples, py + (sy + 0.5) / samples,
                                    cx, cy, radius)
                    if c is not None:
                        hits += 1
                        for i in range(3):
                            acc[i] += c[i]
            if hits == 0:
                if outside is not None:
                    img[py][px] = outside
                continue
            cover = hits / (samples * samples)
            mean = tuple(a / hits for a in acc)
            img[py][px] = mix(img[py][px], mean, cover)


def pantalla():
    # Edge pixels blend with the tile's face, which shows through the white corners.
    img = [[FACE] * 18 for _ in range(18)]
    draw_lens(img, 9.0, 9.0, 8.8, outside=WHITE)
    return img


def close_button(img, x0, y0, size=7):
    """A small raised grey push button, as the close button looks on the tile."""
    for y in range(size):
        for x in range(size):
            if x == size - 1 or y == size - 1:
                c = BEVEL_OUT_DARK
            elif x == 0 or y == 0:
                c = BEVEL_OUT_LIGHT
            elif x == size - 2 or y == size - 2:
                c = BEVEL_IN_DARK
            else:
                c = (212, 215, 222)
            img[y0 + y][x0 + x] = c


def compose_selector(show_white=False):
    """The selector as the program draws it: tile, handles, icon, close button."""
    inside, tile = fondo()
    img = [row[:] for row in tile]
    for (_, x0, y0), mark in zip(CORNERS, corner_marks(tile)):
        for y in range(13):
            for x in range(13):
                img[y0 + y][x0 + x] = mark[y][x]
    icon = pantalla()
    for y in range(18):
        for x in range(18):
            if show_white or icon[y][x] != WHITE:
                img[18 + y][18 + x] = icon[y][x]
    close_button(img, 24, 24)
    return inside, img


CORNERS = [('iz_ar', 0, 0), ('de_ar', 40, 0), ('iz_ab', 0, 40), ('de_ab', 40, 40)]


def corner_marks(tile):
    return [crop(tile, x0, y0, 13, 13) for _, x0, y0 in CORNERS]


# ---------------------------------------------------------------------------------------------
# Icon images

def icon_image(size):
    """The selector at one icon size, with the outside of its shape transparent."""
    if size == TILE:
        inside, img = compose_selector()
    else:
        corner = int(round(CORNER * size / TILE))
        depth = max(1, int(round(NOTCH_DEPTH * size / TILE)))
        if size >= 40:
            bracket, bevel_depth = (2, corner - 3, 2), 2
        elif size >= 24:
            bracket, bevel_depth = (2, corner - 2, 1), 2
        else:
            bracket, bevel_depth = (0, corner - 1, 1), 1
        inside, img = draw_tile(size, corner, depth, bevel_depth, None)
        draw_icon_brackets(img, size, *bracket)
        c = size / 2.0
        draw_lens(img, c, c, 8.8 * size / TILE if size >= 24 else 4.0)
        button = int(round(7 * size / TILE))
        if button >= 3:
            b0 = (size - button) // 2
            close_button(img, b0, b0, button)
    return [[(img[y][x] + (255,)) if inside[y][x] else (0, 0, 0, 0)
             for x in range(size)] for y in range(size)]


def draw_icon_brackets(img, size, start, end, stroke):
    if start > 0:
        draw_brackets(img, size, start, end, stroke)
        return
    # The smallest size: a yellow L one pixel wide, edged in dark on both sides.
    last = size - 1
    fill = {(i, 1) for i in range(1, end + 1)} | {(1, i) for i in range(1, end + 1)}
    edge = ({(i, 0) for i in range(end + 1)} | {(0, i) for i in range(end + 1)} |
            {(i, 2) for i in range(2, end + 1)} | {(2, i) for i in range(2, end + 1)})
    for fx in (False, True):
        for fy in (False, True):
            for points, colour in ((fill, MARK_BASE), (edge, MARK_OUTLINE)):
                for (x, y) in points:
                    img[last - y if fy else y][last - x if fx else x] = colour


# ---------------------------------------------------------------------------------------------
# The wordmark: signed distance shapes, anti-aliased by their distance at each pixel centre

def sd_box(px, py, x0, y0, x1, y1):
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    qx = abs(px - cx) - (x1 - x0) / 2.0
    qy = abs(py - cy) - (y1 - y0) / 2.0
    return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0)


def sd_circle(px, py, cx, cy, r):
    return math.hypot(px - cx, py - cy) - r


def sd_ring(px, py, cx, cy, ro, ri):
    d = math.hypot(px - cx, py - cy)
    return max(d - ro, ri - d)


def sd_poly(px, py, pts):
    """Signed distance to a simple polygon (negative inside)."""
    d = float('inf')
    inside = False
    n = len(pts)
    for i in range(n):
        ax, ay = pts[i]
        bx, by = pts[(i + 1) % n]
        ex, ey = bx - ax, by - ay
        wx, wy = px - ax, py - ay
        t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
        d = min(d, math.hypot(wx - ex * t, wy - ey * t))
        if (ay > py) != (by > py):
            if px < ax + (py - ay) * ex / ey:
                inside = not inside
    return -d if inside else d


def sd_halfplane(px, py, ax, ay, bx, by):
    """Distance to the line a->b, negative on its right-hand side (screen coordinates)."""
    ex, ey = bx - ax, by - ay
    length = math.hypot(ex, ey)
    return ((px - ax) * ey - (py - ay) * ex) / length


def sd_sector(px, py, cx, cy, a0, a1):
    """Angles a0..a1 (degrees, clockwise on screen, span <= 180) seen from (cx, cy)."""
    r0, r1 = math.radians(a0), math.radians(a1)
    d0 = sd_halfplane(px, py, cx, cy, cx + math.cos(r0), cy + math.sin(r0))
    d1 = -sd_halfplane(px, py, cx, cy, cx + math.cos(r1), cy + math.sin(r1))
    return max(d0, d1)


# Letter metrics in pixels
STEM = 10            # stroke weight
CAP_TOP = 11
BASE = 63
X_TOP = 26
OVER = 1             # overshoot of round letters


def glyph_R(x0):
    w = STEM
    bowl_h = 32
    ro = bowl_h / 2.0
    cx, cy = x0 + 23, CAP_TOP + ro
    ri = ro - w

    def f(px, py):
        stem = sd_box(px, py, x0, CAP_TOP, x0 + w, BASE)
        outer = min(sd_box(px, py, x0, CAP_TOP, cx, CAP_TOP + bowl_h), sd_circle(px, py, cx, cy, ro))
        inner = min(sd_box(px, py, x0 + w, CAP_TOP + w, cx, CAP_TOP + bowl_h - w),
                    sd_circle(px, py, cx, cy, ri))
        bowl = max(outer, -inner)
        top = CAP_TOP + bowl_h - w
        leg = sd_poly(px, py, [(x0 + 15, top), (x0 + 27, top), (x0 + 42, BASE), (x0 + 30, BASE)])
        return min(stem, bowl, leg)
    return f, x0, x0 + 42


def ring_metrics(x0):
    ro = (BASE + OVER - (X_TOP - OVER)) / 2.0
    return x0 + ro, X_TOP - OVER + ro, ro, ro - STEM


def glyph_o(x0):
    cx, cy, ro, ri = ring_metrics(x0)
    return (lambda px, py: sd_ring(px, py, cx, cy, ro, ri)), x0, x0 + 2 * ro


def glyph_c(x0):
    cx, cy, ro, ri = ring_metrics(x0)

    def f(px, py):
        ring = sd_ring(px, py, cx, cy, ro, ri)
        gap = sd_sector(px, py, cx, cy, -42, 42)
        return max(ring, -gap)
    return f, x0, cx + ro * math.cos(math.radians(42))


def glyph_e(x0):
    cx, cy, ro, ri = ring_metrics(x0)
    bar_top = math.floor(cy - 5)
    bar_bot = bar_top + 8

    def f(px, py):
        ring = sd_ring(px, py, cx, cy, ro, ri)
        cut = sd_poly(px, py, [(cx + 1, bar_bot), (cx + ro + 4, bar_bot),
                               (cx + ro + 4, bar_bot + 12), (cx + 1, bar_bot + 5)])
        bar = sd_box(px, py, cx - ro + 2, bar_top, cx + ro - 1, bar_bot)
        return min(max(ring, -cut), bar)
    return f, x0, x0 + 2 * ro


def glyph_r(x0):
    w = STEM
    ro = 16.0
    ri = ro - w + 1
    cx, cy = x0 + ro, X_TOP - OVER + ro

    def f(px, py):
        stem = sd_box(px, py, x0, X_TOP, x0 + w, BASE)
        shoulder = max(sd_ring(px, py, cx, cy, ro, ri), sd_sector(px, py, cx, cy, 180, 310))
        return min(stem, shoulder)
    return f, x0, cx + ro * math.cos(math.radians(310))


def glyph_t(x0):
    w = STEM
    s0 = x0 + 6

    def f(px, py):
        stem = sd_box(px, py, s0, CAP_TOP + 4, s0 + w, BASE)
        bar = sd_box(px, py, x0, X_TOP, s0 + w + 7, X_TOP + 8)
        return min(stem, bar)
    return f, x0, s0 + w + 7


LOGO_W, LOGO_H = 371, 76
LOGO_BG = (224, 223, 227)
LOGO_INK = (32, 36, 50)
LOGO_OUTLINE = (250, 250, 252)
VISIBLE_W, VISIBLE_H = 369, 73


def wordmark():
    # (glyph, space before it), laid out from x = 0 and centred afterwards
    layout = [(glyph_R, 0), (glyph_e, 3), (glyph_c, 4), (glyph_o, 4), (glyph_r, 5),
              (glyph_t, 4), (glyph_e, 4)]
    glyphs = []
    x = 0
    for make, gap in layout:
        x = math.ceil(x + gap)
        f, left, right = make(x)
        glyphs.append((f, left, right))
        x = right
    width = x
    shift_x = int(round((VISIBLE_W - width) / 2.0))
    shift_y = int(round((VISIBLE_H - (BASE + OVER - CAP_TOP)) / 2.0)) - CAP_TOP
    img = [[LOGO_BG] * LOGO_W for _ in range(LOGO_H)]
    for py in range(LOGO_H):
        for px in range(LOGO_W):
            gx, gy = px + 0.5 - shift_x, py + 0.5 - shift_y
            d = float('inf')
            for f, left, right in glyphs:
                if left - 2 <= gx <= right + 2:
                    d = min(d, f(gx, gy))
            # Hard edges: the logo window leaves out exactly the background colour, so a
            # blended edge pixel would stand as a light fringe on any other desktop.
            # A one-pixel light outline keeps the letters readable on a dark desktop.
            if d <= 0.0:
                img[py][px] = LOGO_INK
            elif d <= 1.0:
                img[py][px] = LOGO_OUTLINE
    return img


# ---------------------------------------------------------------------------------------------
# The click

def click_samples():
    rate, count = 22050, 347
    peak = 0.40 * 32767
    raw = []
    for n in range(count):
        t = n / rate
        attack = min(1.0, n / 12.0)
        attack = 0.5 - 0.5 * math.cos(math.pi * attack)
        decay = math.exp(-t / 0.0042)
        tail = min(1.0, (count - 1 - n) / 60.0)
        tail = 0.5 - 0.5 * math.cos(math.pi * tail)
        tone = (math.sin(2 * math.pi * 2000.0 * t)
                + 0.30 * math.exp(-t / 0.0015) * math.sin(2 * math.pi * 4100.0 * t))
        raw.append(attack * decay * tail * tone)
    scale = peak / max(abs(v) for v in raw)
    return rate, [int(round(v * scale)) for v in raw]


# ---------------------------------------------------------------------------------------------

def main():
    inside, tile = fondo()
    pictures = [('fondo', tile)] + [(name, mark) for (name, _, _), mark in
                                     zip(CORNERS, corner_marks(tile))]
    pictures += [('pantalla', pantalla()), ('logo', wordmark())]
    for name, pixels in pictures:
        write(name + '.bmp', bmp_bytes(pixels))
        write(name + '.rle.bmp', rle_bytes(pixels))
    rate, samples = click_samples()
    write('beep.wav', wav_bytes(samples, rate))
    # The 53 x 53 selector artwork is the 24-bit image; the smaller ones keep their alpha.
    write('recorte.ico', ico_bytes([(icon_image(s), 24 if s == 53 else 32) for s in (16, 32, 48, 53)]))


if __name__ == '__main__':
    main()
