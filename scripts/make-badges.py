#!/usr/bin/env python3
"""Draws the five chat badges as small uncompressed 32-bit TGA files in data/.

Each badge has its own main colour and outline shape, so that a screenshot shows which one was drawn.
Widths follow the badge markup: 4 cells (24 px) for the VIP and announcement badges, 9 cells (54 px)
for the administrator badge, 10 cells (60 px) for the system and special-sender badges; each image is
two pixels narrower than its cells and 18 px high, to sit inside a 20 px row.

Usage: scripts/make-badges.py [output-folder]   (default: data/ beside this script's folder)
"""
import os
import struct
import sys

H = 18

# name: (width, main colour, detail colour, shape)
BADGES = {
    "gamevip.tga": (22, (0xF2, 0xB7, 0x05), (0xFF, 0xF1, 0xA8), "diamond"),
    "KEMUser.tga": (22, (0x2E, 0x86, 0xDE), (0xBF, 0xDD, 0xFA), "disc"),
    "highadmin.tga": (52, (0xC0, 0x39, 0x2B), (0xF5, 0xC6, 0xC0), "crown"),
    "system.tga": (58, (0x27, 0xAE, 0x60), (0xC8, 0xF0, 0xD8), "tag"),
    "globaladmin.tga": (58, (0x8E, 0x44, 0xAD), (0xE2, 0xC8, 0xEE), "hexband"),
}


def inside(shape, w, x, y):
    """True when pixel (x, y) belongs to the badge's outline shape."""
    cx, cy = (w - 1) / 2.0, (H - 1) / 2.0
    if shape == "diamond":
        return abs(x - cx) / (w / 2.0) + abs(y - cy) / (H / 2.0) <= 1.0
    if shape == "disc":
        return (x - cx) ** 2 + (y - cy) ** 2 <= (min(w, H) / 2.0) ** 2
    if shape == "crown":
        # A band with three points along its top edge.
        if y >= 6:
            return True
        period = w / 3.0
        phase = (x % period) / period
        return abs(phase - 0.5) * 12 <= y
    if shape == "tag":
        # A label with a pointed left end.
        return x >= abs(y - cy) * 0.9
    if shape == "hexband":
        # Pointed at both ends.
        edge = abs(y - cy) * 0.9
        return edge <= x <= w - 1 - edge
    raise ValueError(shape)


def detail(shape, w, x, y):
    """True for the lighter marks drawn on top of the main colour."""
    if shape == "diamond":
        return abs(x - (w - 1) / 2.0) + abs(y - 8.5) <= 2.0
    if shape == "disc":
        return 7 <= x <= 14 and 8 <= y <= 9
    if shape == "crown":
        return y in (11, 12) and (x // 4) % 2 == 0 and 4 <= x < w - 4
    if shape == "tag":
        return (x - 12) ** 2 + (y - 8.5) ** 2 <= 4.0 or (20 <= x < w - 4 and y in (8, 9))
    if shape == "hexband":
        return y == 8 and (x // 3) % 3 == 0 and 8 <= x < w - 8
    raise ValueError(shape)


def tga(width, main, light, shape):
    # 18-byte header: no id, no colour map, type 2 (uncompressed true colour), origin top-left with
    # 8 alpha bits (descriptor 0x28), 32 bits per pixel stored as B, G, R, A.
    out = bytearray(struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, width, H, 32, 0x28))
    for y in range(H):
        for x in range(width):
            if not inside(shape, width, x, y):
                out += bytes((0, 0, 0, 0))
            elif detail(shape, width, x, y):
                out += bytes((light[2], light[1], light[0], 255))
            else:
                out += bytes((main[2], main[1], main[0], 255))
    return bytes(out)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data")
    os.makedirs(folder, exist_ok=True)
    for name, (width, main_colour, light, shape) in BADGES.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(tga(width, main_colour, light, shape))
        print("%s: %dx%d, #%02X%02X%02X %s" % ((name, width, H) + main_colour + (shape,)))


if __name__ == "__main__":
    main()
