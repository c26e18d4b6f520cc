"""The parking scene: a parking ground east of the town with twelve levels of rising
difficulty, each a bay to park in among cones, barriers and parked vehicles, with a route the
autopilot can follow (forward and reverse legs); the parking manager, its HUD and the garage
buses with the parking rules."""

import math

import garage
import hud
import props
import world_edge
from objects import (PARKING_INDEX, box_collider, comp, cut_scene, flat_box, follow_camera,
                     level_music, mesh, obj, ref, vec)
from scene_sounds import finish_music
from ui import button, call, image, rect, text

# The ground lies beside the town's ring road; level positions are local to its centre, +z
# north, +x east, so a yaw of 0 faces +z and 90 faces +x.
GROUND = (258.0, 0.0)
GROUND_SIZE = (84.0, 184.0)
# The drivable world: the lot and a strip of town ground round its kerbs.
EDGE = (GROUND[0] - GROUND_SIZE[0] / 2 - 8, GROUND[1] - GROUND_SIZE[1] / 2 - 8,
        GROUND[0] + GROUND_SIZE[0] / 2 + 8, GROUND[1] + GROUND_SIZE[1] / 2 + 8)

BAY_WIDTH = 4.0
BAY_LENGTH = 16.0
FINISH_INSET = 1.2  # from the back line of the bay to the finish zone's centre
WAIT_SECONDS = [4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 8, 8]

INSTRUCTION = ("Park the bus in the green bay. Cones, barriers and parked vehicles count as "
               "hits: three hits fail the level. Hold the brake at a standstill to reverse.")


def rotate(x, z, heading):
    """(x, z) in a frame turned by heading degrees (0 faces +z)."""
    h = math.radians(heading)
    return (x * math.cos(h) + z * math.sin(h), -x * math.sin(h) + z * math.cos(h))


def arc(centre, radius, start, end, steps):
    """Points after the first along a circle round centre, from angle start to end (degrees,
    0 along +x, 90 along +z)."""
    out = []
    for k in range(1, steps + 1):
        a = math.radians(start + (end - start) * k / steps)
        out.append((round(centre[0] + radius * math.cos(a), 3),
                    round(centre[1] + radius * math.sin(a), 3)))
    return out


def world(p):
    return (GROUND[0] + p[0], GROUND[1] + p[1])


