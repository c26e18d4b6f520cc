"""What the laid-out scenes look like: the models that stand in for the layout's plain shapes
(buses, people, shelters, buildings, trees, cars), the street furniture along the streets, the
garage's showroom and each city level's time of day and weather.

The layout modules say where things are and what they collide with; this module only changes
how they are drawn, so colliders, triggers, routes and timings stay as the layout has them."""

import hashlib

import models
import town
from objects import comp, obj, vec

BUS_MODELS = ["bus-city", "bus-coach", "bus-electric", "bus-articulated"]
CAR_MODELS = ["car-hatch", "car-saloon", "car-van", "car-estate"]

# Each city level's light and weather, by level index.
ATMOSPHERES = [
    ("morning", "clear"), ("noon", "clear"), ("noon", "overcast"), ("dusk", "clear"),
    ("morning", "overcast"), ("noon", "rain"), ("night", "clear"), ("dusk", "overcast"),
    ("noon", "clear"), ("morning", "rain"), ("dusk", "clear"), ("night", "rain"),
]


def model(name, color=None):
    assert name in models.catalogue(), f"no model named {name} (see models.py)"
    fields = {"model": name}
    if color:
        fields["color"] = color
    return comp("ModelRenderer", **fields)


def pick(name, choices):
    """A choice that depends on a name only, so the output is the same on every run."""
    h = int(hashlib.md5(name.encode()).hexdigest()[:8], 16)
    return choices[h % len(choices)]


def walk(o, visit, parent=None):
    visit(o, parent)
    for c in list(o.get("children", [])):
        walk(c, visit, o)


def meshes(o):
    return [c for c in o.get("components", []) if c["type"] == "MeshRenderer"]


def drop_meshes(o):
    o["components"] = [c for c in o.get("components", []) if c["type"] != "MeshRenderer"]
    if not o["components"]:
        del o["components"]


def drop_children(o, names):
    o["children"] = [c for c in o.get("children", []) if c["name"] not in names]


def unscaled_child(o, name, component, lift=0.0):
    """A child drawn at full size under a scaled unit shape, standing on the shape's bottom."""
    sx, sy, sz = o["scale"]
    o.setdefault("children", []).append(obj(
        name, position=vec(0, -0.5 + lift / sy, 0), scale=[1 / sx, 1 / sy, 1 / sz],
        components=[component]))


def dress_building(o):
    w, h, d = o["scale"]
    colour = meshes(o)[0]["fields"]["color"]
    drop_meshes(o)
    unscaled_child(o, "Model", model(models.building_name(w, h, d), colour))


def dress_tree(o):
    trunk = next(c for c in o["children"] if c["name"] == "Trunk")
    h = trunk["scale"][1] * 2
    drop_meshes(trunk)
    drop_children(o, {"Crown"})
    kind = pick(o["name"], ["tree-round", "tree-round", "tree-conifer"])
    s = round(h / 5.5, 3)
    o["children"].append(obj("Model", rotation=[0, pick(o["name"], [0, 70, 140, 210, 280]), 0],
                             scale=[s, s, s], components=[model(kind)]))


def dress_person(o, index):
    colour = meshes(o)[0]["fields"]["color"]
    drop_meshes(o)
    o["position"] = vec(o["position"][0], 0, o["position"][2])
    del o["scale"]
    o["components"] = [model(f"person-{index % 3 + 1}", colour)]


def dress_walker(o, index):
    """A figure on a path (a walker, a passenger on the way to the door): it keeps its place,
    its path and its components, and its model stands on the ground under it."""
    colour = meshes(o)[0]["fields"]["color"]
    drop_meshes(o)
    del o["scale"]
    o.setdefault("children", []).append(obj(
        "Model", position=vec(0, -o["position"][1], 0),
        components=[model(f"person-{index % 3 + 1}", colour)]))


def dress_shelter(o):
    for c in o["children"]:
        drop_meshes(c)
    o.setdefault("components", []).append(model("shelter"))


def dress_car_box(o, index):
    colour = meshes(o)[0]["fields"]["color"]
    drop_meshes(o)
    unscaled_child(o, "Model", model(CAR_MODELS[index % len(CAR_MODELS)], colour))


