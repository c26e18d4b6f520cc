"""Where people may stand in the town: on pavements, stop platforms and squares, never on a
street's carriageway, where the bus and the traffic drive. The check finds every standing figure
of a scene (a "Person" that no path moves) and names those whose feet are on a carriageway and
not on the paving of a stop's platform built out into it."""

import math

import town


def on_carriageway(x, z):
    """Whether (x, z) lies between the kerbs of one of the town's streets."""
    half = town.ROAD_WIDTH / 2
    ends = town.HALF + half
    for i in range(town.LINES):
        c = town.line(i)
        if abs(x - c) < half and abs(z) < ends:
            return True
        if abs(z - c) < half and abs(x) < ends:
            return True
    return False


MOVERS = {"FollowWay", "pathFollower"}


def standing_figures(objects, paving=None):
    """(path, x, z) of every person figure under objects that stands where it was put; a
    vehicle's riders (anything under a RigidBody) go where it goes and are left out. With a
    list for `paving`, each "Paving" object's (centre x, centre z, half width, half length,
    yaw) is added to it."""
    out = []

    def walk(o, parent_path, origin, yaw, scale):
        path = f"{parent_path}/{o['name']}"
        kinds = {c["type"] for c in o.get("components", [])}
        if "RigidBody" in kinds:
            return
        p = o.get("position", [0, 0, 0])
        s = o.get("scale", [1, 1, 1])
        c, n = math.cos(yaw), math.sin(yaw)
        lx, lz = p[0] * scale[0], p[2] * scale[2]
        here = (origin[0] + lx * c + lz * n, origin[1], origin[2] - lx * n + lz * c)
        if o["name"].startswith("Person ") and not kinds & MOVERS:
            out.append((path, here[0], here[2]))
        turned = yaw + math.radians(o.get("rotation", [0, 0, 0])[1])
        sized = (scale[0] * s[0], scale[1] * s[1], scale[2] * s[2])
        if o["name"] == "Paving" and paving is not None:
            paving.append((here[0], here[2], abs(sized[0]) / 2, abs(sized[2]) / 2, turned))
        for child in o.get("children", []):
            walk(child, path, here, turned, sized)

    for o in objects:
        walk(o, "", (0, 0, 0), 0.0, (1, 1, 1))
    return out


def on_paving(x, z, paving):
    for cx, cz, hw, hl, yaw in paving:
        dx, dz = x - cx, z - cz
        c, n = math.cos(yaw), math.sin(yaw)
        if abs(dx * c - dz * n) <= hw and abs(dx * n + dz * c) <= hl:
            return True
    return False


def problems(objects):
    """One message for each standing figure on a carriageway."""
    paving = []
    figures = standing_figures(objects, paving)
    return [f"{path} stands in the street at ({x:.1f}, {z:.1f})" for path, x, z in figures
            if on_carriageway(x, z) and not on_paving(x, z, paving)]