class Level:
    """The pieces of one parking level, placed in ground coordinates."""

    def __init__(self, index, name, caption):
        self.index = index
        self.name = name
        self.caption = caption
        self.obstacles = []
        self.markings = []
        self.route = []
        self.start = None
        self.finish = None
        self.bay_at = None
        self.bays = 0
        self.props = []

    def begin(self, x, z, heading):
        self.start = (x, z, heading)
        self.route.append(((x, z), False))

    def ahead(self, *points):
        for p in points:
            self.route.append((p, False))

    def back(self, *points):
        """Points reached backwards: the leg from the point before them is reversed."""
        prev = self.route[-1][0]
        self.route[-1] = (prev, True)
        for k, p in enumerate(points):
            self.route.append((p, k + 1 < len(points)))

    def cone(self, x, z):
        n = len(self.obstacles) + 1
        wx, wz = world((x, z))
        self.obstacles.append(obj(f"Cone {n}", tag="Obstacle", position=vec(wx, 0.45, wz),
                                  scale=[0.5, 0.9, 0.5], components=[
                                      mesh("cone", "#FF6A13"), box_collider((1, 1, 1))]))

    def cones(self, a, b, count):
        for k in range(count):
            f = k / (count - 1)
            self.cone(a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f)

    def barrier(self, a, b):
        """A red and white barrier from a to b."""
        n = len(self.obstacles) + 1
        mx, mz = world(((a[0] + b[0]) / 2, (a[1] + b[1]) / 2))
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        heading = math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))
        self.obstacles.append(obj(f"Barrier {n}", tag="Obstacle", position=vec(mx, 0.5, mz),
                                  rotation=[0, round(heading, 3), 0],
                                  scale=[0.4, 1.0, round(length, 3)],
                                  components=[mesh("box", "#E8E8E8"), box_collider((1, 1, 1))],
                                  children=[obj("Stripe", position=vec(0, 0.1, 0),
                                                scale=[1.05, 0.3, 1.0],
                                                components=[mesh("box", "#D42F2F")])]))

    def vehicle(self, x, z, heading, kind="bus"):
        """A parked bus or car."""
        n = len(self.obstacles) + 1
        size, color = ((2.5, 3.2, 12.0), "#8C9BAB") if kind == "bus" else ((1.9, 1.5, 4.4),
                                                                            "#3F6FB5")
        wx, wz = world((x, z))
        self.obstacles.append(obj(f"Parked {kind} {n}", tag="Obstacle",
                                  position=vec(wx, size[1] / 2 + 0.1, wz),
                                  rotation=[0, heading, 0], scale=list(size),
                                  components=[mesh("box", color), box_collider((1, 1, 1))]))

    def bay(self, x, z, inward, length=BAY_LENGTH, width=BAY_WIDTH, target=False):
        """Painted bay lines round (x, z); inward points from its open end to its back. The
        target bay is green and holds the finish zone at its back."""
        self.bays += 1
        n = self.bays
        color = "#38C172" if target else "#F2F2F2"
        for side in (-1, 1):
            sx, sz = rotate(side * width / 2, 0, inward)
            wx, wz = world((x + sx, z + sz))
            self.markings.append(flat_box(f"Line {n} {side}", vec(wx, 0.045, wz),
                                          (0.15, 0.01, length), color,
                                          rotation=[0, inward, 0]))
        bx, bz = rotate(0, length / 2, inward)
        wx, wz = world((x + bx, z + bz))
        self.markings.append(flat_box(f"Line {n} back", vec(wx, 0.045, wz), (width, 0.01, 0.15),
                                      color, rotation=[0, inward, 0]))
        if target:
            wx, wz = world((x, z))
            self.markings.append(flat_box("Bay Surface", vec(wx, 0.035, wz),
                                          (width, 0.01, length), "#2E5E3E",
                                          rotation=[0, inward, 0]))
            fx, fz = rotate(0, length / 2 - FINISH_INSET, inward)
            wx, wz = world((x + fx, z + fz))
            self.finish = obj("Finish Bay", tag="Finish", position=vec(wx, 1.0, wz),
                              rotation=[0, inward, 0], components=[
                                  box_collider((1.2, 3, 1.0), trigger=True),
                                  mesh("box", "#38C172")],
                              children=[obj("Arrow", position=vec(0, 3.5, 0),
                                            rotation=[180, 0, 0], scale=[1.4, 1.6, 1.4],
                                            components=[mesh("cone", "#FFD24A")])])
            self.bay_at = (x, z, inward)

    def root(self):
        n = self.index + 1
        L = ["Levels", f"Level {n}"]
        x, z, heading = self.start
        wx, wz = world((x, z))
        waypoints = []
        for k, (p, reverse) in enumerate(self.route):
            px, pz = world(p)
            comps = [comp("Waypoint", reverse=True)] if reverse else []
            waypoints.append(obj(f"WP {k}", position=vec(px, 0, pz), components=comps))
        root = obj(f"Level {n}", active=False, children=[
            obj("Start", position=vec(wx, 0.2, wz), rotation=[0, heading, 0]),
            obj("Route", components=[comp("WaypointPath")], children=waypoints),
            obj("Markings", children=self.markings),
            obj("Obstacles", children=self.obstacles),
            *self.props,
            self.finish,
        ])
        return root, L


def straight_in(i):
    lv = Level(i, "Into the bay", "Drive straight ahead into the green bay.")
    lv.begin(0, -50, 0)
    lv.bay(0, 20, 0, target=True)
    lv.bay(-6, 20, 0)
    lv.bay(6, 20, 0)
    lv.cones((-2.6, 12.5), (-2.6, 27.5), 4)
    lv.cones((2.6, 12.5), (2.6, 27.5), 4)
    lv.barrier((-8, 29.5), (8, 29.5))
    lv.ahead((0, -20), (0, 21.5))
    return lv


def between_buses(i):
    lv = Level(i, "Between the buses", "Two buses are parked already: take the bay between "
                                       "them.")
    lv.begin(0, -50, 0)
    for x in (-9, -4.5, 0, 4.5, 9):
        lv.bay(x, 20, 0, width=4.5, target=(x == 0))
    lv.vehicle(-4.5, 20.5, 0)
    lv.vehicle(4.5, 20.5, 0)
    lv.barrier((-12, 29.5), (12, 29.5))
    lv.ahead((0, -20), (0, 21.5))
    return lv


