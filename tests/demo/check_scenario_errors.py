#!/usr/bin/env python3
"""Malformed scenario lines stop the Linux demo with a message naming the file and the line.

usage: check_scenario_errors.py DEMO WORK_FOLDER
"""
import subprocess
import sys

from scenario_error_checks import check_scenario_errors


def main():
    demo, folder = sys.argv[1], sys.argv[2]

    def run_host(scenario, screenshot, frames):
        return subprocess.run([demo, "--headless", "--frames", str(frames), "--scenario", scenario,
                               "--screenshot", screenshot], capture_output=True, timeout=60)

    return check_scenario_errors(run_host, folder, ".png", "utf-8")


if __name__ == "__main__":
    sys.exit(main())
