#!/usr/bin/env python3
"""Malformed scenario lines stop the demo with a message naming the file and the line.

usage: check_scenario_errors.py DEMO WORK_FOLDER
"""
import os
import subprocess
import sys

GOOD = "0.0 self 1001\n0.0 join 1001 1 100 vip 小明\n"

# (what is wrong, scenario body after the two good lines, the line it is on, words the message has)
CASES = [
    ("unknown command", b"1.0 dance 1001\n", 3, "unknown command 'dance'"),
    ("time that is not a number", b"soon chat 1001 hi\n", 3, "expected a time"),
    ("time going back", b"5.0 chat 1001 a\n4.0 chat 1001 b\n", 4, "before the previous event"),
    ("id that is not a number", b"1.0 chat abc hello\n", 3, "a positive id"),
    ("missing text", b"1.0 chat 1001\n", 3, "the text is missing"),
    ("unknown flag", b"1.0 join 1002 2 5 gold Someone\n", 3, "unknown flag 'gold'"),
    ("name too long for the record", ("1.0 join 1002 2 5 - " + "长" * 13 + "\n").encode(), 3, "at most 25 fit"),
    ("sender name too long", b"1.0 broadcast 7 ABCDEFGHIJKLMNOPQRSTUV hi\n", 3, "at most 20 fit"),
    ("invalid UTF-8", b"# fine\n1.0 chat 1001 \xff\xfe\n", 4, "not valid UTF-8"),
    ("character GBK cannot hold", "1.0 chat 1001 emoji \U0001F600\n".encode(), 3, "GBK cannot hold"),
    ("bad wheel direction", b"1.0 wheel chat sideways\n", 3, "'up' or 'down'"),
    ("unknown key", b"1.0 key F9\n", 3, "unknown key 'F9'"),
    ("extra words", b"1.0 leave 1001 now\n", 3, "unexpected words at the end"),
]


def main():
    demo, folder = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    failures = 0
    for what, body, line, words in CASES:
        path = os.path.join(folder, "bad-scenario.txt")
        with open(path, "wb") as f:
            f.write(GOOD.encode() + body)
        run = subprocess.run([demo, "--headless", "--frames", "1", "--scenario", path,
                              "--screenshot", os.path.join(folder, "unused.png")],
                             capture_output=True, timeout=60)
        err = run.stderr.decode("utf-8", "replace")
        ok = run.returncode != 0 and ("%s:%d:" % (path, line)) in err and words in err
        print(("ok    " if ok else "FAIL  ") + "%s: %s" % (what, err.strip() or "(no message, exit %d)" % run.returncode))
        failures += 0 if ok else 1
    # The good lines alone play.
    path = os.path.join(folder, "good-scenario.txt")
    with open(path, "wb") as f:
        f.write(GOOD.encode())
    run = subprocess.run([demo, "--headless", "--frames", "2", "--scenario", path,
                          "--screenshot", os.path.join(folder, "good.png")], capture_output=True, timeout=60)
    ok = run.returncode == 0
    print(("ok    " if ok else "FAIL  ") + "a well-formed scenario plays")
    failures += 0 if ok else 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