def one_bay_over(i):
    lv = Level(i, "One bay over", "The free bay is to the right of the lane: swing over in "
                                  "time.")
    lv.begin(0, -50, 0)
    for x in (0, 8, 16):
        lv.bay(x, 22, 0, target=(x == 8))
    lv.vehicle(0, 22.5, 0)
    lv.vehicle(16, 22.5, 0)
    lv.cones((-3.5, -40), (-3.5, 0), 6)
    lv.barrier((-4, 31.5), (20, 31.5))
    lv.ahead((0, -24), (2, -10), (6, 0), (8, 8), (8, 23.5))
    return lv


def backing_in(i):
    lv = Level(i, "Backing in", "The bay is behind you: reverse into it. Hold the brake at a "
                                "standstill to back up.")
    lv.begin(0, -6, 0)
    lv.bay(0, -30, 180, target=True)
    lv.bay(-5, -30, 180)
    lv.bay(5, -30, 180)
    lv.cones((-2.6, -37.5), (-2.6, -22.5), 4)
    lv.cones((2.6, -37.5), (2.6, -22.5), 4)
    lv.barrier((-8, -39.5), (8, -39.5))
    lv.ahead((0, 2))
    lv.back((0, -31.5))
    return lv


def slalom(i):
    lv = Level(i, "Cone slalom", "Weave between the cones, then into the bay at the end.")
    lv.begin(0, -60, 0)
    for k, z in enumerate((-30, -6, 18)):
        lv.cone(0, z)
        side = -1 if k % 2 == 0 else 1
        lv.cone(side * 9, z)
    lv.bay(0, 50, 0, target=True)
    lv.cones((-2.6, 42.5), (-2.6, 57.5), 4)
    lv.cones((2.6, 42.5), (2.6, 57.5), 4)
    lv.barrier((-6, 59.5), (6, 59.5))
    lv.ahead((0, -44), (-4.8, -30), (0, -18), (4.8, -6), (0, 6), (-4.8, 18), (0, 30),
             (0, 51.5))
    return lv


def l_turn(i):
    lv = Level(i, "Round the corner", "A narrow lane between barriers turns right; the bay "
                                      "is at its end.")
    lv.begin(0, -60, 0)
    # The lane: 10 m wide up to the corner, then east.
    lv.barrier((-5, -70), (-5, 15))
    lv.barrier((-5, 15), (34, 15))
    # The inside of the corner is cut, as a kerb is rounded.
    lv.barrier((5, -70), (5, -6))
    lv.barrier((5, -6), (11, 3))
    lv.barrier((11, 3), (24, 3))
    lv.bay(30, 9, 90, target=True)
    lv.barrier((38.5, 3), (38.5, 15))
    lv.ahead((0, -30), (0, -8), (1.5, 2), (6, 7.5), (14, 9), (31.5, 9))
    return lv


def at_the_kerb(i):
    lv = Level(i, "At the kerb", "Slip into the long bay at the kerb between the parked "
                                 "cars.")
    lv.begin(0, -50, 0)
    lv.barrier((5.6, -20), (5.6, 50))
    lv.vehicle(3.2, -4, 0, kind="car")
    lv.vehicle(3.2, 36, 0, kind="car")
    lv.bay(3.2, 16, 0, length=32, width=3.8, target=True)
    lv.cones((-3.5, -20), (-3.5, 40), 7)
    lv.ahead((0, -20), (0, 4), (1.6, 11), (3.2, 18), (3.2, 25.5))
    return lv


def past_and_back(i):
    lv = Level(i, "Drive past, back in", "Drive past the bay, stop, and reverse into it.")
    lv.begin(0, -50, 0)
    lv.bay(8, 2, 180, target=True)
    lv.bay(13, 2, 180)
    lv.vehicle(13, 1.5, 180)
    lv.cones((5.4, -5.5), (5.4, 9.5), 4)
    lv.barrier((4, -7.5), (16, -7.5))
    lv.ahead((0, -30), (0, 40))
    lv.back((0, 30), (8, 14), (8, 0.5))
    return lv


