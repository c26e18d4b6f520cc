"""The open world: the town grown into a free-roaming map several times its size. A ring highway
runs round it, connectors lead out of the town's four sides, a countryside road winds through
the fields, and a second village, a harbour and an industrial quarter lie between the town and
the ring. Eight stops pay for a visit, three fuel stations refill the tank, traffic runs on the
town's ring and the highway, and sixteen start points, one for each level index a level screen
can leave behind, are spread over the map. The town itself comes with the environment
template; this module lays out everything round it."""

import math

import city
import garage
import hud
import looks
import props
import town
import world_edge
from objects import (OPEN_WORLD_INDEX, box_collider, comp, cut_scene, flat_box, follow_camera,
                     level_music, mesh, obj, ref, solid_box, vec)
from ui import button, call, image, panel, rect, text

RING = 400.0          # centre line of the ring highway from the middle of the map
HIGHWAY = 20.0        # the highway's width, kerb to kerb
HIGHWAY_LANE = 4.5    # a highway lane's centre from the road's centre line
ROAD = town.ROAD_WIDTH
LANE = town.LANE_OFFSET
TOWN_EDGE = town.HALF + ROAD / 2   # where the town's streets end
GROUND = 2 * RING + 160            # side of the square of grass the whole map stands on
EDGE = (-GROUND / 2 + 20,) * 2 + (GROUND / 2 - 20,) * 2  # the drivable world on it

MANAGER = "/OpenWorldManager#OpenWorldManager"
H = "/HUD"
NOTICE = f"{H}/Ad Notice"
OPENING_SECONDS = 35
ASPHALT = town.COLORS["asphalt"]

# The country lane through the fields south-west of the town: from the south connector to the
# ring, as (x, z) corners.
COUNTRY = [(0, -300), (-80, -320), (-160, -290), (-240, -320), (-320, -300), (-RING, -300)]
# The second village's road from the west connector to the ring, and its cross street.
VILLAGE_X = -300.0
VILLAGE_CROSS_Z = 300.0
# The harbour's road from the east connector down to the quay, and the basin by it.
HARBOUR_X = 330.0
QUAY_Z = -330.0
# The works road from the north connector into the industrial quarter.
WORKS_Z = 300.0


def yaw(dx, dz):
    return round(math.degrees(math.atan2(dx, dz)), 3)


def unit(dx, dz):
    d = math.hypot(dx, dz)
    return dx / d, dz / d


def lane_at(a, b, f, offset=LANE):
    """The point a fraction f along the right-hand lane of the road from a to b, and the
    heading of that lane."""
    dx, dz = unit(b[0] - a[0], b[1] - a[1])
    rx, rz = dz, -dx
    x = a[0] + (b[0] - a[0]) * f + rx * offset
    z = a[1] + (b[1] - a[1]) * f + rz * offset
    return (round(x, 3), round(z, 3)), yaw(dx, dz)


def road(name, a, b, width=ROAD, y=0.012, color=ASPHALT):
    """A straight road surface from a to b, a little longer than the two points so that joined
    pieces leave no gap."""
    length = math.hypot(b[0] - a[0], b[1] - a[1]) + width
    mx, mz = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
    return flat_box(name, vec(mx, y, mz), (width, 0.02, round(length, 3)), color,
                    rotation=[0, yaw(b[0] - a[0], b[1] - a[1]), 0])


def polyline_roads(name, points, width=ROAD):
    return [road(f"{name} {k + 1}", a, b, width) for k, (a, b) in
            enumerate(zip(points, points[1:]))]


def ring_corners():
    return [(-RING, -RING), (RING, -RING), (RING, RING), (-RING, RING)]


