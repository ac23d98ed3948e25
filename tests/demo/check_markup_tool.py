#!/usr/bin/env python3
"""Feeds roompanels-markup a handful of lines and checks its JSON, its errors and its PNG.

usage: check_markup_tool.py MARKUP_TOOL WORK_FOLDER
"""
import json
import os
import re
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


def warnings_of(tool, args, stdin=None):
    """(exit code, [(character, message)] of the warnings on stderr, stdout)."""
    result = run(tool, args, stdin)
    found = []
    for line in result.stderr.decode("utf-8", "replace").splitlines():
        m = re.match(r"roompanels-markup: warning: character (\d+): (.*)$", line)
        found.append((int(m.group(1)), m.group(2)) if m else (None, line))
    return result.returncode, found, result.stdout


# (what, arguments, markup as GBK bytes or text, [(character, words the warning holds)]): every warning
# the line must give, in order, and no other.
BADGES = "badges are 0 VIP, 1 user, 2 administrator, 3 system, 4 global administrator"
WARNINGS = [
    # The panel's own texts and well-formed markup warn about nothing.
    ("a system line as the panel composes it", [], "/img0310/<c=00ffff> : see www.example.com", []),
    ("an administrator's chat line", ["--as", "chat"], "/img0209 /<c=ffffff>boss\xa3\xba hi", []),
    ("every badge and a closed link", [], "/img0004/img0104/img0209/img0310/img0410 /<e0001x.org>x</e>", []),
    ("a colour in lower-case hexadecimal", [], "/<c=00ff7f>x", []),
    ("an address after a double-byte character", ["--as", "chat"], b"\xb0\xa1http://example.com",
     [(2, "the web address 'http://example.com' is not shown")]),
    ("an 'h' that is the second byte of a double-byte character starts no address", ["--as", "chat"],
     b"\xb0http://example.com", []),
    ("flags 0 read no markup", ["--flags", "0"], "/<c=GGGGGG>x/img9999", []),
    # Links.
    ("a link tag without '>' swallows the rest of the line", [], "see /<e0001www.example.com click here",
     [(5, "'/<e0001www.example.com click here': the link tag has no '>', so it swallows the rest of the line")]),
    ("a link tag without '>' ends at a '<'", [], "/<e0001ab<cd</e>",
     [(1, "'/<e0001ab<': the link tag has no '>'; it ends at the '<' at character 10")]),
    ("an unclosed link runs to the end of the line", [], "/<e0001example.org>click here and the rest",
     [(1, "'/<e0001example.org>' opens a link that no \"</e>\" closes")]),
    ("an image ends the link's run", [], "/<e0001example.org>click/img0004 more", []),
    ("without links a tagged link is plain text", ["--flags", "5"], "/<e0001example.org>click</e>",
     [(1, "'/<e0001example.org>' is dropped and its text is plain: these flags leave out links")]),
    ("without links an address vanishes", ["--as", "announcement"], "see http://example.com/a?b=1 now",
     [(5, "the web address 'http://example.com/a?b=1' is not shown")]),
    ("an address inside a tagged link is link text", [], "/<e0001site>go www.example.com</e>", []),
    # Colours.
    ("a colour with letters past F reads only its first digits", [], "/<c=FF00GG>x",
     [(1, "'/<c=FF00GG>' is not six hexadecimal digits (0-9, A-F): only its first digits are read: "
          "the colour becomes #00FF00")]),
    ("a colour with no digit at all", [], "a/<c=red000>x",
     [(2, "'/<c=red000>' is not six hexadecimal digits (0-9, A-F): it does not read: the colour stays")]),
    ("a colour written with 0x", [], "/<c=0x00FF>x", [(1, "the colour becomes #0000FF")]),
    ("a colour of five digits is text", [], "/<c=FF000>x", [(1, "'/<c=FF000>' is shown as text")]),
    ("a colour tag without colours in the flags is text", ["--flags", "3"], "/<c=FF0000>x",
     [(1, "'/<c=FF0000>' is shown as text: these flags leave out colours (4)")]),
    # Images.
    ("an image number no badge has", [], "x/img0904y", [(2, "'/img0904' names image 9, which no badge has: "
                                                          "nothing is drawn (" + BADGES + ")")]),
    ("image 5, one past the last badge", [], "/img0504", [(1, "names image 5")]),
    ("an image tag eats the text after it", [], "/img0 eat",
     [(1, "'/img0 ea' is read as an image tag of eight bytes: ' ea' is taken as its number and width")]),
    ("... after Chinese, counted in characters", ["--utf8"], "中文/img0 eat", [(3, "' ea' is taken")]),
    ("an image tag without a number", [], "/imgab04x",
     [(1, "'/imgab04' has no image number: no badge is drawn"), (1, "'ab04' is taken as its number")]),
    ("a width that is no number eats it", [], "/img00zz", [(1, "'zz' is taken as its number and width")]),
    ("an image tag too short for its digits is text", [], "see /img05", [(5, "'/img05' is shown as text")]),
    ("several faults, in the order of the line", ["--utf8"], "/img0904红/<c=FF00GG>绿 /<e0001x",
     [(1, "names image 9"), (10, "the colour becomes #00FF00"), (23, "swallows the rest of the line")]),
]


