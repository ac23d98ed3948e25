"""What both hosts' screenshot checks share: the frames they stop at, the colours the session draws, a
check that records its failure, small tests of pixels, the scenario's events, the host's closing
'session:' line, the checks of the kept frame and of a later one, region by region, and the summary."""
import os
import re

# The kept screenshot's frame, and a later one (27 s, more than 1200 paints after the last announcement).
FRAMES = 720
LATER_FRAMES = 1620
SECONDS = FRAMES / 60.0

# The badge colours scripts/make-badges.py draws.
BADGES = {
    "gamevip": (0xF2, 0xB7, 0x05),
    "KEMUser": (0x2E, 0x86, 0xDE),
    "highadmin": (0x8E, 0x44, 0xAD),
    "system": (0x27, 0xAE, 0x60),
    "globaladmin": (0xC0, 0x39, 0x2B),
}
# The badges drawn with a tab fill their markup slot (cells of 6 px) up to 2 px before its end.
TAB_SLOTS = {"highadmin": 9, "system": 10, "globaladmin": 10}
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


def scenario_events(path, seconds):
    """(command, rest) of every event at or before seconds; rest is the text after the command."""
    events = []
    clock = 0.0
    for line in open(path, encoding="utf-8"):
        m = re.match(r"\s*(\+?)([\d.]+)\s+(\S+)\s*(.*?)\s*$", line)
        if not m or line.lstrip().startswith("#"):
            continue
        clock = (clock if m.group(1) else 0.0) + float(m.group(2))
        if clock <= seconds:
            events.append((m.group(3), m.group(4)))
    return events


def check_session(session, scenario, seconds):
    """What the host saw: the double click swapped seats, every chat line (the typed one too) was shown."""
    expected_chat = sum(1 for c, _ in scenario_events(scenario, seconds) if c in ("chat", "enter"))
    check(session.get("swaps") == 1 and session.get("self_seat") == 2,
          "the scripted double click swapped the local user into seat 2 (%s)" % session)
    check(session.get("chat_shown") == expected_chat,
          "all %d chat lines, the typed one included, reached the history" % expected_chat)
    check(session.get("players") == 8 and session.get("announcements") == 2, "eight players, two announcements")


def band_probe_x(layout):
    """A column of the chat panel that the announcement bands' shade reaches and their text does not."""
    return layout["chat"][0] + 560


