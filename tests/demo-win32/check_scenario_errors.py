#!/usr/bin/env python3
"""Malformed scenario lines stop the Win32 sample host with a message naming the file and the line.

usage: check_scenario_errors.py WINE_RUN HOST.exe WORK_FOLDER
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "demo"))
from scenario_error_checks import check_scenario_errors  # noqa: E402


def main():
    wine, host, folder = sys.argv[1], sys.argv[2], sys.argv[3]

    def run_host(scenario, screenshot, frames):
        return subprocess.run([wine, host, "--scenario", scenario, "--screenshot", screenshot, "--frames",
                               str(frames)], capture_output=True, timeout=120)

    return check_scenario_errors(run_host, folder, ".bmp", "gbk")


if __name__ == "__main__":
    sys.exit(main())
