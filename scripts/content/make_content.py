#!/usr/bin/env python3
"""Writes the generated content: the town template and the city scene. Run it after changing
the town or the levels; the output is committed."""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))

import city  # noqa: E402
import town  # noqa: E402
from town import comp, obj  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "content")


def write(relative, data):
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


write("resources/mirva envir.json", {"objects": town.environment()})
write("scenes/city.json", city.scene())


def menu():
    """The main menu for now: a way into the city levels."""
    from ui import button, call, loading_panel, rect, text
    return {"objects": [obj("Menu", components=[comp("Canvas")], children=[
        text("Title", rect(560, 200, 800, 140), "Busline", size=120),
        text("Subtitle", rect(560, 350, 800, 60), "City routes", size=40),
        button("Play City", rect(710, 520, 500, 120), "Drive",
               [call("/Menu/Loading", "SetActive", True)]),
        loading_panel("Loading", city.CITY_INDEX, "/Menu/Loading"),
    ])]}


write("scenes/menu.json", menu())