def check_frame(image, layout, scenario, seconds):
    """The kept frame: its size, the two announcement bands, text in the history and in the list rows,
    each badge's own colour where that badge is drawn, and the selection highlight on the clicked row."""
    width, height = layout["window"]
    check((image.width, image.height) == (width, height), "the screenshot is %dx%d" % (width, height))
    chat, lst, row = layout["chat"], layout["list"], layout["row"]

    # The two announcement bands at the top of the chat panel: shaded, with text and badges on them.
    band_colour = blend(PANEL_BACKGROUND, SHADE, SHADE_ALPHA)
    twice = blend(band_colour, SHADE, SHADE_ALPHA)  # where two bands overlap the shade is laid on twice
    bands = (chat[0], chat[1] - 3, chat[2], chat[1] + 2 * row - 3)
    probe_x = band_probe_x(layout)
    check(all(near(image.pixel(probe_x, y), band_colour) or near(image.pixel(probe_x, y), twice)
              for y in range(chat[1] - 3, chat[1] + 2 * row - 3)),
          "two announcement bands are shaded at the top of the chat panel")
    check(not near(image.pixel(probe_x, chat[1] + 2 * row + 6), band_colour), "the bands end after two rows")
    check(count(image, bands, lit) > 300, "text is drawn on the announcement bands")
    history = (chat[0], chat[1] + 2 * row, chat[2], chat[3])
    check(count(image, history, lit) > 3000, "text is drawn in the chat history")

    # Player list rows: eight players by the screenshot, then empty rows.
    for r in range(8):
        top = lst[1] + r * row
        check(count(image, (layout["columns"]["name"], top, lst[2], top + row - 2), lit) > 40,
              "player list row %d has text" % r)
    check(count(image, (lst[0], lst[1] + 9 * row, lst[2], lst[1] + 10 * row), lit) == 0, "player list row 9 is empty")

    # Badges, each where it is drawn, in its exact colour.
    vip_column = (layout["columns"]["vip"], lst[1], layout["columns"]["name"], lst[3])
    where = {
        "gamevip": ("the player list's VIP column", vip_column),
        "KEMUser": ("the announcement bands", bands),
        "globaladmin": ("the announcement bands", bands),
        "highadmin": ("the chat history", history),
        "system": ("the chat history", history),
    }
    for name, colour in BADGES.items():
        label, box = where[name]
        n = count(image, box, lambda p, c=colour: p == c)
        check(n >= 40, "badge %s (#%02X%02X%02X) is drawn in %s (%d pixels)" % ((name,) + colour + (label, n)))
    check(count(image, history, lambda p: p == BADGES["gamevip"]) >= 40, "VIP badges are drawn in the chat history")
    # The lines carrying these badges start at the panel's left edge; the tab's colour reaches the
    # slot's last 12 px before its 2 free ones, past where a 22 px icon alone ends.
    for name, cells in TAB_SLOTS.items():
        label, box = where[name]
        end = chat[0] + cells * layout["cell"]
        tail = (end - 14, box[1], end - 2, box[3])
        n = count(image, tail, lambda p, c=BADGES[name]: p == c)
        check(n >= 40, "badge %s's tab fills its %d-cell slot in %s (%d pixels)" % (name, cells, label, n))

    # The selection highlight on the row the scenario clicked last, and only there.
    chosen = None
    for command, rest in scenario_events(scenario, seconds):
        m = re.match(r"list\s+(\d+)$", rest)
        if command == "click" and m:
            chosen = int(m.group(1))
    check(chosen is not None, "the scenario clicks a list row before the screenshot")
    highlight = blend(PANEL_BACKGROUND, HIGHLIGHT, HIGHLIGHT_ALPHA)
    for r in range(10):
        p = image.pixel(lst[2] - 8, lst[1] + r * row + 8)
        if r == chosen:
            check(near(p, highlight), "row %d carries the selection highlight %s" % (r, p))
        else:
            check(near(p, PANEL_BACKGROUND), "row %d has no highlight" % r)


def check_later_frame(image, layout):
    """A frame more than 1200 paints after the last announcement: the bands are gone and the history
    starts at the panel's top row."""
    chat, row = layout["chat"], layout["row"]
    probe_x = band_probe_x(layout)
    check(all(near(image.pixel(probe_x, y), PANEL_BACKGROUND) for y in range(chat[1] - 3, chat[1] + 2 * row)),
          "the announcements have aged out: no band is left")
    first_row = (chat[0], chat[1], chat[2], chat[1] + row)
    check(count(image, first_row, lit) + count(image, first_row, lambda p: p in BADGES.values()) > 100,
          "the history is drawn from the panel's top row")


def check_kept_run(stdout, image, layout, scenario):
    """The run to FRAMES: what the host saw of the session, and the kept frame."""
    check_session(session_of(stdout), scenario, SECONDS)
    check_frame(image, layout, scenario, SECONDS)


def check_later_run(returncode, stdout, path, read_image, layout):
    """The run on to LATER_FRAMES: it ends well, no announcement is left, and its frame shows so."""
    check(returncode == 0, "the host runs on to %d frames" % LATER_FRAMES)
    check(session_of(stdout).get("announcements") == 0, "no announcement is left at %d frames" % LATER_FRAMES)
    if os.path.exists(path):
        check_later_frame(read_image(path), layout)


def summary():
    """Prints the outcome; the exit status of the check."""
    print("%d checks failed" % len(failures) if failures else "all checks passed")
    return 1 if failures else 0
