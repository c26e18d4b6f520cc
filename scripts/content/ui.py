"""Widgets as scene objects, on a 1920 x 1080 canvas."""

from objects import comp, obj

WHITE = "#FFFFFF"
PANEL = "#14202EFF"  # opaque: nothing under a panel shows through its text
ACCENT = "#F2A93B"


def rect(x, y, w, h):
    return [x, y, w, h]


def text(name, r, value, size=36, color=WHITE, active=True):
    return obj(name, active=active, components=[
        comp("Text", rect=r, text=value, fontSize=size, color=color)])


def image(name, r, color, active=True, children=None, sprite=None):
    fields = {"rect": r, "color": color}
    if sprite:
        fields["sprite"] = sprite
    return obj(name, active=active, components=[comp("Image", **fields)], children=children)


def call(target, operation, argument=None):
    b = {"target": target, "operation": operation}
    if argument is not None:
        b["argument"] = argument
    return b


def button(name, r, label, clicks, active=True, color=ACCENT):
    return obj(name, active=active, components=[
        comp("Image", rect=r, color=color),
        comp("Button", rect=r, onClick=clicks),
    ], children=[text("Label", r, label, size=34)])


def unfocused(b):
    """A button the keyboard's focus passes by (it has a key of its own)."""
    for c in b["components"]:
        if c["type"] == "Button":
            c["fields"]["navigable"] = False
    return b


def video_button(name, r, label, clicks, active=True, color=ACCENT):
    """A button that plays a rewarded video: its label says so when no video can be had."""
    b = button(name, r, label, clicks, active, color)
    b["components"].append(comp("VideoButton"))
    return b


def slider(name, r, value, changes):
    return obj(name, components=[
        comp("Slider", rect=r, value=value, minValue=0, maxValue=1, onValueChanged=changes)])


def volume_sliders(flow, y):
    """A pause panel's music and sound sliders from y down, bound to the level flow `flow`."""
    return [
        text("Music Label", rect(560, y, 300, 50), "Music", size=30),
        slider("Music", rect(860, y + 10, 500, 30), 1, [call(flow, "ChangeVolume")]),
        text("Sound Label", rect(560, y + 70, 300, 50), "Sound", size=30),
        slider("Sound", rect(860, y + 80, 500, 30), 1, [call(flow, "ChangeVolumeSound")]),
    ]


def panel(name, children, active=False, color=PANEL, r=None):
    return image(name, r or rect(0, 0, 1920, 1080), color, active=active, children=children)


def loading_panel(name, scene_index, path):
    """A loading panel: activating it loads the scene at that build index."""
    return obj(name, active=False, components=[
        comp("Image", rect=rect(0, 0, 1920, 1080), color="#0B1220FF"),
        comp("SmoothLoader", sceneIndex=scene_index, progressBar=f"{path}/Bar#Slider"),
    ], children=[
        text("Title", rect(660, 440, 600, 80), "Loading...", size=48),
        obj("Bar", components=[comp("Slider", rect=rect(560, 560, 800, 30), value=0,
                                    minValue=0, maxValue=1, interactable=False)]),
    ])
