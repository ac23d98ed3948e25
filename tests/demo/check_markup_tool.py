#!/usr/bin/env python3
"""Feeds roompanels-markup a handful of lines and checks its JSON, its errors and its PNG.

usage: check_markup_tool.py MARKUP_TOOL WORK_FOLDER
"""
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_reader import read_png  # noqa: E402

failures = []


def check(condition, message):
    print(("ok    " if condition else "FAIL  ") + message)
    if not condition:
        failures.append(message)


def run(tool, args, stdin=None):
    return subprocess.run([tool] + args, input=stdin, capture_output=True, timeout=30)


def runs_of(tool, args, stdin=None):
    result = run(tool, ["--json"] + args, stdin)
    if result.returncode != 0:
        return None, result.stderr.decode("utf-8", "replace")
    return json.loads(result.stdout.decode("utf-8")), ""


def simple(run_):
    """The fields that identify a run, for comparing with a table of expected runs."""
    keep = {k: run_[k] for k in ("kind", "row", "column", "box", "colour", "text") if k in run_}
    for k in ("image", "link", "cells"):
        if k in run_ and (k != "cells" or run_["kind"] == "image"):
            keep[k] = run_[k]
    return keep


def T(text, row, column, box, colour="#FFFFFF"):
    return {"kind": "text", "row": row, "column": column, "box": box, "colour": colour, "text": text}


# (what, arguments, expected runs in order)
CASES = [
    ("Chinese text in two colours",
     ["--utf8", "/<c=FF0000>红色/<c=00FF00>绿色"],
     [T("红色", 0, 0, [0, 0, 24, 20], "#FF0000"), T("绿色", 0, 4, [24, 0, 48, 20], "#00FF00")]),
    ("a tagged link with hidden target, then text",
     ["--utf8", "/<e0001www.example.com>点这里</e> more"],
     [{"kind": "link", "row": 0, "column": 0, "box": [0, 0, 36, 20], "colour": "#CFE7F1", "text": "点这里",
       "link": "http://www.example.com"},
      T(" more", 0, 6, [36, 0, 66, 20])]),
    ("a bare web address becomes a link with flags 7",
     ["--flags", "7", "see www.example.com now"],
     [T("see ", 0, 0, [0, 0, 24, 20]),
      {"kind": "link", "row": 0, "column": 4, "box": [24, 0, 114, 20], "colour": "#CFE7F1",
       "text": "www.example.com", "link": "http://www.example.com"},
      T(" now", 0, 19, [114, 0, 138, 20])]),
    ("and disappears with flags 5",
     ["--flags", "5", "see www.example.com now"],
     [T("see ", 0, 0, [0, 0, 24, 20]), T(" now", 0, 4, [24, 0, 48, 20])]),
]


def main():
    tool, folder = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)

    for what, args, expected in CASES:
        doc, err = runs_of(tool, args)
        got = [simple(r) for r in doc["runs"]] if doc else err
        check(got == expected, "%s: %s" % (what, json.dumps(got, ensure_ascii=False)))

    # Images: the system badge (image 3, 10 cells), text, the VIP badge (image 0, 4 cells).
    doc, err = runs_of(tool, ["--utf8", "/img0310系统/img0004"])
    kinds = [(r["kind"], r.get("image"), r["cells"], r["text"]) for r in doc["runs"]] if doc else err
    check(kinds == [("image", 3, 10, ""), ("text", None, 4, "系统"), ("image", 0, 4, "")],
          "image runs carry their number and width: %s" % json.dumps(kinds, ensure_ascii=False))

    # GBK bytes on standard input, as the component receives them.
    doc, err = runs_of(tool, [], stdin="/<c=00ffff>你好，世界\n".encode("gbk"))
    check(doc is not None and [(r["text"], r["colour"]) for r in doc["runs"]] == [("你好，世界", "#00FFFF")],
          "GBK input from standard input is read as GBK")

    # Wrapping: 16 letters at 10 cells make two rows; every run fits the width and the text survives.
    doc, err = runs_of(tool, ["--width", "10", "abcdefghijklmnop"])
    check(doc is not None and doc["rows"] == 2 and "".join(r["text"] for r in doc["runs"]) == "abcdefghijklmnop"
          and all(r["box"][2] <= 60 for r in doc["runs"]) and {r["row"] for r in doc["runs"]} == {0, 1},
          "a long word wraps at the width into two rows")
    doc, err = runs_of(tool, ["--utf8", "--width", "5", "一二三四五六"])
    texts = [r["text"] for r in doc["runs"]] if doc else []
    check(doc is not None and doc["rows"] == 3 and "".join(texts) == "一二三四五六"
          and all(r["box"][2] <= 30 for r in doc["runs"]),
          "Chinese wraps without splitting a character: %s" % json.dumps(texts, ensure_ascii=False))

    # Width 0 empties the line.
    doc, err = runs_of(tool, ["--width", "0", "abc"])
    check(doc is not None and doc["runs"] == [] and doc["rows"] == 0, "width 0 gives no runs")

    # Bad input: a message and a non-zero exit.
    for what, args, stdin, words in [
        ("an unknown option", ["--colour", "abc"], None, "unknown option '--colour'"),
        ("a width above 300", ["--width", "301", "abc"], None, "0 to 300"),
        ("a negative width", ["--width", "-1", "abc"], None, "0 to 300"),
        ("a width that is no number", ["--width", "wide", "abc"], None, "0 to 300"),
        ("flags outside 0..7", ["--flags", "8", "abc"], None, "0 to 7"),
        ("invalid UTF-8 with --utf8", ["--utf8"], b"abc\xff\xfe", "not valid UTF-8"),
        ("a missing value", ["--width"], None, "needs a value"),
    ]:
        result = run(tool, args, stdin)
        err = result.stderr.decode("utf-8", "replace")
        check(result.returncode != 0 and words in err, "%s is refused: %s" % (what, err.strip()))

    # --png draws the line: the wrap width's pixels plus margins, the badge's own colour in it.
    png = os.path.join(folder, "markup-test.png")
    if os.path.exists(png):
        os.remove(png)
    line = ["--utf8", "--width", "30", "/img0310/<c=00ffff> : 系统消息"]
    result = run(tool, ["--png", png] + line)
    check(result.returncode == 0 and os.path.exists(png), "--png writes the file")
    doc, err = runs_of(tool, line)
    if os.path.exists(png) and doc:
        image = read_png(png)
        expected = (30 * 6 + 24, max(doc["pixelHeight"], 20) + 16)
        check((image.width, image.height) == expected, "the PNG is %dx%d, the line's size and margins" % expected)
        green = sum(1 for _, _, p in image.pixels(0, 0, image.width, image.height) if p == (0x27, 0xAE, 0x60))
        check(green >= 40, "the system badge is drawn in the PNG (%d pixels)" % green)
        cyan = sum(1 for _, _, p in image.pixels(60, 0, image.width, image.height) if p[2] > 180 and p[1] > 180
                   and p[0] < 90)
        check(cyan >= 20, "the cyan text is drawn after the badge (%d pixels)" % cyan)

    print("%d checks failed" % len(failures) if failures else "all checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
