"""Scene objects and components as the scene files spell them, and the few shapes every
generator module builds from them."""

# Build indices of the scenes, as content/build.json lists them.
MENU_INDEX = 3
CITY_INDEX = 4
PARKING_INDEX = 5
OFFROAD_INDEX = 6
OPEN_WORLD_INDEX = 7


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