def roads():
    E = TOWN_EDGE
    connectors = [
        road("Connector North", (0, E), (0, RING)),
        road("Connector South", (0, -E), (0, -RING)),
        road("Connector East", (E, 0), (RING, 0)),
        road("Connector West", (-E, 0), (-RING, 0)),
    ]
    c = ring_corners()
    ring = [road(f"Ring {side}", a, b, HIGHWAY) for side, a, b in
            zip(("South", "East", "North", "West"), c, c[1:] + c[:1])]
    # A white centre line along each side of the highway.
    lines = [road(f"Ring Line {side}", a, b, 0.3, y=0.03, color=town.COLORS["marking"])
             for side, a, b in zip(("South", "East", "North", "West"), c, c[1:] + c[:1])]
    return obj("Roads", children=[
        obj("Connectors", children=connectors),
        obj("Ring Highway", children=ring + lines),
        obj("Country Lane", children=polyline_roads("Lane", COUNTRY, 10)),
        obj("Village Roads", children=[
            road("Village Road", (VILLAGE_X, 0), (VILLAGE_X, RING)),
            road("Village Cross", (VILLAGE_X - 70, VILLAGE_CROSS_Z), (VILLAGE_X + 70,
                                                                      VILLAGE_CROSS_Z)),
        ]),
        obj("Harbour Road", children=[road("Harbour Road", (HARBOUR_X, 0),
                                           (HARBOUR_X, QUAY_Z + 10))]),
        obj("Works Road", children=[road("Works Road", (0, WORKS_Z), (RING, WORKS_Z))]),
    ])


def ground():
    return obj("World Ground", components=[comp("MeshCollider", plane=[GROUND, GROUND])],
               children=[flat_box("Grass", vec(0, -0.07, 0), (GROUND, 0.1, GROUND),
                                  town.COLORS["grass"])])


def house(name, x, z, h, color, wide=False):
    """A building of one of the town's footprints, so that the town's models draw it."""
    w, d = (36, 17) if wide else (17, 17)
    return solid_box(name, vec(x, h / 2, z), (w, h, d), color)


def tree(name, x, z, h):
    return obj(name, position=vec(x, 0, z), children=[
        obj("Trunk", position=vec(0, h / 4, 0), scale=[0.4, h / 2, 0.4],
            components=[mesh("cylinder", town.COLORS["trunk"]), box_collider((1, 1, 1))]),
        obj("Crown", position=vec(0, h * 0.7, 0), scale=[h * 0.5, h * 0.5, h * 0.5],
            components=[mesh("sphere", town.COLORS["leaves"])]),
    ])


