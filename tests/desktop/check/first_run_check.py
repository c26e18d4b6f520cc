#!/usr/bin/env python3
"""Runs the first run without a display and checks what a newcomer would see.

    first_run_check.py BUSLINE SCREENSHOT_CHECK FOLDER

Its events come in the order they happen, from the start-up to the completion with its coins
and time; a progress line shows while it drives; it names the folder at the end, and every
picture it lists (and the contact sheet) is in that folder, as wide as the window, with many
colours (screenshot_check ... picture).
"""
import os
import re
import shutil
import subprocess
import sys

busline, screenshot_check, folder = sys.argv[1:4]

# One line each, in this order; other lines may come between them.
EVENTS = [
    ("the start-up", r"start-up: scene Startup"),
    ("the daily reward", r"daily reward: day 1 claimed"),
    ("the main menu", r"main menu: coins \d+"),
    ("the garage", r"garage: bus 0 "),
    ("the level's opening", r"city level 1 loaded"),
    ("the engine start", r"engine started"),
    ("a progress line", r"driving: +\d+ km/h, [\d.]+ of [\d.]+ km of the route, \d+:\d\d left"),
    ("the stop", r"stop reached: passengers boarding"),
    ("the passengers aboard", r"passengers aboard, driving on"),
    ("the last stop", r"last stop reached"),
    ("the completion", r"Level complete in \d\d:\d\d of \d\d:\d\d \(\d\d:\d\d to spare\): "
                       r"1200 coins earned, \d+ in the purse"),
    ("the folder named", r"are in " + re.escape(os.path.abspath(folder)) + "$"),
]

shutil.rmtree(folder, ignore_errors=True)
run = subprocess.run([busline, "--first-run", "--pictures", folder],
                     capture_output=True, text=True, timeout=120)
print(run.stdout)
faults = []
if run.returncode != 0:
    faults.append(f"exit status {run.returncode}: {run.stderr.strip()}")

lines = run.stdout.splitlines()
at = 0
for what, pattern in EVENTS:
    found = next((i for i in range(at, len(lines)) if re.search(pattern, lines[i])), None)
    if found is None:
        faults.append(f"no line for {what} after line {at + 1} (/{pattern}/)")
        continue
    at = found + 1

# The progress line while driving: on a file, plain lines, never a terminal's rewrite.
if "\r" in run.stdout or "\033[" in run.stdout:
    faults.append("terminal control characters in a printout that goes to a file")

pictures = re.findall(r"picture: (\S+\.png)", run.stdout) + ["contact-sheet.png"]
if len(pictures) < 6:
    faults.append(f"only {len(pictures) - 1} pictures of moments: {pictures}")
for name in pictures:
    path = os.path.join(folder, name)
    if not os.path.isfile(path):
        faults.append(f"{name} is not in {folder}")
        continue
    with open(path, "rb") as f:
        head = f.read(24)
    width = int.from_bytes(head[16:20], "big")
    if head[:8] != b"\x89PNG\r\n\x1a\n" or width != 1280:
        faults.append(f"{name} is no PNG 1280 wide")
    check = subprocess.run([screenshot_check, path, "picture"], capture_output=True, text=True)
    print(check.stdout.strip())
    if check.returncode != 0:
        faults.append(f"{name}: {check.stderr.strip()}")

for fault in faults:
    print("FAULT:", fault, file=sys.stderr)
sys.exit(1 if faults else 0)
