#!/usr/bin/env python3
"""Makes the pictures in docs/ that show the town's looks, the garage, the story city's pause
panel and the profile summary, with the game itself and no display: each from a copy of
content/ that starts where the picture is taken (a city level through the level manager's
testing switch, the garage with one bus on show, the profile's name and age filled in by the
picture step's Next button, since keys type no text), so the committed content stays as it is.

    scripts/docs/screenshots.py [--busline build/busline] [--size 960x540]
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DOCS = os.path.join(ROOT, "docs")

# (file, city level from 0, seconds of autopilot driving before the picture)
LEVELS = [("screenshot-level-1-morning.png", 0, 20), ("screenshot-level-4-dusk.png", 3, 20),
          ("screenshot-level-6-rain.png", 5, 20), ("screenshot-level-7-night.png", 6, 20)]
BUSES = 4


def edit(content, scene, change):
    path = os.path.join(content, "scenes", scene)
    with open(path) as f:
        data = json.load(f)
    change(data["objects"])
    with open(path, "w") as f:
        json.dump(data, f, indent=1)


def start_at_level(level):
    def change(objects):
        manager = next(o for o in objects if o["name"] == "GameManager")
        manager["components"][0]["fields"].update(isTesting=True, levelIndex=level)
    return change


def show_bus(index):
    def change(objects):
        menu = next(o for o in objects if o["name"] == "Menu")
        main = next(c for c in menu["components"] if c["type"] == "Main_Menu")
        main["fields"]["busindex"] = index
        garage = next(c for c in menu["children"] if c["name"] == "Garage")
        showroom = next(c for c in garage["children"] if c["name"] == "Showroom")
        for k, bus in enumerate(showroom["children"]):
            bus["active"] = k == index
    return change


def fill_in_profile(objects):
    """The picture step's Next also types the name and age, with the white space, control and
    reordering characters a player might bring along."""
    profile = next(o for o in objects if o["name"] == "Profile")
    step = next(c for c in profile["children"] if c["name"] == "Picture Step")
    button = next(c for c in step["children"] if c["name"] == "Next")
    clicks = next(c for c in button["components"] if c["type"] == "Button")["fields"]
    clicks.setdefault("onClick", []).extend([
        {"target": "/Profile/Details/Name#InputField", "operation": "SetText",
         "argument": "\u3000\u202eAna\u202c Lee\u00a0"},
        {"target": "/Profile/Details/Age#InputField", "operation": "SetText", "argument": "  27"},
    ])


def shoot(busline, size, content, out, args):
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    command = [busline, "--save", ":memory:", "--content", content, "--windowed", size,
               "--screenshot", out] + args
    result = subprocess.run(command, env=env, capture_output=True, text=True)
    if result.returncode != 0 or not os.path.isfile(out):
        sys.exit(f"{' '.join(command)} failed:\n{result.stderr}")
    print(f"wrote {os.path.relpath(out, ROOT)}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--busline", default=os.path.join(ROOT, "build", "busline"))
    parser.add_argument("--size", default="960x540")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="busline-shots-") as scratch:
        def copy(name):
            content = os.path.join(scratch, name)
            shutil.copytree(os.path.join(ROOT, "content"), content)
            return content

        for file, level, seconds in LEVELS:
            content = copy(file)
            edit(content, "city.json", start_at_level(level))
            shoot(args.busline, args.size, content, os.path.join(DOCS, file),
                  ["--scene", "City", "--autodrive", "--after", str(seconds)])
        for index in range(BUSES):
            content = copy(f"garage-{index}")
            edit(content, "menu.json", show_bus(index))
            shoot(args.busline, args.size, content,
                  os.path.join(DOCS, f"screenshot-garage-{index + 1}.png"),
                  ["--scene", "MainMenu", "--keys", "1:Return", "--after", "4"])
        # The story city's first level: the start button after its 55 s opening, then Escape.
        shoot(args.busline, args.size, copy("story-pause"),
              os.path.join(DOCS, "screenshot-story-pause.png"),
              ["--scene", "ScriptedCity", "--keys", "56:Return,58:Escape", "--after", "59"])
        # Male, the second picture, Next (which fills in the details), Save.
        content = copy("profile-summary")
        edit(content, "profile.json", fill_in_profile)
        shoot(args.busline, args.size, content,
              os.path.join(DOCS, "screenshot-profile-summary.png"),
              ["--scene", "Profile", "--keys", "1:Return,2:Tab,2.5:Return,3:Return,4:Return",
               "--after", "5"])


if __name__ == "__main__":
    main()
