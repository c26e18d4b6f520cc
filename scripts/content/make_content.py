#!/usr/bin/env python3
"""Writes the generated content: the town template and the city scene. Run it after changing
the town or the levels; the output is committed."""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))

import city  # noqa: E402
import daily_reward  # noqa: E402
import menu  # noqa: E402
import profile_screen  # noqa: E402
import startup  # noqa: E402
import town  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "content")


def write(relative, data):
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


write("resources/mirva envir.json", {"objects": town.environment()})
write("scenes/city.json", city.scene())


write("scenes/menu.json", menu.scene())
write("scenes/startup.json", startup.scene())
write("scenes/profile.json", profile_screen.scene())
write("scenes/daily_reward.json", daily_reward.scene())