def dress(objects):
    """Swaps the layout's plain shapes for models, wherever they are in the tree."""
    people = [0]

    def visit(o, parent):
        name = o["name"]
        ms = meshes(o)
        if name.startswith("Building ") and ms:
            dress_building(o)
        elif name.endswith(" tree") or " tree " in name:
            if any(c["name"] == "Crown" for c in o.get("children", [])):
                dress_tree(o)
        elif name.startswith("Person ") and ms and ms[0]["fields"]["mesh"] == "capsule":
            dress_person(o, people[0])
            people[0] += 1
        elif name.split()[0] in ("Walker", "Passenger") and ms and ms[0]["fields"]["mesh"] == \
                "capsule":
            dress_walker(o, people[0])
            people[0] += 1
        elif name == "Shelter" and any(c["name"] == "Roof" for c in o.get("children", [])):
            dress_shelter(o)
        elif name.startswith("Car ") and ms and parent and parent["name"] == "Rush Hour Jam":
            dress_car_box(o, int(name.split()[1]))

    for o in objects:
        walk(o, visit)
    return objects


def street_furniture():
    """Kerbs and pavements along every street, zebra crossings at the crossings, lamps along
    the blocks and traffic lights at the corners. Seen, never hit."""
    kerbs, pavements, crossings, lamps, signals = [], [], [], [], []
    edge = town.ROAD_WIDTH / 2
    run = town.BLOCK - town.ROAD_WIDTH
    for i in range(town.LINES):
        c = town.line(i)
        for k in range(town.LINES - 1):
            mid = (town.line(k) + town.line(k + 1)) / 2
            for side in (-1, 1):
                off = c + side * (edge + 0.15)
                pave = c + side * (edge + 1.5)
                # Streets running north-south (along z) at x = c, then east-west at z = c.
                kerbs.append(obj(f"Kerb NS {i} {k} {side}", position=vec(off, 0.0, mid),
                                 rotation=[0, 0 if side > 0 else 180, 0], scale=[1, 1, run],
                                 components=[model("kerb")]))
                kerbs.append(obj(f"Kerb EW {i} {k} {side}", position=vec(mid, 0.0, off),
                                 rotation=[0, -90 if side > 0 else 90, 0], scale=[1, 1, run],
                                 components=[model("kerb")]))
                pavements.append(obj(f"Pavement NS {i} {k} {side}", position=vec(pave, 0.01, mid),
                                     scale=[3, 0.02, run + 6],
                                     components=[comp("MeshRenderer", mesh="box",
                                                      color="#9C988F")]))
                pavements.append(obj(f"Pavement EW {i} {k} {side}", position=vec(mid, 0.01, pave),
                                     scale=[run + 6, 0.02, 3],
                                     components=[comp("MeshRenderer", mesh="box",
                                                      color="#9C988F")]))
                lamp_at = mid + side * 10
                r = edge + 1.2
                lamps.append(obj(f"Lamp NS {i} {k} {side}", position=vec(c + side * r, 0, lamp_at),
                                 rotation=[0, 0 if side > 0 else 180, 0],
                                 components=[model("street-lamp")]))
                lamps.append(obj(f"Lamp EW {i} {k} {side}", position=vec(lamp_at, 0, c + side * r),
                                 rotation=[0, -90 if side > 0 else 90, 0],
                                 components=[model("street-lamp")]))
    for i in range(town.LINES):
        for j in range(town.LINES):
            x, z = town.node(i, j)
            for s in (-1, 1):
                d = edge + 2.5
                crossings.append(obj(f"Zebra {i} {j} NS {s}", position=vec(x, 0.03, z + s * d),
                                     components=[model("crossing")]))
                crossings.append(obj(f"Zebra {i} {j} EW {s}", position=vec(x + s * d, 0.03, z),
                                     rotation=[0, 90, 0], components=[model("crossing")]))
                signals.append(obj(f"Signal {i} {j} {s}",
                                   position=vec(x + s * (edge + 1), 0, z - s * (edge + 1)),
                                   rotation=[0, 0 if s > 0 else 180, 0],
                                   components=[model("traffic-light")]))
    return obj("Street Furniture", children=[
        obj("Pavements", children=pavements), obj("Kerbs", children=kerbs),
        obj("Crossings", children=crossings), obj("Lamps", children=lamps),
        obj("Traffic Lights", children=signals)])


