"""What both hosts' screenshot checks share: the colours the session draws, a check that records its
failure, and small tests of pixels and of the host's closing 'session:' line."""

# The badge colours scripts/make-badges.py draws.
BADGES = {
    "gamevip": (0xF2, 0xB7, 0x05),
    "KEMUser": (0x2E, 0x86, 0xDE),
    "highadmin": (0xC0, 0x39, 0x2B),
    "system": (0x27, 0xAE, 0x60),
    "globaladmin": (0x8E, 0x44, 0xAD),
}
PANEL_BACKGROUND = (0x10, 0x15, 0x1E)
HIGHLIGHT = (0xF1, 0xE7, 0xCF)
HIGHLIGHT_ALPHA = round(255 * 0.45)
SHADE = (0x00, 0x00, 0x80)
SHADE_ALPHA = round(255 * 0.75)

failures = []


def check(condition, message):
    print(("ok    " if condition else "FAIL  ") + message)
    if not condition:
        failures.append(message)


def blend(dst, src, alpha):
    return tuple((s * alpha + d * (255 - alpha)) // 255 for s, d in zip(src, dst))


def near(a, b, tolerance=4):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def lit(rgb):
    """A text pixel in any of the markup's colours (the badges' own colours excluded)."""
    return max(rgb) >= 180 and rgb not in BADGES.values()


def count(image, box, test):
    return sum(1 for _, _, p in image.pixels(*box) if test(p))


def session_of(stdout):
    """The host's closing 'session:' line as a dict of numbers."""
    for line in stdout.splitlines():
        if "session:" in line:
            return {k: int(v) for k, v in (item.split("=") for item in line.split("session:")[1].split())}
    return {}
