#!/usr/bin/env python3
"""Draws the five chat badges as small uncompressed 32-bit TGA files in data/.

Each badge is 20 px high. The two plain icons are 22 px wide, the four cells (24 px) of their slot less
the 2 px the picture's box starts into its first cell; the three badges with a tab are as wide as their
slot in the chat markup (6 px cells) less those 2 px and 2 px left free before the text that follows:
  gamevip      22 x 20, slot of 4 cells: the VIP badge, a gold crown with three points (the player
               list's VIP column shows it too)
  KEMUser      22 x 20, slot of 4 cells: the user badge (ordinary announcements), a light person on a
               blue disc
  highadmin    50 x 20, slot of 9 cells: the administrator badge, a purple shield with a check mark
               on a purple tab reading "ADMIN"
  system       56 x 20, slot of 10 cells: the system badge, a green speech bubble with an "i" on a
               green tab reading "SYSTEM"
  globaladmin  56 x 20, slot of 10 cells: the global administrator badge, a red shield with a gold
               rim and a gold star on a gold-rimmed red tab reading "GM"
The shapes are signed distance functions; each pixel is sampled 6 x 6 times and averaged, so the edges
are smooth and carry alpha, while a pixel that a colour covers whole keeps that colour exactly (the
screenshot checks look for each badge's main colour). A thin dark rim keeps each badge apart from a
light background. The tabs' labels are drawn whole pixels at a time in the small pixel font below.

Usage: scripts/make-badges.py [output-folder]   (default: data/ beside this script's folder)
"""
import math
import os
import struct
import sys

CELL, BOX_START, FREE_END = 6, 2, 2  # px: a markup cell, the picture's offset in its slot, the gap after
ICON_W, H = 22, 20  # an icon alone fills its 4-cell slot to the end
SAMPLES = 6  # per pixel and axis

# Main colours; the screenshot checks (tests/demo/screen_checks.py) use the same values.
GOLD = (0xF2, 0xB7, 0x05)
BLUE = (0x2E, 0x86, 0xDE)
PURPLE = (0x8E, 0x44, 0xAD)
GREEN = (0x27, 0xAE, 0x60)
RED = (0xC0, 0x39, 0x2B)
# Details.
LIGHT_GOLD = (0xFF, 0xE8, 0x8A)
DARK_GOLD = (0x9A, 0x6A, 0x00)
STAR_GOLD = (0xFF, 0xD5, 0x4A)
PERSON = (0xEA, 0xF3, 0xFC)
WHITE = (0xFA, 0xFA, 0xFA)


def darker(rgb, k=0.45):
    return tuple(int(c * k) for c in rgb)


# Signed distances: negative inside, positive outside, in pixels.
def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def capsule(x1, y1, x2, y2, r):
    def d(x, y):
        dx, dy = x2 - x1, y2 - y1
        t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (x1 + t * dx), y - (y1 + t * dy)) - r
    return d


def rounded_box(x0, y0, x1, y1, r):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def polygon(points):
    edges = list(zip(points, points[1:] + points[:1]))

    def d(x, y):
        best = float("inf")
        inside = False
        for (ax, ay), (bx, by) in edges:
            ex, ey = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(x - ax - t * ex, y - ay - t * ey))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -best if inside else best
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def moved(shape, dx):
    return lambda x, y: shape(x - dx, y)


def inset(shape, by):
    return lambda x, y: shape(x, y) + by


def grown(shape, by):
    return lambda x, y: shape(x, y) - by


def shield_points(top=1.5, bottom=19.2, left=3.0, right=19.0, shoulder=9.5):
    """A shield: a flat top with cut corners, straight sides, a curved point at the bottom."""
    mid = (left + right) / 2
    pts = [(left + 1.2, top), (right - 1.2, top), (right, top + 1.2), (right, shoulder)]
    steps = 10
    for i in range(1, steps + 1):  # quadratic curve from the right shoulder down to the point
        t = i / steps
        cx, cy = right, shoulder + (bottom - shoulder) * 0.6
        x = (1 - t) ** 2 * right + 2 * (1 - t) * t * cx + t * t * mid
        y = (1 - t) ** 2 * shoulder + 2 * (1 - t) * t * cy + t * t * bottom
        pts.append((x, y))
    left_side = [(2 * mid - x, y) for x, y in reversed(pts[3:-1])]
    return pts + left_side + [(left, top + 1.2)]


