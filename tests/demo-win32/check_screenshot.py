#!/usr/bin/env python3
"""Plays the shipped scenario in the Win32 sample host under Wine, offscreen, and checks what it drew.

usage: check_screenshot.py WINE_RUN HOST.exe OUTPUT.bmp

The BMP is checked region by region (size, the announcement bands, text in the history and in the
list rows, each badge's own colour where that badge is drawn, the selection highlight on the row the
scenario clicks, the bands gone later on). The host's --trace file holds the bytes of every text call
that reached GDI in the kept frame: they must be whole GBK characters, and the component's texts must
be exactly what the session sent (compared with the scenario converted to GBK here, independently of
the host's own conversion).
"""
import json
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "demo"))
from bmp_image import read_bmp  # noqa: E402
from screen_checks import (  # noqa: E402
    FRAMES, LATER_FRAMES, SECONDS, check, check_kept_run, check_later_run, scenario_events, summary)


def run(wine, host, *args):
    return subprocess.run([wine, host] + list(args), capture_output=True, timeout=180)


def visible(markup, players_chat):
    """What a line of markup shows: colour tags, link tags and badges removed; players' chat loses its
    bare web addresses (the component drops links from users' chat)."""
    text = re.sub(r"/<c=[0-9a-fA-F]{6}>", "", markup)
    text = re.sub(r"/<e\d{4}[^>]*>", "", text)
    text = text.replace("</e>", "")
    text = re.sub(r"/img\d{4}", "", text)
    if players_chat:
        text = re.sub(r"(https?://|www\.)\S*", "", text)
    return text


def rank_titles(path):
    """(threshold, title) pairs of rank.ini (GBK), highest threshold first."""
    pairs = []
    for line in open(path, "rb").read().decode("gbk").splitlines():
        name, _, value = line.partition("=")
        if name.strip() and name.strip() != "Count" and value.strip().lstrip("-").isdigit():
            pairs.append((int(value), name.strip()))
    return sorted(pairs, reverse=True)


def read_trace(path):
    """(source, x, y, raw bytes) of every text call in the trace."""
    calls = []
    for line in open(path, encoding="ascii"):
        parts = line.split()
        if len(parts) == 6 and parts[0] == "text":
            calls.append((parts[1], int(parts[2]), int(parts[3]), bytes.fromhex(parts[5])))
        elif len(parts) == 5 and parts[0] == "text":  # an empty text
            calls.append((parts[1], int(parts[2]), int(parts[3]), b""))
    return calls


def check_trace(trace_path, scenario, rank_ini, layout):
    calls = read_trace(trace_path)
    component = [c for c in calls if c[0] == "component"]
    check(len(component) > 50, "the trace holds the component's text calls of the kept frame (%d)" % len(component))
    texts = []
    broken = []
    for _, x, y, raw in component:
        try:
            texts.append((x, y, raw.decode("gbk")))  # strict: a split double-byte character fails
        except UnicodeDecodeError:
            broken.append(raw.hex())
    check(not broken, "every text reaching GDI is whole GBK characters (%s)" % broken[:3])

    events = scenario_events(scenario, SECONDS)
    # What the session sent, as the host's packets and records carry it.
    sent = []
    names = {}  # the players in the room now
    everyone = []  # every name that joined: a line keeps its sender's name after the sender left
    for command, rest in events:
        words = rest.split()
        if command in ("join", "update"):
            names[int(words[0])] = (rest.split(None, 4)[4], int(words[2]))
            everyone.append(names[int(words[0])][0])
        elif command == "leave":
            names.pop(int(words[0]), None)
        elif command == "chat":
            sent.append(("chat", visible(rest.split(None, 1)[1], True)))
        elif command == "broadcast":
            _, sender, text = rest.split(None, 2)
            sent.append(("band", sender))
            sent.append(("band", visible(text, False)))
        elif command == "announce":
            sent.append(("band", visible(rest, False)))
        elif command in ("system", "notice"):
            sent.append(("history", visible(rest, False)))
        elif command == "type":
            sent.append(("chat", rest))
    corpus = [t for _, t in sent] + everyone + [t for _, t in rank_titles(rank_ini)]

    # Every piece of every text the component drew is a piece of something the session sent (the
    # component adds only its separators and the players' seats and scores).
    joined_chat = "".join(t for x, y, t in texts if x < layout["chat"][2]).replace(" ", "")
    strays = []
    for x, y, text in texts:
        for piece in re.split(r"[\[\]:：\s]+", text):
            if piece and not piece.isdigit() and not any(piece in s for s in corpus):
                strays.append(piece)
    check(not strays, "every text the component drew is bytes the session sent (strays: %s)" % strays[:5])
    # And everything sent into the history is drawn, intact: each history line's text appears whole in
    # the history's text calls (wrapped rows joined), at the moment of the screenshot.
    missing = [t for kind, t in sent if kind in ("chat", "history") and t.replace(" ", "") not in joined_chat]
    check(not missing, "every chat and system line sent so far is drawn intact (missing: %s)" % missing[:3])
    bands = [t for kind, t in sent if kind == "band"][-2:]
    check(all(b.replace(" ", "") in joined_chat for b in bands), "the last two broadcasts are drawn intact on the bands")

    # The list: each player's name, score and rank title exactly, in the list's columns.
    cols = layout["columns"]
    at = {}
    for x, y, text in texts:
        at.setdefault(x, []).append(text)
    ranks = rank_titles(rank_ini)
    for pid, (name, score) in sorted(names.items()):
        title = next((t for threshold, t in ranks if score >= threshold), ranks[-1][1])
        check(name in at.get(cols["name"], []) and str(score) in at.get(cols["score"], []) and
              title in at.get(cols["rank"], []),
              "list: %s with score %d and rank title %s" % (name, score, title))


def main():
    wine, host, output = sys.argv[1], sys.argv[2], sys.argv[3]
    here = os.path.dirname(os.path.abspath(host))
    scenario = os.path.join(here, "scenario.txt")
    layout_run = run(wine, host, "--layout")
    layout = json.loads(layout_run.stdout.decode())
    trace = output.replace(".bmp", ".trace")
    for f in (output, trace):
        if os.path.exists(f):
            os.remove(f)
    shot = run(wine, host, "--screenshot", output, "--frames", str(FRAMES), "--trace", trace)
    stdout = shot.stdout.decode("gbk", "replace")
    check(shot.returncode == 0, "the host runs offscreen under Wine (exit %d, %s)" %
          (shot.returncode, shot.stderr.decode("gbk", "replace").strip()))
    check("screenshot written to %s" % output in stdout, "the host prints where the screenshot is")
    if not os.path.exists(output):
        return 1
    check_kept_run(stdout, read_bmp(output), layout, scenario)
    check_trace(trace, scenario, os.path.join(here, "rank.ini"), layout)

    later = output.replace(".bmp", "-later.bmp")
    shot = run(wine, host, "--screenshot", later, "--frames", str(LATER_FRAMES))
    check_later_run(shot.returncode, shot.stdout.decode("gbk", "replace"), later, read_bmp, layout)
    return summary()


if __name__ == "__main__":
    sys.exit(main())