def village():
    """Houses along the village road and its cross street, a green with trees and a church."""
    facades = town.FACADES
    houses = []
    k = 0
    for z in (120, 170, 220, 350):
        for side in (-1, 1):
            houses.append(house(f"Building Village {k}", VILLAGE_X + side * 22, z,
                                8 if k % 3 else 10, facades[k % len(facades)]))
            k += 1
    for x in (-360, -240):
        for side in (-1, 1):
            houses.append(house(f"Building Village {k}", x, VILLAGE_CROSS_Z + side * 22, 8,
                                facades[k % len(facades)]))
            k += 1
    houses.append(house("Building Church", VILLAGE_X + 40, VILLAGE_CROSS_Z + 40, 14,
                        "#D8D2C4"))
    trees = [tree(f"Green tree {n}", VILLAGE_X - 40 + 9 * (n % 4), VILLAGE_CROSS_Z - 40 +
                  9 * (n // 4), 5 + (n % 3)) for n in range(8)]
    loops = [[(VILLAGE_X - 12, 110), (VILLAGE_X - 12, 290), (VILLAGE_X - 60, 290),
              (VILLAGE_X - 60, 310), (VILLAGE_X - 12, 310)],
             [(VILLAGE_X + 12, 360), (VILLAGE_X + 12, 140)]]
    return obj("Village", children=[
        obj("Houses", children=houses), obj("Green", children=trees),
        props.walkers("Walkers", "/Village/Walkers", loops, speed=1.2),
    ])


def countryside():
    """Fields on both sides of the country lane, fences along it, a farm and a few trees."""
    fields, fences, trees = [], [], []
    crops = ["#C9B458", "#8FAE4E", "#B7A05A", "#7FA24A"]
    for k, (a, b) in enumerate(zip(COUNTRY, COUNTRY[1:])):
        mx, mz = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        for side in (-1, 1):
            fields.append(flat_box(f"Field {k} {side}", vec(mx, 0.005, mz + side * 34),
                                   (70, 0.01, 50), crops[(k + side) % len(crops)]))
        fences.append(flat_box(f"Fence {k}", vec(mx, 0.6, mz - 8), (78, 1.2, 0.15),
                               "#8A6A45", rotation=[0, yaw(b[0] - a[0], b[1] - a[1]) - 90, 0]))
        trees.append(tree(f"Lane tree {k}", mx + 12, mz + 9, 6))
    farm = [house("Building Farm", -200, -250, 8, "#B5646A", wide=True),
            house("Building Barn", -150, -245, 10, "#8C5A3C")]
    return obj("Countryside", children=[obj("Fields", children=fields),
                                        obj("Fences", children=fences),
                                        obj("Farm", children=farm),
                                        obj("Trees", children=trees)])


def harbour():
    """The quay at the end of the harbour road: the basin, its wall, warehouses, cranes and
    stacks of containers, with dock workers walking the quay."""
    water = flat_box("Basin", vec(HARBOUR_X - 40, 0.02, QUAY_Z - 40), (160, 0.02, 60), "#2F6F9E")
    wall = solid_box("Quay Wall", vec(HARBOUR_X - 40, 0.5, QUAY_Z - 9), (160, 1.0, 1.0),
                     "#8F8F88")
    sheds = [house(f"Building Warehouse {k}", HARBOUR_X - 60 - 45 * k, QUAY_Z + 30, 12,
                   "#8FA3B8", wide=True) for k in range(3)]
    cranes = []
    for k in range(2):
        x = HARBOUR_X - 20 - 70 * k
        cranes.append(obj(f"Crane {k}", position=vec(x, 0, QUAY_Z - 4), children=[
            obj("Leg", position=vec(0, 9, 0), scale=[1.2, 18, 1.2],
                components=[mesh("box", "#E8A23A"), box_collider((1, 1, 1))]),
            obj("Jib", position=vec(0, 18, -8), scale=[1.0, 1.0, 24],
                components=[mesh("box", "#E8A23A")]),
        ]))
    colours = ["#C0392B", "#2E86C1", "#27AE60", "#F2C230"]
    containers = [solid_box(f"Container {k}", vec(HARBOUR_X - 150 + 8 * (k % 6), 1.3 + 2.6 *
                                                  (k // 6), QUAY_Z + 8), (6, 2.6, 2.5),
                            colours[k % len(colours)]) for k in range(12)]
    workers = props.walkers("Walkers", "/Harbour/Walkers", [
        [(HARBOUR_X - 130, QUAY_Z - 3), (HARBOUR_X - 10, QUAY_Z - 3)],
        [(HARBOUR_X - 100, QUAY_Z + 18), (HARBOUR_X - 30, QUAY_Z + 18)]], speed=1.1)
    return obj("Harbour", children=[water, wall, obj("Warehouses", children=sheds),
                                    obj("Cranes", children=cranes),
                                    obj("Containers", children=containers), workers])


def industry():
    """Works on both sides of the works road, with chimneys."""
    works, chimneys = [], []
    for k, x in enumerate((80, 150, 300, 360)):
        for side in (-1, 1):
            works.append(house(f"Building Works {k} {side}", x, WORKS_Z + side * 30,
                               14 if side > 0 else 12, "#9A9A8E", wide=True))
    for k, x in enumerate((100, 320)):
        chimneys.append(obj(f"Chimney {k}", position=vec(x, 15, WORKS_Z + 48), scale=[3, 30, 3],
                            components=[mesh("cylinder", "#7E6A5A"), box_collider((1, 1, 1))]))
    return obj("Industry", children=[obj("Works", children=works),
                                     obj("Chimneys", children=chimneys)])


def street_lights():
    """Lamps along the highway and the connectors, seen from afar at night."""
    lamps = []
    n = 0
    for a, b in zip(ring_corners(), ring_corners()[1:] + ring_corners()[:1]):
        for k in range(1, 10):
            (x, z), h = lane_at(a, b, k / 10, -(HIGHWAY / 2 + 1.2))
            lamps.append(obj(f"Lamp {n}", position=vec(x, 0, z), rotation=[0, h + 90, 0],
                             components=[looks.model("street-lamp")]))
            n += 1
    for a, b in (((0, TOWN_EDGE), (0, RING)), ((0, -TOWN_EDGE), (0, -RING)),
                 ((TOWN_EDGE, 0), (RING, 0)), ((-TOWN_EDGE, 0), (-RING, 0))):
        for k in range(1, 5):
            (x, z), h = lane_at(a, b, k / 5, ROAD / 2 + 1.2)
            lamps.append(obj(f"Lamp {n}", position=vec(x, 0, z), rotation=[0, h - 90, 0],
                             components=[looks.model("street-lamp")]))
            n += 1
    return obj("Street Lights", children=lamps)


# The stops: name, the road (from, to), how far along it, the cut-scene's seconds and caption.
STOPS = [
    ("Town Hall", (0, -TOWN_EDGE), (0, 0), 0.52, 8, "Councillors and clerks climb aboard."),
    ("Market Square", (0, 0), (120, 0), 0.75, 9, "Shoppers with full bags get on at the market."),
    ("East Gate", (TOWN_EDGE, 0), (RING, 0), 0.15, 7, "Commuters board at the east gate."),
    ("Village Green", (VILLAGE_X, 0), (VILLAGE_X, RING), 0.62, 10,
     "The whole village seems to be waiting at the green."),
    ("Farm Lane", COUNTRY[2], COUNTRY[3], 0.5, 8, "Farm hands on their way to market."),
    ("Harbour Quay", (HARBOUR_X, 0), (HARBOUR_X, QUAY_Z), 0.7, 9,
     "Dock workers at the end of their shift."),
    ("Works Gate", (0, WORKS_Z), (RING, WORKS_Z), 0.3, 8, "The early shift leaves the works."),
    ("Ring North", (RING, RING), (-RING, RING), 0.6, 7, "Travellers at the highway halt."),
]

# The fuel stations: name, the road (from, to), how far along it.
STATIONS = [
    ("East Fuel", (TOWN_EDGE, 0), (RING, 0), 0.39),
    ("Ring West Fuel", (-RING, RING), (-RING, -RING), 0.7),
    ("Works Fuel", (0, WORKS_Z), (RING, WORKS_Z), 0.57),
]


def lane_offset(a, b):
    """The lane offset of the road a stop or station stands on: the highway's is wider."""
    on_ring = (abs(a[0]) == RING and abs(b[0]) == RING) or (abs(a[1]) == RING and
                                                            abs(b[1]) == RING)
    return HIGHWAY_LANE if on_ring else (2.5 if a in COUNTRY else LANE)


def roadside(p, heading, d):
    """The point d metres to the right of p, for a bus heading that way."""
    h = math.radians(heading)
    return (round(p[0] + math.cos(h) * d, 3), round(p[1] - math.sin(h) * d, 3))


def ahead_of(p, heading, d):
    h = math.radians(heading)
    return (round(p[0] + math.sin(h) * d, 3), round(p[1] + math.cos(h) * d, 3))


def camera_round(p, heading, seconds, lift=6):
    """A shot down the road, which no building stands in: from behind the stopped bus over the
    far lane, up over it, and round to its front."""
    def at(along, left, y):
        x, z = roadside(ahead_of(p, heading, along), heading, -left)
        return vec(x, y, z)
    look = vec(p[0], 1.5, p[1])
    return [{"time": 0, "position": at(-24, 3, lift + 3), "lookAt": look},
            {"time": seconds / 2, "position": at(4, 6, lift + 8), "lookAt": look},
            {"time": seconds, "position": at(24, 2, lift), "lookAt": look}]


def stop(index, name, a, b, f, seconds, caption):
    n = index + 1
    base = f"/Stops/Stop {n}"
    p, heading = lane_at(a, b, f, lane_offset(a, b))
    spot = ahead_of(p, heading, 3)
    kerb = roadside(p, heading, ROAD / 2 - LANE + 2.5)
    people = [props.figure(f"Person {k + 1}", ahead_of(roadside(kerb, heading, 1.2), heading,
                                                       k * 1.1 - 2),
                           ["#D94F4F", "#4F7FD9", "#E0A040", "#6CB86C"][k % 4]) for k in range(4)]
    return obj(f"Stop {n}", children=[
        obj("Trigger", position=vec(p[0], 2, p[1]), rotation=[0, heading, 0], components=[
            box_collider((6, 4, 10), trigger=True),
            comp("OpenStop", cutScene=f"{base}/Cut-scene", positionPlayer=f"{base}/Bus Spot",
                 sceneTime=seconds, adLoad=NOTICE)]),
        obj("Bus Spot", position=vec(spot[0], 0.2, spot[1]), rotation=[0, heading, 0]),
        obj("Marker", position=vec(p[0], 0.04, p[1]), rotation=[0, heading, 0], children=[
            obj("Bay", scale=[3.4, 0.02, 13], components=[mesh("box", "#D9C44A")]),
            obj("Beacon", position=vec(0, 6, 0), scale=[1.2, 12, 1.2],
                components=[mesh("cylinder", "#FFD24A60")]),
        ]),
        city.shelter(kerb, heading),
        obj("Waiting", children=people),
        cut_scene("Cut-scene", f"{name}. {caption} +3500 coins",
                  camera_round(spot, heading, seconds)),
    ]), (name, p)


def station(index, name, a, b, f):
    n = index + 1
    base = f"/Stations/Station {n}"
    panel_path = f"{H}/Refill {n}"
    p, heading = lane_at(a, b, f, lane_offset(a, b))
    spot = ahead_of(p, heading, 2)
    side = roadside(p, heading, 11)
    canopy = [obj("Roof", position=vec(0, 5, 0), scale=[9, 0.4, 16],
                  components=[mesh("box", "#E8ECEF")]),
              obj("Stripe", position=vec(0, 4.6, 0), scale=[9.1, 0.3, 16.1],
                  components=[mesh("box", "#C0392B")])]
    canopy += [obj(f"Pillar {k}", position=vec(sx * 3.8, 2.4, sz * 7), scale=[0.4, 4.8, 0.4],
                   components=[mesh("box", "#B8BEC4"), box_collider((1, 1, 1))])
               for k, (sx, sz) in enumerate(((-1, -1), (-1, 1), (1, -1), (1, 1)))]
    pumps = [obj(f"Pump {k}", position=vec(-3.0, 0.9, (k - 0.5) * 6), scale=[0.8, 1.8, 1.2],
                 components=[mesh("box", "#2E86AB"), box_collider((1, 1, 1))]) for k in range(2)]
    shop = roadside(ahead_of(p, heading, -14), heading, 20)
    sign = roadside(ahead_of(p, heading, -12), heading, 8)
    attendant = props.figure("Attendant", roadside(spot, heading, -2.2), "#E0A040")
    return obj(f"Station {n}", children=[
        obj("Pump Trigger", position=vec(p[0], 2, p[1]), rotation=[0, heading, 0], components=[
            box_collider((6, 4, 10), trigger=True),
            comp("FuelStop", fuelScene=f"{base}/Refuelling", refilPanel=panel_path,
                 positionPlayer=f"{base}/Pump Spot", sceneTime=6,
                 coinRefil=f"{panel_path}/Coins#Button", adRefil=f"{panel_path}/Video#Button")]),
        obj("Pump Spot", position=vec(spot[0], 0.2, spot[1]), rotation=[0, heading, 0]),
        obj("Forecourt", position=vec(side[0], 0.02, side[1]), rotation=[0, heading, 0],
            children=[flat_box("Apron", vec(0, 0, 0), (20, 0.02, 30), "#55595F")]),
        obj("Canopy", position=vec(side[0], 0, side[1]), rotation=[0, heading, 0],
            children=canopy + pumps),
        solid_box("Building Shop", vec(shop[0], 4, shop[1]), (17, 8, 17), "#D8D2C4",
                  rotation=[0, heading, 0]),
        obj("Sign", position=vec(sign[0], 4, sign[1]), scale=[0.5, 8, 0.5],
            components=[mesh("cylinder", "#C0392B")]),
        cut_scene("Refuelling", f"{name}: filling the tank...",
                  camera_round(spot, heading, 6, lift=4), children=[attendant]),
    ]), (name, p)


def refill_panel(index, name):
    n = index + 1
    target = f"/Stations/Station {n}/Pump Trigger#FuelStop"
    return panel(f"Refill {n}", [
        text("Title", rect(660, 200, 600, 70), name, size=48, color=hud.ACCENT_GOLD),
        text("Ask", rect(660, 280, 600, 60), "Fill the tank:", size=36),
        button("Coins", rect(660, 360, 290, 110), "2500 coins", [call(target, "CashRefillFuel")],
               color="#2E86AB"),
        button("Video", rect(970, 360, 290, 110), "Watch a video", [call(target, "RefillOnAd")],
               color="#38C172"),
    ], color="#14202EE6", r=rect(620, 170, 680, 330))


# Start points, one for each level index: (x, z) on a lane and the heading along it. The
# first is where the autopilot's tour begins.
STARTS = [
    ((LANE, -150), 0), ((LANE, 100), 0), ((-120 + LANE, -30), 0), ((60 + LANE, 60), 0),
    ((LANE, 250), 0), ((-LANE, -250), 180), ((-250, LANE), -90),
    ((0, RING - HIGHWAY_LANE), 90), ((100, -RING + HIGHWAY_LANE), -90),
    ((RING + HIGHWAY_LANE, -100), 0), ((-RING - HIGHWAY_LANE, 100), 180),
    ((VILLAGE_X + LANE, 150), 0), ((-120, -303.3), -69.4), ((HARBOUR_X - LANE, -120), 180),
    ((60, WORKS_Z - LANE), 90), ((120 + LANE, -150), 0),
]


def tour():
    """The autopilot's tour from the first start point: north through the town past the town
    hall, right at the square past the market, out of the east gate to the east fuel station."""
    pts = [(LANE, -150), (LANE, -60), (LANE, -20), (LANE, -LANE), (20, -LANE), (60, -LANE),
           (120, -LANE), (180, -LANE), (230, -LANE), (260, -LANE), (280, -LANE), (300, -LANE),
           (330, -LANE)]
    return obj("Route", components=[comp("WaypointPath")], children=[
        obj(f"WP {k}", position=vec(x, 0, z)) for k, (x, z) in enumerate(pts)])


def traffic():
    """The city's traffic round the town's ring, and more of it on the highway both ways."""
    t = city.traffic()
    lanes = next(c for c in t["children"] if c["name"] == "Lanes")
    c = ring_corners() + [ring_corners()[0]]
    for name, corners in (("Highway anticlockwise", c), ("Highway clockwise", c[::-1])):
        pts = []
        for a, b in zip(corners, corners[1:]):
            for k in range(8):
                pts.append(lane_at(a, b, k / 8, HIGHWAY_LANE)[0])
        lanes["children"].append(lane_path(name, pts + pts[:1]))
    manager = next(c for c in t["children"] if c["name"] == "Manager")
    manager["components"][0]["fields"].update(
        lanes=[f"/Traffic/Lanes/{l['name']}" for l in lanes["children"]], carLimit=12)
    return t


def lane_path(name, pts):
    wps = []
    for k, (a, b) in enumerate(zip(pts, pts[1:])):
        for f in (0.0, 0.5):
            wps.append(obj(f"WP {k} {f}", position=vec(a[0] + (b[0] - a[0]) * f, 0,
                                                       a[1] + (b[1] - a[1]) * f)))
    return obj(name, components=[comp("WaypointPath", loop=True)], children=wps)


def opening():
    """The 35 seconds over the map: along the highway's south side, up over the harbour and the
    works, round over the village and down into the town."""
    keys = [(0, (-380, 60, -460), (0, 0, -300)), (8, (300, 70, -460), (HARBOUR_X, 0, QUAY_Z)),
            (16, (470, 80, 200), (200, 0, WORKS_Z)), (24, (-200, 90, 470), (VILLAGE_X, 0, 300)),
            (31, (-60, 60, -220), (0, 0, -120)), (35, (-12, 14, -180), (LANE, 0, -150))]
    return cut_scene("Opening", "The open world. Drive where you like: every stop pays 3500 coins, "
                                "the fuel stations fill your tank.", keys)


def hud_of(bus_paths):
    instruction = [
        text("Text", rect(460, 330, 1000, 220),
             "No clock in the open world. Stops pay 3500 coins a visit; fuel stations fill the "
             "tank for coins or a video. Press M for the map.", size=38),
        button("Start", rect(760, 600, 400, 110), "Start engine",
               [call(f"{H}/Instruction", "SetActive", False), call(MANAGER, "EngineStartButton")],
               color="#38C172"),
    ]
    window = obj("Window", active=False, children=[
        image("Top", rect(0, 135, 1760, 40), "#000000FF"),
        image("Bottom", rect(0, 1020, 1920, 60), "#000000FF"),
    ])
    extras = [window,
              text("Ad Notice", rect(610, 210, 700, 70), "An advertisement follows...", size=36,
                   color=hud.ACCENT_GOLD, active=False)]
    extras += [refill_panel(k, s[0]) for k, s in enumerate(STATIONS)]
    h = hud.hud(bus_paths, manager=MANAGER, engine_op="EngineStartButton",
                scene_index=OPEN_WORLD_INDEX, instruction=instruction, extras=extras,
                finish_name="Stop")
    # No clock and no route guide in the open world: the top bar shows the coins instead.
    h["children"] = [c for c in h["children"] if c["name"] not in ("Timer", "Guide")]
    top = next(c for c in h["children"] if c["name"] == "Top Bar")
    top["children"] = [c for c in top["children"] if c["name"] in ("Back", "Pause", "View")]
    top["children"] += [
        text("Coins Label", rect(680, 20, 200, 70), "Coins", size=40, color=hud.ACCENT_GOLD),
        obj("Coins", components=[
            comp("Text", rect=rect(880, 15, 360, 80), text="", fontSize=56, color="#FFFFFF"),
            comp("CoinLabel", label=f"{H}/Top Bar/Coins#Text")]),
    ]
    return h


def buses():
    out = []
    for spec in garage.GARAGE:
        base = garage.bus_path(spec)
        fuel = garage.city_rules(base, None)[1]
        b = garage.bus(spec, world_edge.back_on_road(*EDGE), rules=[fuel])
        b["children"] += [
            obj("Fuel Empty", components=[comp("AudioSource", clip="fuel-empty",
                                               clipLength=1.5, volume=0.45)]),
            obj("Refuel", components=[comp("AudioSource", clip="refuel", loop=True)]),
        ]
        out.append(b)
    return out


def scene():
    bus_paths = [garage.bus_path(spec) for spec in garage.GARAGE]
    stops = [stop(k, *s) for k, s in enumerate(STOPS)]
    stations = [station(k, *s) for k, s in enumerate(STATIONS)]
    levels, records = [], []
    for k, ((x, z), heading) in enumerate(STARTS):
        children = [obj("Start", position=vec(x, 0.2, z), rotation=[0, heading, 0])]
        if k == 0:
            children.append(tour())
        levels.append(obj(f"Start {k + 1}", active=False, children=children))
        records.append({
            "level": ref("Levels", f"Start {k + 1}"),
            "player": None,
            "startCutScene": ref("Cut-scenes", "Opening"),
            "endCutScene": None,
            "instruction": "Drive anywhere: stops pay, fuel stations fill the tank.",
            "camHight": 7.5,
            "camDistance": 16.0,
            "camPitch": 17.0,
            "playerPosition": ref("Levels", f"Start {k + 1}", "Start"),
        })
    manager = obj("OpenWorldManager", components=[comp("OpenWorldManager",
        bGMusic="/Music",
        vehicleCam="/Main Camera",
        instructionPanel=f"{H}/Instruction",
        mainCam="/Main Camera#Camera",
        window=f"{H}/Window",
        players=bus_paths,
        openWorldLevelInFo=records,
        skipObject="/Opening Props",
        trafficManager="/Traffic/Manager",
        trafficSpawn="/Traffic/Spawner")])
    camera = follow_camera(vec(0, 12, -170), height=7.5, distance=16, pitch=17)
    music = level_music("openworld-music")
    parade = obj("Opening Props", children=[
        props.figure(f"Person {k + 1}", (LANE + 9, -150 + 2.2 * k), c)
        for k, c in enumerate(["#E85D75", "#5DB7E8", "#F2C230"])])
    return {"objects": [
        manager, camera, music, hud_of(bus_paths), hud.route_marker(), traffic(), ground(),
        roads(), street_lights(), village(), countryside(), harbour(), industry(),
        world_edge.edge(*EDGE),
        obj("Stops", children=[s for s, _ in stops]),
        obj("Stations", children=[s for s, _ in stations]),
        obj("Buses", children=buses()),
        obj("Levels", children=levels),
        obj("Cut-scenes", children=[opening()]),
        parade,
        props.town_life("Town Life"),
    ]}