def star(cx, cy, outer, inner, points=5):
    pts = []
    for k in range(points * 2):
        r = outer if k % 2 == 0 else inner
        a = -math.pi / 2 + k * math.pi / points
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


RIM = 0.9  # the dark rim's width


def with_rim(shape, colour):
    """The shape in its colour over a slightly larger one in its dark shade."""
    return [(grown(shape, RIM), darker(colour)), (shape, colour)]


# The labels' pixel font: 7 rows, '#' a white pixel; letters 3 to 5 px wide, 1 px between them.
FONT = {
    "A": [".##.", "#..#", "#..#", "####", "#..#", "#..#", "#..#"],
    "D": ["###.", "#..#", "#..#", "#..#", "#..#", "#..#", "###."],
    "E": ["####", "#...", "#...", "###.", "#...", "#...", "####"],
    "G": [".###", "#...", "#...", "#.##", "#..#", "#..#", ".###"],
    "I": ["###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "N": ["#..#", "##.#", "##.#", "#.##", "#.##", "#..#", "#..#"],
    "S": [".###", "#...", "#...", ".##.", "...#", "...#", "###."],
    "T": ["###", ".#.", ".#.", ".#.", ".#.", ".#.", ".#."],
    "Y": ["#.#", "#.#", "#.#", ".#.", ".#.", ".#.", ".#."],
}
GLYPH_ROWS = 7


def label_width(text, gap=1):
    return sum(len(FONT[c][0]) for c in text) + gap * (len(text) - 1)


def label(text, left, top, gap=1):
    """The text's pixels as a shape: whole pixels from (left, top), both whole numbers, letters gap
    pixels apart."""
    cells = set()
    x = left
    for c in text:
        for dy, row in enumerate(FONT[c]):
            for dx, bit in enumerate(row):
                if bit == "#":
                    cells.add((x + dx, top + dy))
        x += len(FONT[c][0]) + gap
    return lambda px, py: -1.0 if (math.floor(px), math.floor(py)) in cells else 1.0


TAB_TOP, TAB_BOTTOM, TAB_RADIUS = 3.5, 17.5, 4.0


def tab(width, start, colour, text, text_from, border=None, gap=1):
    """A rounded tab from start to the badge's right end (its rim inside the picture), in colour, with
    text centred between text_from and the tab's rounded end; border, when given, is a rim of that
    colour inside the dark one (as on the global administrator's shield)."""
    right = width - 1.0
    shape = rounded_box(start, TAB_TOP, right, TAB_BOTTOM, TAB_RADIUS)
    rim = colour if border is None else border
    layers = with_rim(shape, rim)
    if border is not None:
        layers.append((inset(shape, 1.0), colour))
    end = right - 2.5
    left = int(round(text_from + (end - text_from - label_width(text, gap)) / 2))
    top = int(round((TAB_TOP + TAB_BOTTOM - GLYPH_ROWS) / 2))
    return layers + [(label(text, left, top, gap), WHITE)]


def crown():
    body = polygon([(3.2, 16.5), (2.6, 6.8), (7.3, 10.6), (11.0, 4.4), (14.7, 10.6), (19.4, 6.8), (18.8, 16.5)])
    balls = union(circle(2.7, 5.6, 1.7), circle(11.0, 3.4, 1.7), circle(19.3, 5.6, 1.7))
    shape = union(body, balls, rounded_box(3.0, 14.0, 19.0, 18.3, 1.0))
    band = rounded_box(4.6, 14.8, 17.4, 16.6, 0.6)
    gems = union(circle(7.2, 15.7, 1.0), circle(11.0, 15.7, 1.0), circle(14.8, 15.7, 1.0))
    return with_rim(shape, GOLD) + [(band, LIGHT_GOLD), (gems, DARK_GOLD)]


def person():
    disc = circle(11.0, 10.0, 9.4)
    head = circle(11.0, 7.4, 3.4)
    body = lambda x, y: max(circle(11.0, 19.6, 7.2)(x, y), disc(x, y) + 1.0)  # the bust, inside the disc
    return with_rim(disc, BLUE) + [(head, PERSON), (body, PERSON)]


def admin_shield(dx=0.0):
    shield = moved(polygon(shield_points()), dx)
    check = moved(union(capsule(6.8, 9.8, 9.9, 13.2, 1.35), capsule(9.9, 13.2, 15.4, 6.4, 1.35)), dx)
    return with_rim(shield, PURPLE) + [(check, WHITE)]


def speech_bubble():
    bubble = union(rounded_box(1.4, 1.4, 20.6, 15.2, 4.2), polygon([(4.6, 13.0), (10.0, 13.0), (3.8, 19.2)]))
    letter = union(circle(11.0, 4.9, 1.6), capsule(11.0, 8.2, 11.0, 12.2, 1.35))
    return with_rim(bubble, GREEN) + [(letter, WHITE)]


def global_shield(dx=0.0):
    shield = moved(polygon(shield_points()), dx)
    return with_rim(shield, STAR_GOLD) + [(inset(shield, 1.5), RED), (moved(star(11.0, 9.4, 5.4, 2.2), dx), STAR_GOLD)]


# The shields leave 2 px free on their left; on a tab they move left so the label has room.
SHIELD_SHIFT = -2.0


def width_of(cells):
    return cells * CELL - BOX_START - FREE_END


def admin_badge():
    w = width_of(9)
    return w, tab(w, 10.0, PURPLE, "ADMIN", 20.0) + admin_shield(SHIELD_SHIFT)


def system_badge():
    w = width_of(10)
    return w, tab(w, 12.0, GREEN, "SYSTEM", 22.5) + speech_bubble()


def global_admin_badge():
    w = width_of(10)
    return w, tab(w, 10.0, RED, "GM", 20.0, border=STAR_GOLD, gap=2) + global_shield(SHIELD_SHIFT)


def icon(draw):
    return lambda: (ICON_W, draw())


BADGES = {
    "gamevip.tga": ("a gold crown", GOLD, icon(crown)),
    "KEMUser.tga": ("a person on a blue disc", BLUE, icon(person)),
    "highadmin.tga": ("a purple shield with a check mark on an ADMIN tab", PURPLE, admin_badge),
    "system.tga": ("a green speech bubble with an i on a SYSTEM tab", GREEN, system_badge),
    "globaladmin.tga": ("a red shield with a gold star on a GM tab", RED, global_admin_badge),
}


def render(width, layers):
    """Rows of (r, g, b, a), straight alpha: the layers painted in order, sampled SAMPLES^2 times."""
    rows = []
    offsets = [(k + 0.5) / SAMPLES for k in range(SAMPLES)]
    n = SAMPLES * SAMPLES
    for py in range(H):
        row = []
        for px in range(width):
            sums = [0, 0, 0]
            covered = 0
            for oy in offsets:
                for ox in offsets:
                    x, y = px + ox, py + oy
                    colour = None
                    for shape, c in layers:
                        if shape(x, y) <= 0:
                            colour = c
                    if colour:
                        covered += 1
                        for i in range(3):
                            sums[i] += colour[i]
            if covered == 0:
                row.append((0, 0, 0, 0))
            else:
                rgb = tuple((s + covered // 2) // covered for s in sums)
                row.append(rgb + ((covered * 255 + n // 2) // n,))
        rows.append(row)
    return rows


def tga(rows):
    # 18-byte header: no id, no colour map, type 2 (uncompressed true colour), origin top-left with
    # 8 alpha bits (descriptor 0x28), 32 bits per pixel stored as B, G, R, A.
    out = bytearray(struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, len(rows[0]), len(rows), 32, 0x28))
    for row in rows:
        for r, g, b, a in row:
            out += bytes((b, g, r, a) if a else (0, 0, 0, 0))
    return bytes(out)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data")
    os.makedirs(folder, exist_ok=True)
    for name, (what, colour, draw) in BADGES.items():
        width, layers = draw()
        rows = render(width, layers)
        with open(os.path.join(folder, name), "wb") as f:
            f.write(tga(rows))
        exact = sum(1 for row in rows for p in row if p == colour + (255,))
        print("%s: %dx%d, %s, #%02X%02X%02X in %d pixels" % ((name, width, H, what) + colour + (exact,)))


if __name__ == "__main__":
    main()
