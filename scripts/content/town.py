"""The town every city level is driven in: a grid of streets, blocks of buildings, trees and
street furniture, and the lanes that routes follow over its crossings. Shared by the
environment template and the city scene, so routes, stops and buildings always agree on where
the streets are."""

import math
import random

from objects import box_collider, comp, flat_box, mesh, obj, solid_box, vec

BLOCK = 60.0          # distance between street centre lines
ROAD_WIDTH = 16.0     # kerb to kerb
LANE_OFFSET = 3.6     # lane centre from the street centre line, right-hand traffic
LINES = 7             # streets in each direction
HALF = (LINES - 1) * BLOCK / 2
# The drivable world of the town's own levels: a block beyond the outer streets, well inside
# the grass.
EDGE = (-HALF - BLOCK, -HALF - BLOCK, HALF + BLOCK, HALF + BLOCK)

COLORS = {
    "asphalt": "#3B3D42",
    "marking": "#E8E4D8",
    "kerb": "#A7A39A",
    "grass": "#5E8C4A",
    "trunk": "#6B4A2F",
    "leaves": "#3F7A3A",
    "shelter": "#2F6FA8",
    "glass": "#9CC7E0",
}
FACADES = ["#C9B79C", "#B5646A", "#D8D2C4", "#8FA3B8", "#C48C5A", "#9A9A8E", "#E0C27A",
           "#7E8C6A"]


def line(i):
    """World coordinate of street line i (0 .. LINES - 1)."""
    return -HALF + i * BLOCK


def node(i, j):
    return (line(i), line(j))


def yaw_of(dx, dz):
    return math.degrees(math.atan2(dx, dz))


def right_of(dx, dz):
    return (dz, -dx)


def crossings(route):
    """Expands a walk over street crossings (column, row) with straight runs into single
    blocks."""
    out = [route[0]]
    for (a, b) in zip(route, route[1:]):
        (i0, j0), (i1, j1) = a, b
        assert i0 == i1 or j0 == j1, f"route leg {a} -> {b} is not along a street"
        steps = max(abs(i1 - i0), abs(j1 - j0))
        for s in range(1, steps + 1):
            out.append((i0 + (i1 - i0) * s // steps, j0 + (j1 - j0) * s // steps))
    return out


def lane_points(nodes):
    """The lane of a route: its corners pulled to the right-hand lane."""
    pts = []
    for k, n in enumerate(nodes):
        x, z = node(*n)
        offs = []
        if k > 0:
            px, pz = node(*nodes[k - 1])
            offs.append(right_of(*unit(x - px, z - pz)))
        if k + 1 < len(nodes):
            nx, nz = node(*nodes[k + 1])
            offs.append(right_of(*unit(nx - x, nz - z)))
        ox = sum(o[0] for o in offs) * LANE_OFFSET
        oz = sum(o[1] for o in offs) * LANE_OFFSET
        if len(offs) == 2 and offs[0] == offs[1]:
            ox, oz = ox / 2, oz / 2
        pts.append((x + ox, z + oz))
    return pts


def unit(dx, dz):
    d = math.hypot(dx, dz)
    return (dx / d, dz / d)


def along(a, b, f):
    return (a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f)


def yaw(a, b):
    return yaw_of(b[0] - a[0], b[1] - a[1])


def environment():
    """The objects of the "mirva envir" template."""
    rng = random.Random(7)
    span = 2 * HALF + BLOCK
    ground = obj("Ground", position=vec(0, 0, 0), components=[
        comp("MeshCollider", plane=[span + 200, span + 200]),
    ], children=[flat_box("Grass", vec(0, -0.05, 0), (span + 200, 0.1, span + 200),
                          COLORS["grass"])])
    roads = []
    for i in range(LINES):
        c = line(i)
        length = 2 * HALF + ROAD_WIDTH
        roads.append(flat_box(f"Street EW {i}", vec(0, 0.01, c), (length, 0.02, ROAD_WIDTH),
                              COLORS["asphalt"]))
        roads.append(flat_box(f"Street NS {i}", vec(c, 0.015, 0), (ROAD_WIDTH, 0.02, length),
                              COLORS["asphalt"]))
        # Centre line dashes between the crossings.
        for k in range(LINES - 1):
            mid = (line(k) + line(k + 1)) / 2
            for d in (-15, -5, 5, 15):
                roads.append(flat_box(f"Dash EW {i} {k} {d}", vec(mid + d, 0.03, c),
                                      (5, 0.01, 0.3), COLORS["marking"]))
                roads.append(flat_box(f"Dash NS {i} {k} {d}", vec(c, 0.03, mid + d),
                                      (0.3, 0.01, 5), COLORS["marking"]))
    buildings, trees = [], []
    inner = BLOCK - ROAD_WIDTH - 6  # building ground of a block, with pavements
    for bi in range(LINES - 1):
        for bj in range(LINES - 1):
            cx = (line(bi) + line(bi + 1)) / 2
            cz = (line(bj) + line(bj + 1)) / 2
            if (bi, bj) in ((2, 3), (4, 1)):
                # Two parks make the town easier to read from above.
                for t in range(6):
                    tx = cx + rng.uniform(-inner / 2 + 3, inner / 2 - 3)
                    tz = cz + rng.uniform(-inner / 2 + 3, inner / 2 - 3)
                    trees.append(tree(f"Park tree {bi} {bj} {t}", tx, tz, rng))
                continue
            parts = rng.choice([1, 2, 2, 4])
            cols = 2 if parts == 4 else parts
            rows = 2 if parts == 4 else 1
            w = inner / cols
            d = inner / rows
            for a in range(cols):
                for b in range(rows):
                    h = rng.choice([8, 10, 12, 14, 18, 24, 30])
                    px = cx - inner / 2 + w * (a + 0.5)
                    pz = cz - inner / 2 + d * (b + 0.5)
                    buildings.append(solid_box(
                        f"Building {bi} {bj} {a} {b}", vec(px, h / 2, pz),
                        (w - 2, h, d - 2), rng.choice(FACADES)))
    for i in range(LINES):
        for k in range(LINES - 1):
            mid = (line(k) + line(k + 1)) / 2
            for side in (-1, 1):
                if rng.random() < 0.35:
                    off = side * (ROAD_WIDTH / 2 + 2)
                    trees.append(tree(f"Street tree {i} {k} {side}", line(i) + off,
                                      mid + rng.uniform(-20, 20), rng))
    sun = obj("Sun", rotation=[50, -30, 0], components=[
        comp("Light", color="#FFF4E0", intensity=1.1)])
    return [obj("Town", children=[ground, sun,
                                  obj("Streets", children=roads),
                                  obj("Buildings", children=buildings),
                                  obj("Trees", children=trees)])]


def tree(name, x, z, rng):
    h = rng.uniform(4, 7)
    return obj(name, position=vec(x, 0, z), children=[
        obj("Trunk", position=vec(0, h / 4, 0), scale=[0.4, h / 2, 0.4],
            components=[mesh("cylinder", COLORS["trunk"]), box_collider((1, 1, 1))]),
        obj("Crown", position=vec(0, h * 0.7, 0), scale=[h * 0.5, h * 0.5, h * 0.5],
            components=[mesh("sphere", COLORS["leaves"])]),
    ])
