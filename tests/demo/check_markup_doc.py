#!/usr/bin/env python3
"""Every example of docs/markup.md still holds: each "$ roompanels-markup ..." line in a code block is
run with the built tool, and its output must be the lines that follow it up to the block's end.

usage: check_markup_doc.py TOOL docs/markup.md
"""
import shlex
import subprocess
import sys


def arguments(command):
    # $'...' (used for a line feed) is decoded by hand; the rest is ordinary shell quoting.
    args = []
    for part in shlex.split(command.replace("$'", "'$")):
        if part.startswith("$"):
            part = part[1:].encode().decode("unicode_escape").encode("latin-1").decode("utf-8")
        args.append(part)
    return args


def examples(text):
    lines = text.split("\n")
    i = 0
    while i < len(lines):
        if lines[i].startswith("$ roompanels-markup "):
            command = lines[i][len("$ roompanels-markup "):]
            j = i + 1
            while lines[j] != "```":
                j += 1
            yield command, "\n".join(lines[i + 1:j])
            i = j
        i += 1


def main():
    tool, doc = sys.argv[1], sys.argv[2]
    with open(doc, encoding="utf-8") as f:
        found = list(examples(f.read()))
    if not found:
        raise SystemExit(f"{doc}: no examples")
    failed = 0
    for command, expected in found:
        run = subprocess.run([tool] + arguments(command), capture_output=True, text=True)
        got = run.stdout.rstrip("\n")
        if run.returncode != 0 or got.rstrip() != expected.rstrip() or \
                [l.rstrip() for l in got.split("\n")] != [l.rstrip() for l in expected.split("\n")]:
            failed += 1
            print(f"--- roompanels-markup {command}\nexpected:\n{expected}\ngot (exit {run.returncode}):\n{got}{run.stderr}")
    print(f"{len(found) - failed} of {len(found)} examples in {doc} hold")
    if failed:
        sys.exit(1)


if __name__ == "__main__":
    main()
