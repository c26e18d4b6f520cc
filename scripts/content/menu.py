"""The main menu scene."""

import city
from town import comp, obj


def scene():
    """The main menu for now: a way into the city levels."""
    from ui import button, call, loading_panel, rect, text
    return {"objects": [obj("Menu", components=[comp("Canvas")], children=[
        text("Title", rect(560, 200, 800, 140), "Busline", size=120),
        text("Subtitle", rect(560, 350, 800, 60), "City routes", size=40),
        button("Play City", rect(710, 520, 500, 120), "Drive",
               [call("/Menu/Loading", "SetActive", True)]),
        loading_panel("Loading", city.CITY_INDEX, "/Menu/Loading"),
    ])]}
