#!/usr/bin/env python3
"""Feeds the Win32 sample host malformed scenario lines and checks each is refused with its line.

usage: check_scenario_errors.py WINE_RUN HOST.exe WORK_DIR
"""
import os
import subprocess
import sys

# (scenario text, the line that is wrong, words the message must contain)
CASES = [
    ("0.0 self 1001\n1.0 dance 3\n", 2, "unknown command 'dance'"),
    ("# comment\n\nabc self 1\n", 3, "expected a time"),
    ("2.0 self 1\n1.0 self 2\n", 2, "times never go back"),
    ("0.0 join 1 2 3 vip,rich Name\n", 1, "unknown flag 'rich'"),
    ("0.0 join 1 2 3 - " + "名" * 13 + "\n", 1, "the name is too long"),
    ("0.0 chat 0 hello\n", 1, "a positive id"),
    ("0.0 wheel chat sideways\n", 1, "wheel 'up' or 'down'"),
    ("0.0 key F9\n", 1, "unknown key 'F9'"),
    ("0.0 chat 5 ok\n0.5 chat 5 ok \U0001F600\n", 2, "GBK cannot hold"),
    ("0.0 click list 2 extra\n", 1, "unexpected words"),
]


def main():
    wine, host, work = sys.argv[1], sys.argv[2], sys.argv[3]
    failures = 0
    for i, (text, line, words) in enumerate(CASES):
        path = os.path.join(work, "bad-scenario-%d.txt" % i)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        run = subprocess.run([wine, host, "--scenario", path, "--screenshot", path + ".bmp", "--frames", "1"],
                             capture_output=True, timeout=120)
        err = run.stderr.decode("gbk", "replace")
        ok = run.returncode == 1 and (":%d: " % line) in err and words in err and not os.path.exists(path + ".bmp")
        print(("ok    " if ok else "FAIL  ") + "%r refused at line %d with '%s' (exit %d: %s)" %
              (text, line, words, run.returncode, err.strip()))
        failures += not ok
    print("%d checks failed" % failures if failures else "all checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
