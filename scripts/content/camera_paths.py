"""The cut-scene cameras' check: a camera that passes through a building shows the player a
wall. Every cut-scene's camera path (the straight lines between its keys, which the camera
follows) is sampled and each sample tested against the solid boxes of the scene and of the
templates it loads: static objects with a box collider that is no trigger."""

import math

STEP = 1.0      # metres between samples along a path
MARGIN = 0.3    # the camera's near plane reaches this far past its place


def solid_boxes(objects):
    """(name, centre, half extents, yaw in radians) of every static solid box under objects."""
    out = []

    def walk(o, origin, yaw, scale):
        if o.get("active") is False:
            return
        rx, ry, rz = o.get("rotation", [0, 0, 0])
        p = o.get("position", [0, 0, 0])
        s = o.get("scale", [1, 1, 1])
        # Only turns about the vertical axis keep a box upright, which is all the town has.
        if rx or rz:
            return
        c, n = math.cos(yaw), math.sin(yaw)
        lx, ly, lz = p[0] * scale[0], p[1] * scale[1], p[2] * scale[2]
        here = (origin[0] + lx * c + lz * n, origin[1] + ly, origin[2] - lx * n + lz * c)
        turned = yaw + math.radians(ry)
        sized = (scale[0] * s[0], scale[1] * s[1], scale[2] * s[2])
        kinds = {comp["type"] for comp in o.get("components", [])}
        for comp in o.get("components", []):
            f = comp.get("fields", {})
            if comp["type"] != "BoxCollider" or f.get("isTrigger") or "RigidBody" in kinds:
                continue
            size, centre = f.get("size", [1, 1, 1]), f.get("center", [0, 0, 0])
            tc, tn = math.cos(turned), math.sin(turned)
            cx, cy, cz = centre[0] * sized[0], centre[1] * sized[1], centre[2] * sized[2]
            out.append((o["name"],
                        (here[0] + cx * tc + cz * tn, here[1] + cy, here[2] - cx * tn + cz * tc),
                        tuple(abs(size[k] * sized[k]) / 2 for k in range(3)), turned))
        for child in o.get("children", []):
            walk(child, here, turned, sized)

    for o in objects:
        walk(o, (0, 0, 0), 0.0, (1, 1, 1))
    return out


def inside(point, box):
    _, centre, half, yaw = box
    dx, dy, dz = (point[k] - centre[k] for k in range(3))
    c, n = math.cos(yaw), math.sin(yaw)
    local = (dx * c - dz * n, dy, dx * n + dz * c)
    return all(abs(local[k]) < half[k] + MARGIN for k in range(3))


def cut_scenes(objects):
    """(name, camera path) of every cut-scene under objects."""
    found = []

    def walk(o):
        for comp in o.get("components", []):
            if comp["type"] == "CutScene":
                found.append((o["name"], comp.get("fields", {}).get("cameraPath", [])))
        for child in o.get("children", []):
            walk(child)

    for o in objects:
        walk(o)
    return found


def samples(path):
    """(seconds, place) along a camera path, STEP metres apart, every key included."""
    for a, b in zip(path, path[1:]):
        pa, pb = a["position"], b["position"]
        n = max(1, math.ceil(math.dist(pa, pb) / STEP))
        for k in range(n):
            f = k / n
            yield (a["time"] + f * (b["time"] - a["time"]),
                   tuple(pa[i] + f * (pb[i] - pa[i]) for i in range(3)))
    if path:
        yield path[-1]["time"], tuple(path[-1]["position"])


def problems(scene_objects, template_objects=()):
    """One message for each cut-scene whose camera enters a solid box, at its first entry."""
    boxes = solid_boxes(list(scene_objects) + list(template_objects))
    out = []
    for name, path in cut_scenes(scene_objects):
        for t, place in samples(path):
            hit = next((b for b in boxes if inside(place, b)), None)
            if hit:
                out.append(f"cut-scene {name}: the camera is inside {hit[0]} at "
                           f"{t:.1f} s, ({place[0]:.1f}, {place[1]:.1f}, {place[2]:.1f})")
                break
    return out
