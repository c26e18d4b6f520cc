"""Scene objects and components as the scene files spell them, and the few shapes every
generator module builds from them."""

import json
import os

BUILD_LIST = os.path.join(os.path.dirname(__file__), "..", "..", "content", "build.json")


def build_list():
    """The scenes of the build, by name: the hand-written build list is the one place that
    gives each scene its index and its file."""
    with open(BUILD_LIST) as f:
        return {s["name"]: s for s in json.load(f)["scenes"]}


_SCENES = build_list()
MENU_INDEX = _SCENES["MainMenu"]["index"]
CITY_INDEX = _SCENES["City"]["index"]
PARKING_INDEX = _SCENES["Parking"]["index"]
OFFROAD_INDEX = _SCENES["OffRoad"]["index"]
OPEN_WORLD_INDEX = _SCENES["OpenWorld"]["index"]
SCRIPTED_INDEX = _SCENES["ScriptedCity"]["index"]


def vec(x, y, z):
    return [round(x, 3), round(y, 3), round(z, 3)]


def ref(*parts):
    """The scene path of an object from the names on the way down to it."""
    return "/" + "/".join(parts)


def obj(name, position=None, rotation=None, scale=None, components=None, children=None,
        active=True, tag=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = position
    if rotation is not None:
        o["rotation"] = rotation
    if scale is not None:
        o["scale"] = scale
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def camera_path(keys):
    """A cut-scene camera's path from (time, position, look-at) keys."""
    return [{"time": t, "position": vec(*pos), "lookAt": vec(*look)} for (t, pos, look) in keys]


def cut_scene(name, caption, path, children=None):
    """A cut-scene object, off until its moment: its caption and a camera path, given as keys
    for `camera_path` or as a path already made."""
    if path and not isinstance(path[0], dict):
        path = camera_path(path)
    return obj(name, active=False, components=[comp("CutScene", caption=caption, cameraPath=path)],
               children=children)



def follow_camera(position, height, distance, pitch):
    """A level's main camera: off until the opening hands over, the listener, following the bus."""
    return obj("Main Camera", position=position, components=[
        comp("Camera", enabled=False),
        comp("AudioListener"),
        comp("FollowCamera", height=height, distance=distance, pitch=pitch)])


def level_music(clip):
    """A level's own music, looping from the scene's start."""
    return obj("Music", components=[comp("AudioSource", clip=clip, loop=True, playOnAwake=True,
                                          volume=0.22, music=True)])

def comp(kind, enabled=True, **fields):
    c = {"type": kind}
    if not enabled:
        c["enabled"] = False
    if fields:
        c["fields"] = fields
    return c


def mesh(shape, color):
    return comp("MeshRenderer", mesh=shape, color=color)


def box_collider(size, center=(0, 0, 0), trigger=False):
    fields = {"size": list(size), "center": list(center)}
    if trigger:
        fields["isTrigger"] = True
    return comp("BoxCollider", **fields)


def solid_box(name, position, size, color, rotation=None):
    """A static box that is seen and hit: buildings, shelters."""
    return obj(name, position=position, rotation=rotation, scale=list(size),
               components=[mesh("box", color), box_collider((1, 1, 1))])


def flat_box(name, position, size, color, rotation=None):
    """A box that is only seen: road surfaces, markings."""
    return obj(name, position=position, rotation=rotation, scale=list(size),
               components=[mesh("box", color)])