def slalom_and_back(i):
    lv = Level(i, "Slalom and back", "Round the cones, then back into the bay on the left.")
    lv.begin(0, -70, 0)
    lv.cone(0, -40)
    lv.cone(9, -40)
    lv.cone(0, -16)
    lv.cone(-9, -16)
    lv.bay(-8, 14, 180, target=True)
    lv.bay(-13, 14, 180)
    lv.vehicle(-13, 13.5, 180)
    lv.cones((-5.4, 6.5), (-5.4, 21.5), 4)
    lv.barrier((-16, 4.5), (-4, 4.5))
    lv.ahead((0, -54), (-4.8, -40), (0, -28), (4.8, -16), (0, -4), (0, 52))
    lv.back((0, 42), (-8, 26), (-8, 12.5))
    return lv


def corridor_row(i):
    lv = Level(i, "Depot row", "Through the depot lane and into the free bay between the "
                                "buses.")
    lv.begin(-20, -70, 0)
    # The depot's barrier rises for the bus as it comes up the lane.
    gx, gz = world((-20, -52))
    lv.props.append(props.barrier_gate("Depot Gate", f"/Levels/Level {i + 1}/Depot Gate", (gx, gz),
                                       0, width=8))
    lv.barrier((-25, -80), (-25, -8))
    lv.barrier((-15, -80), (-15, -20))
    lv.barrier((-15, -20), (24, -20))
    for x in (22, 26.5, 31):
        lv.bay(x, 24, 0, width=4.5, target=(x == 26.5))
    lv.vehicle(22, 24.5, 0)
    lv.vehicle(31, 24.5, 0)
    lv.barrier((18, 33.5), (35, 33.5))
    lv.ahead((-20, -40), (-20, -24), (-18, -16), (-12, -10), (-2, -8), (14.5, -8),
             *arc((14.5, 4), 12, -90, 0, 4), (26.5, 25.5))
    return lv


def kerb_with_cones(i):
    lv = Level(i, "Market street", "A street of cones and parked cars: park at the kerb "
                                   "without a touch.")
    lv.begin(0, -60, 0)
    lv.barrier((5.6, -40), (5.6, 50))
    lv.vehicle(3.2, -24, 0, kind="car")
    lv.vehicle(3.2, -4, 0, kind="car")
    lv.vehicle(3.2, 36, 0, kind="car")
    lv.bay(3.2, 16, 0, length=32, width=3.8, target=True)
    lv.cones((-3.2, -40), (-3.2, 44), 13)
    lv.ahead((0, -30), (0, 4), (1.6, 11), (3.2, 18), (3.2, 25.5))
    return lv


def tight_gap(i):
    lv = Level(i, "The tight gap", "Back through the narrow gate into the bay between the "
                                   "buses.")
    lv.begin(0, -4, 0)
    lv.bay(0, -30, 180, width=4.5, target=True)
    lv.bay(-4.5, -30, 180, width=4.5)
    lv.bay(4.5, -30, 180, width=4.5)
    lv.vehicle(-4.5, -30.5, 180)
    lv.vehicle(4.5, -30.5, 180)
    lv.barrier((-12, -17), (-2.4, -17))
    lv.barrier((2.4, -17), (12, -17))
    lv.barrier((-8, -39.5), (8, -39.5))
    lv.ahead((0, 4))
    lv.back((0, -31.5))
    return lv


LEVELS = [straight_in, between_buses, one_bay_over, backing_in, slalom, l_turn, at_the_kerb,
          past_and_back, slalom_and_back, corridor_row, kerb_with_cones, tight_gap]


def cut_scenes(lv):
    """The opening flies from behind the bus over the level to the bay; the ending circles the
    parked bus."""
    n = lv.index + 1
    sx, sz = world(lv.start[:2])
    bx, bz = world(lv.bay_at[:2])
    mx, mz = (sx + bx) / 2, (sz + bz) / 2
    opening = cut_scene(f"Opening {n}", f"{lv.name}. {lv.caption}", [
        (0, (sx - 12, 14, sz - 20), (sx, 1, sz)),
        (10, (mx - 30, 40, mz - 10), (mx, 0, mz)),
        (20, (bx - 14, 18, bz - 14), (bx, 1, bz)),
    ])
    ending = cut_scene(f"Ending {n}", "Parked to the centimetre. Well done!", [
        (0, (bx + 14, 7, bz + 14), (bx, 1, bz)),
        (5, (bx - 14, 9, bz + 14), (bx, 1, bz)),
        (10, (bx - 14, 12, bz - 14), (bx, 1, bz)),
    ])
    return opening, ending