def check_warnings(tool):
    for what, args, markup, expected in WARNINGS:
        if "--utf8" in args:
            code, found, out = warnings_of(tool, args + [markup])
        else:
            # GBK bytes on standard input, as the component receives them ("\xa3\xba" is one character).
            stdin = markup if isinstance(markup, bytes) else markup.encode("latin-1")
            code, found, out = warnings_of(tool, args, stdin)
        ok = code == 0 and len(found) == len(expected) and all(
            c == ec and words in m for (c, m), (ec, words) in zip(found, expected))
        check(ok and out.startswith(b"width "), "%s: %s" % (what, json.dumps(found, ensure_ascii=False)))

    # The table and the JSON on stdout are the same with and without the warnings.
    bad, good = "/img0904x", "/img0404x"
    for mode in ([], ["--json"]):
        out_bad, out_good = run(tool, mode + [bad]).stdout, run(tool, mode + [good]).stdout
        check(out_bad.replace(b"image 9", b"image 4").replace(b'"image": 9', b'"image": 4') == out_good
              and b"warning" not in out_bad, "warnings stay off stdout %s" % mode)


# --as: the flags the panel parses each kind of line with.
def check_line_kinds(tool):
    for kind, flags in [("history", 5), ("announcement", 5), ("chat", 5), ("system", 7), ("notice", 7)]:
        doc, err = runs_of(tool, ["--as", kind, "see www.example.com"])
        links = [r for r in doc["runs"] if r["kind"] == "link"] if doc else None
        check(doc is not None and doc["flags"] == flags and len(links) == (1 if flags & 2 else 0),
              "--as %s parses with flags %d (%s)" % (kind, flags, "links" if flags & 2 else "no links"))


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

    check_warnings(tool)
    check_line_kinds(tool)

    # Bad input: a message and a non-zero exit.
    for what, args, stdin, words in [
        ("an unknown option", ["--colour", "abc"], None, "unknown option '--colour'"),
        ("a width above 300", ["--width", "301", "abc"], None, "1 to 300"),
        ("a width of 0 (the line would show nothing)", ["--width", "0", "abc"], None, "1 to 300"),
        ("a negative width", ["--width", "-1", "abc"], None, "1 to 300"),
        ("a width that is no number", ["--width", "wide", "abc"], None, "1 to 300"),
        ("a kind of line the panel has not", ["--as", "whisper", "abc"], None, "--as takes history"),
        ("--as and --flags together", ["--as", "chat", "--flags", "7", "abc"], None, "not both"),
        ("a character GBK cannot hold, named with its place", ["--utf8", "se\u00f1or"], None,
         "'\u00f1' (U+00F1 at character 3)"),
        ("an emoji after Chinese", ["--utf8", "你好😀"], None, "'😀' (U+1F600 at character 3)"),
        ("flags outside 0..7", ["--flags", "8", "abc"], None, "0 to 7"),
        ("invalid UTF-8 with --utf8", ["--utf8"], b"abc\xff\xfe", "not valid UTF-8"),
        ("a missing value", ["--width"], None, "needs a value"),
    ]:
        result = run(tool, args, stdin)
        err = result.stderr.decode("utf-8", "replace")
        check(result.returncode == 2 and words in err and not result.stdout,
              "%s is refused: %s" % (what, err.strip()))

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
