"""The malformed scenario lines both hosts refuse, and the check that runs them: both hosts read
scenarios with one parser (demo/common/scenario_parser.h), so one table serves the two checks."""
import os

# Two good lines that every case follows.
GOOD = "0.0 self 1001\n0.0 join 1001 1 100 vip 小明\n"

# (what is wrong, scenario body after the good lines, the line it is on, words the message has)
CASES = [
    ("unknown command", b"1.0 dance 1001\n", 3, "unknown command 'dance'"),
    ("time that is not a number", b"# comment\n\nsoon chat 1001 hi\n", 5, "expected a time"),
    ("time going back", b"5.0 chat 1001 a\n4.0 chat 1001 b\n", 4, "before the previous event"),
    ("id that is not a number", b"1.0 chat abc hello\n", 3, "a positive id"),
    ("id that is not positive", b"1.0 chat 0 hello\n", 3, "a positive id"),
    ("missing text", b"1.0 chat 1001\n", 3, "the text is missing"),
    ("unknown flag", b"1.0 join 1002 2 5 vip,rich Someone\n", 3, "unknown flag 'rich'"),
    ("name too long for the record", ("1.0 join 1002 2 5 - " + "长" * 13 + "\n").encode(), 3, "at most 25 fit"),
    ("sender name too long", b"1.0 broadcast 7 ABCDEFGHIJKLMNOPQRSTUV hi\n", 3, "at most 20 fit"),
    ("invalid UTF-8", b"# fine\n1.0 chat 1001 \xff\xfe\n", 4, "not valid UTF-8"),
    ("character GBK cannot hold", "1.0 chat 1001 emoji \U0001F600\n".encode(), 3, "GBK cannot hold"),
    ("bad wheel direction", b"1.0 wheel chat sideways\n", 3, "'up' or 'down'"),
    ("unknown key", b"1.0 key F9\n", 3, "unknown key 'F9'"),
    ("extra words", b"1.0 leave 1001 now\n", 3, "unexpected words at the end"),
    ("extra words after a click", b"1.0 click list 2 extra\n", 3, "unexpected words at the end"),
]


def check_scenario_errors(run_host, folder, picture, encoding):
    """Runs the host on each case and on the good lines alone; 1 when a check fails, else 0.

    run_host(scenario, screenshot, frames) runs the host on a scenario file and returns the finished
    process; picture is the host's screenshot suffix, encoding that of its messages."""
    os.makedirs(folder, exist_ok=True)
    failures = 0
    for i, (what, body, line, words) in enumerate(CASES):
        path = os.path.join(folder, "bad-scenario-%d.txt" % i)
        shot = path + picture
        if os.path.exists(shot):
            os.remove(shot)
        with open(path, "wb") as f:
            f.write(GOOD.encode() + body)
        run = run_host(path, shot, 1)
        err = run.stderr.decode(encoding, "replace")
        place = "%s:%d: " % (os.path.basename(path), line)
        ok = run.returncode == 1 and place in err and words in err and not os.path.exists(shot)
        print(("ok    " if ok else "FAIL  ") + "%s: %s" % (what, err.strip() or "(no message, exit %d)" % run.returncode))
        failures += 0 if ok else 1
    path = os.path.join(folder, "good-scenario.txt")
    with open(path, "wb") as f:
        f.write(GOOD.encode())
    run = run_host(path, path + picture, 2)
    ok = run.returncode == 0 and os.path.exists(path + picture)
    print(("ok    " if ok else "FAIL  ") + "a well-formed scenario plays (exit %d)" % run.returncode)
    failures += 0 if ok else 1
    print("%d checks failed" % failures if failures else "all checks passed")
    return 1 if failures else 0
