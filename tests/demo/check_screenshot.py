#!/usr/bin/env python3
"""Plays the shipped scenario headless and checks the screenshot region by region.

usage: check_screenshot.py DEMO OUTPUT.png

Checks the image size, text in the chat history, in the announcement bands and in the player list
rows, each badge's own colour where that badge is drawn, and the selection highlight on the row the
scenario clicks.
"""
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_reader import read_png  # noqa: E402
from screen_checks import FRAMES, LATER_FRAMES, check, check_kept_run, check_later_run, summary  # noqa: E402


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
    scenario = os.path.join(os.path.dirname(os.path.abspath(demo)), "scenario.txt")
    check_kept_run(run.stdout, read_png(output), layout, scenario)

    later = output.replace(".png", "-later.png")
    run = subprocess.run([demo, "--headless", "--frames", str(LATER_FRAMES), "--screenshot", later],
                         capture_output=True, text=True, timeout=100)
    check_later_run(run.returncode, run.stdout, later, read_png, layout)
    return summary()


if __name__ == "__main__":
    sys.exit(main())