def ground():
    gx, gz = GROUND
    w, d = GROUND_SIZE
    edge = "#C8C8C0"
    return obj("Parking Ground", children=[
        flat_box("Asphalt", vec(gx, 0.02, gz), (w, 0.02, d), "#3A3F45"),
        flat_box("Kerb West", vec(gx - w / 2, 0.08, gz), (0.4, 0.16, d), edge),
        flat_box("Kerb East", vec(gx + w / 2, 0.08, gz), (0.4, 0.16, d), edge),
        flat_box("Kerb North", vec(gx, 0.08, gz + d / 2), (w, 0.16, 0.4), edge),
        flat_box("Kerb South", vec(gx, 0.08, gz - d / 2), (w, 0.16, 0.4), edge),
    ])


def scene():
    levels, records, cuts = [], [], []
    for i, make in enumerate(LEVELS):
        lv = make(i)
        root, L = lv.root()
        opening, ending = cut_scenes(lv)
        levels.append(root)
        cuts += [opening, ending]
        records.append({
            "level": ref(*L),
            "player": None,
            "startCutScene": ref("Cut-scenes", opening["name"]),
            "endCutScene": ref("Cut-scenes", ending["name"]),
            "instruction": lv.caption,
            "camHight": 9.0,
            "camDistance": 16.0,
            "camPitch": 25.0,
            "playerPosition": ref(*L, "Start"),
        })
    manager = "/ParkingManager#ParkingManager"
    buses = []
    for spec in garage.GARAGE:
        rules = [
            comp("PlayerCollision", maxHits=3, collisionSound="crash",
                 warningText="/HUD/Warning", effect="/HUD/Parked",
                 failTitle="/HUD/Sad/Title#Text",
                 levelWaitTimes=WAIT_SECONDS),
            # What PlayerCollision plays its hits on; the bus's own sounds play no crash.
            comp("AudioSource", clip="crash", clipLength=1.2, volume=0.8),
        ]
        buses.append(garage.bus(spec, world_edge.back_on_road(*EDGE), rules=rules,
                                crash=False))
    bus_paths = [garage.bus_path(spec) for spec in garage.GARAGE]
    parking = obj("ParkingManager", components=[comp("ParkingManager",
        bgMusic="/Music",
        vehicleCam="/Main Camera",
        players=bus_paths,
        mainCam="/Main Camera#Camera",
        parkingModeLevelInfo=records,
        skipObject=[])])
    camera = follow_camera(vec(GROUND[0], 12, -60), height=7.5, distance=16, pitch=20)
    music = level_music("parking-music")
    start = [call("/HUD/Instruction", "SetActive", False),
             call(manager, "EngineStartBtn")]
    instruction = [
        text("Text", rect(460, 330, 1000, 220), INSTRUCTION, size=38),
        button("Start", rect(760, 600, 400, 110), "Start engine", start, color="#38C172"),
    ]
    extras = [
        text("Warning", rect(560, 180, 800, 80), "Careful! You hit an obstacle.", size=48,
             color="#FF5A36", active=False),
        # The level's music stops at the victory: the ending and the completion panel have a
        # calmer tune of their own, one source taking it over from the other.
        obj("Parked", active=False, components=[finish_music()], children=[
            text("Title", rect(560, 120, 800, 100), "Parked!", size=80, color="#FFD24A"),
            obj("Stars", children=[image(f"Star {k + 1}", rect(800 + k * 110, 220, 100, 100),
                                         "#FFD24A", sprite="star") for k in range(3)]),
        ]),
    ]
    hints = [text("Reverse Hint", rect(710, 1010, 500, 40), "Hold the brake to reverse",
                  size=26, color="#FFFFFFCC")]
    heads_up = hud.hud(bus_paths, manager=manager, next_op="NextPark",
                       skip_op="SkipLevelParking", scene_index=PARKING_INDEX,
                       instruction=instruction, fuel=False, extras=extras, hints=hints,
                       finish_name="Parking bay")
    next(c for c in heads_up["children"] if c["name"] == "Complete")["components"].append(
        finish_music())
    return {"objects": [
        parking, camera, music,
        heads_up,
        hud.route_marker(),
        ground(),
        world_edge.edge(*EDGE),
        obj("Buses", children=buses),
        obj("Levels", children=levels),
        obj("Cut-scenes", children=cuts),
    ]}
