#!/usr/bin/env python3
"""Plays the shipped scenario headless and checks the screenshot region by region.

usage: check_screenshot.py DEMO OUTPUT.png

Checks the image size, text in the chat history, in the announcement bands and in the player list
rows, each badge's own colour where that badge is drawn, and the selection highlight on the row the
scenario clicks.
"""
import json
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_reader import read_png  # noqa: E402
from screen_checks import (  # noqa: E402
    BADGES, HIGHLIGHT, HIGHLIGHT_ALPHA, PANEL_BACKGROUND, SHADE, SHADE_ALPHA, blend, check, count, failures,
    lit, near, session_of)

FRAMES = 720
LATER_FRAMES = 1620


def count_events(scenario, seconds, commands):
    n = 0
    for line in open(scenario, encoding="utf-8"):
        m = re.match(r"\s*([\d.]+)\s+(\w+)", line)
        if m and float(m.group(1)) <= seconds and m.group(2) in commands:
            n += 1
    return n


def selected_row(scenario, seconds):
    """The row of the last 'click list N' before the screenshot."""
    row = None
    for line in open(scenario, encoding="utf-8"):
        m = re.match(r"\s*([\d.]+)\s+click\s+list\s+(\d+)", line)
        if m and float(m.group(1)) <= seconds:
            row = int(m.group(2))
    return row


def main():
    demo, output = sys.argv[1], sys.argv[2]
    layout = json.loads(subprocess.run([demo, "--layout"], check=True, capture_output=True, text=True).stdout)
    if os.path.exists(output):
        os.remove(output)
    run = subprocess.run([demo, "--headless", "--frames", str(FRAMES), "--screenshot", output],
                         capture_output=True, text=True, timeout=100)
    check(run.returncode == 0, "the demo runs headless (exit %d, %s)" % (run.returncode, run.stderr.strip()))
    check(os.path.abspath(output) in run.stdout, "the demo prints where the screenshot is")
    if not os.path.exists(output):
        return 1
    # What the host saw: the double click swapped seats, every chat line (the typed one too) was shown.
    session = session_of(run.stdout)
    scenario = os.path.join(os.path.dirname(os.path.abspath(demo)), "scenario.txt")
    expected_chat = count_events(scenario, FRAMES / 60.0, ("chat", "enter"))
    check(session.get("swaps") == 1 and session.get("self_seat") == 2,
          "the scripted double click swapped the local user into seat 2 (%s)" % session)
    check(session.get("chat_shown") == expected_chat,
          "all %d chat lines, the typed one included, reached the history" % expected_chat)
    check(session.get("players") == 8 and session.get("announcements") == 2, "eight players, two announcements")
    image = read_png(output)
    width, height = layout["window"]
    check((image.width, image.height) == (width, height), "the screenshot is %dx%d" % (width, height))

    chat = layout["chat"]
    lst = layout["list"]
    row = layout["row"]

    # The two announcement bands at the top of the chat panel: shaded, with text and badges on them.
    band_colour = blend(PANEL_BACKGROUND, SHADE, SHADE_ALPHA)
    bands = (chat[0], chat[1] - 3, chat[2], chat[1] + 2 * row - 3)
    probe_x = chat[0] + 560
    # Where two bands overlap the shade is laid on twice.
    twice = blend(band_colour, SHADE, SHADE_ALPHA)
    check(all(near(image.pixel(probe_x, y), band_colour) or near(image.pixel(probe_x, y), twice)
              for y in range(chat[1] - 3, chat[1] + 2 * row - 3)),
          "two announcement bands are shaded at the top of the chat panel")
    check(not near(image.pixel(probe_x, chat[1] + 2 * row + 6), band_colour), "the bands end after two rows")
    check(count(image, bands, lit) > 300, "text is drawn on the announcement bands")

    # The history below the bands.
    history = (chat[0], chat[1] + 2 * row, chat[2], chat[3])
    check(count(image, history, lit) > 3000, "text is drawn in the chat history")

    # Player list rows: the scenario seats eight players by the screenshot.
    for r in range(8):
        top = lst[1] + r * row
        text_box = (layout["columns"]["name"], top, lst[2], top + row - 2)
        check(count(image, text_box, lit) > 40, "player list row %d has text" % r)
    empty = (lst[0], lst[1] + 9 * row, lst[2], lst[1] + 10 * row)
    check(count(image, empty, lit) == 0, "player list row 9 is empty")

    # Badges, each where it is drawn.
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

    # The selection highlight on the clicked row, and only there.
    chosen = selected_row(scenario, FRAMES / 60.0)
    check(chosen is not None, "the scenario clicks a list row before the screenshot")
    highlight = blend(PANEL_BACKGROUND, HIGHLIGHT, HIGHLIGHT_ALPHA)
    x = lst[2] - 8
    for r in range(10):
        y = lst[1] + r * row + 8
        if r == chosen:
            check(near(image.pixel(x, y), highlight), "row %d carries the selection highlight" % r)
        else:
            check(near(image.pixel(x, y), PANEL_BACKGROUND), "row %d has no highlight" % r)

    # Later in the session (27 s, more than 1200 paints after the last announcement) the bands are gone
    # and the history starts at the panel's top.
    later = output.replace(".png", "-later.png")
    run = subprocess.run([demo, "--headless", "--frames", str(LATER_FRAMES), "--screenshot", later],
                         capture_output=True, text=True, timeout=100)
    check(run.returncode == 0, "the demo runs on to %d frames" % LATER_FRAMES)
    check(session_of(run.stdout).get("announcements") == 0, "no announcement is left at %d frames" % LATER_FRAMES)
    if os.path.exists(later):
        image = read_png(later)
        check(all(near(image.pixel(probe_x, y), PANEL_BACKGROUND) for y in range(chat[1] - 3, chat[1] + 2 * row)),
              "the announcements have aged out: no band is left")
        first_row = (chat[0], chat[1], chat[2], chat[1] + row)
        check(count(image, first_row, lit) + count(image, first_row, lambda p: p in BADGES.values()) > 100,
              "the history is drawn from the panel's top row")

    print("%d checks failed" % len(failures) if failures else "all checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