def dress_town(objects):
    dress(objects)
    objects[0]["children"].append(street_furniture())
    return objects


def dress_bus(o, index):
    """A garage bus drawn by its model; the model's wheels follow the bus's wheel objects."""
    drop_children(o, {"Body", "Stripe", "Windows", "Windscreen"})
    for c in o["children"]:
        if c["name"].startswith("Wheel "):
            drop_children(c, {"Tyre"})
            if not c["children"]:
                del c["children"]
    o["components"].append(model(BUS_MODELS[index]))


def dress_buses(objects):
    for o in objects:
        if o["name"] == "Buses":
            for k, b in enumerate(o["children"]):
                dress_bus(b, k)


def dress_city(scene):
    objects = scene["objects"]
    dress(objects)
    dress_buses(objects)
    records = []
    for o in objects:
        if o["name"] == "GameManager":
            records = o["components"][0]["fields"]["cityModeLevelInfo"]
        if o["name"] == "Traffic":
            for c in o["children"]:
                if c["name"] == "Spawner":
                    c["components"][0]["fields"]["models"] = CAR_MODELS
    for record, (time_of_day, weather) in zip(records, ATMOSPHERES):
        record["timeOfDay"] = time_of_day
        record["weather"] = weather
    return scene


def dress_parking(scene):
    """The parking ground's buses drawn by their models, as in the city."""
    objects = scene["objects"]
    dress(objects)
    dress_buses(objects)
    return scene


def dress_offroad(scene):
    """The off-road buses drawn by their models; its hikers stay where the hills put them."""
    return dress_parking(scene)


def dress_scripted(scene):
    """The story city drawn as the others: its people and trees by their models, and its bus by
    the city bus's, whose doors open with the bus's own animator in place of the layout's leaf."""
    objects = scene["objects"]
    dress(objects)
    bus = next(o for o in objects if o["name"] == "Bus")
    dress_bus(bus, 0)
    drop_children(bus, {"Door"})
    return scene


def dress_menu(scene):
    """The garage's showroom: each bus on a turning turntable in a plain hall, seen through the
    garage's open panel; the menu's opaque background belongs to the main panel alone."""
    objects = scene["objects"]
    dress(objects)
    # Near enough that the bus fills the space between its name and its price.
    camera = next(o for o in objects if o["name"] == "Showroom Camera")
    camera["position"], camera["rotation"] = vec(0, 4.2, -16.5), [9, 0, 0]
    menu = next(o for o in objects if o["name"] == "Menu")
    background = next(c for c in menu["children"] if c["name"] == "Background")
    menu["children"].remove(background)
    main = next(c for c in menu["children"] if c["name"] == "Main")
    main["children"].insert(0, background)
    garage = next(c for c in menu["children"] if c["name"] == "Garage")
    showroom = next(c for c in garage["children"] if c["name"] == "Showroom")
    for k, bus in enumerate(showroom["children"]):
        drop_children(bus, {"Body", "Stripe", "Windows"})
        bus.setdefault("components", []).append(comp("Turntable", degreesPerSecond=14))
        bus["children"].insert(1, obj("Bus", position=vec(0, 0.2, 0),
                                      components=[model(BUS_MODELS[k])]))
    objects.insert(0, obj("Showroom Hall", children=[
        obj("Floor", position=vec(0, -0.05, 10), scale=[80, 0.1, 60],
            components=[comp("MeshRenderer", mesh="box", color="#3A4350")]),
        obj("Back Wall", position=vec(0, 10, 26), scale=[80, 20, 0.5],
            components=[comp("MeshRenderer", mesh="box", color="#2A3446")]),
        obj("Stripe", position=vec(0, 2.2, 25.7), scale=[80, 0.6, 0.1],
            components=[comp("MeshRenderer", mesh="box", color="#F2A93B")]),
    ]))
    return scene


def dress_openworld(scene):
    """The open world drawn as the city: its buses, people, houses and trees by their models, and
    its traffic by the city's cars."""
    objects = scene["objects"]
    dress(objects)
    dress_buses(objects)
    for o in objects:
        if o["name"] == "Traffic":
            for c in o["children"]:
                if c["name"] == "Spawner":
                    c["components"][0]["fields"]["models"] = CAR_MODELS
    return scene
