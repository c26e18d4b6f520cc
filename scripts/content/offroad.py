"""The off-road scene: rolling hills round a lake, generated from a fixed seed, with five dirt
tracks carved into them (graded, flattened across, a ford through the lake's arm, bridges over
two gullies); fifteen
levels of rising difficulty along pieces of those tracks, each with a pick-up point, a drop-off
point, their cut-scenes and black screens, and fail zones in the water beside the way; the
off-road manager, its HUD and the garage buses.

The ground is the "Terrain" template: a heightfield whose grid is content/terrain/offroad.f32
(little-endian 32-bit floats, one row of COLUMNS heights after another from the low-z edge,
each from low x to high x) with its surface file beside it (where the tracks and the shores
are, for the drawing), the lake's water surface and the trees."""

import functools
import math
import random
import struct

import garage
import hud
import world_edge
from objects import (OFFROAD_INDEX, box_collider, comp, cut_scene, follow_camera, level_music,
                     mesh, obj, ref, vec)
from ui import button, call, image, rect, text

SEED = 2027
COLUMNS = ROWS = 161
SPACING = 4.0
HALF = (COLUMNS - 1) * SPACING / 2  # the ground spans -HALF..HALF on both axes
GRID_FILE = "terrain/offroad.f32"
SURFACE_FILE = "terrain/offroad-surface.u8"  # a byte a grid point: 0 natural, 1 track, 2 shore
NATURAL, TRACK, SHORE = 0, 1, 2
WATER = -1.2  # the lake's surface
FORD_DEPTH = 0.35  # water over a track where it crosses the lake
TRACK_HALF_WIDTH = 4.0
SHOULDER = 8.0  # beyond the track, the ground blends back into the hills over this width
# The steepest each track climbs, rise over run: the later levels' tracks are the steeper.
MAX_GRADE = {"Meadow": 0.04, "Forest": 0.06, "Lakeside": 0.06, "Ridge": 0.1, "Valley": 0.08}
SAMPLE = 2.0  # metres between the points a track is sampled at

LAKES = [((-130.0, 150.0), 62.0, 7.0), ((-55.0, 112.0), 24.0, 4.0)]

# The tracks, by control points (x, z) the track passes through in order.
TRACKS = {
    # Straight at first, so the first level can be driven without a turn.
    "Meadow": [(-270, -250), (-190, -250), (-110, -250), (-30, -250), (60, -228), (150, -250),
               (262, -226)],
    "Forest": [(-272, -150), (-205, -112), (-225, -35), (-160, 18), (-90, -18), (-35, -88),
               (45, -118), (120, -92)],
    "Lakeside": [(-282, 70), (-215, 62), (-140, 74), (-88, 86), (-52, 108), (-14, 140),
                 (50, 180), (118, 222), (190, 238)],
    "Ridge": [(40, -40), (104, 12), (168, 52), (226, 118), (196, 196), (122, 252),
              (40, 268)],
    "Valley": [(-20, 40), (32, -18), (100, -40), (170, -80), (236, -40), (270, 40),
               (236, 110)],
}

HILLS = [  # (x, z, height, spread)
    (160, 90, 16, 70), (220, 200, 12, 60), (-220, -80, 9, 70), (60, -150, 7, 80),
    (-20, 250, 10, 60), (260, -120, 8, 50), (-250, 230, 11, 55), (100, 60, 6, 45),
]

# The levels in order of difficulty: the track, the piece of it driven (fractions of its
# length), which way, and how the level looks.
LEVELS = [
    dict(name="Morning meadow", track="Meadow", span=(0.0, 0.42), look=("morning", "clear"),
         intro="Drive down the meadow track, pick up the hikers and bring them to the hut."),
    dict(name="Across the fields", track="Meadow", span=(0.38, 0.9), look=("noon", "clear"),
         intro="Farm workers wait by the track: take them on to the barn."),
    dict(name="Into the woods", track="Forest", span=(0.0, 0.45), look=("noon", "overcast"),
         intro="The forest track winds between the hills. Mind the bends."),
    dict(name="Meadow return", track="Meadow", span=(0.55, 1.0), reverse=True,
         look=("dusk", "clear"), intro="Back along the meadows before sunset."),
    dict(name="Deep forest", track="Forest", span=(0.35, 1.0), look=("noon", "overcast"),
         intro="Deeper into the forest: a longer run with steeper slopes."),
    dict(name="By the lake", track="Lakeside", span=(0.0, 0.4), look=("morning", "clear"),
         intro="The track runs beside the lake. Keep out of the water!"),
    dict(name="Hill climb", track="Ridge", span=(0.0, 0.55), look=("noon", "clear"),
         intro="Climb the ridge road to the lookout."),
    dict(name="The ford", track="Lakeside", span=(0.3, 0.8), look=("noon", "clear"),
         intro="Cross the lake's arm by the ford: slowly, and keep to the track."),
    dict(name="Forest circuit", track="Forest", span=(0.0, 0.9), reverse=True,
         look=("dusk", "overcast"), intro="The whole forest track, the other way round."),
    dict(name="Over the ridge", track="Ridge", span=(0.3, 1.0), look=("noon", "overcast"),
         intro="Over the top of the ridge and down the far side."),
    dict(name="Valley run", track="Valley", span=(0.0, 0.6), look=("morning", "clear"),
         intro="Down into the valley: long slopes, tight turns."),
    dict(name="Lake tour", track="Lakeside", span=(0.05, 0.95), reverse=True,
         look=("dusk", "clear"), intro="The full lake tour: the ford, the shore, and home."),
    dict(name="Ridge descent", track="Ridge", span=(0.0, 1.0), reverse=True,
         look=("dusk", "overcast"), intro="From the ridge top all the way down. Brake early."),
    dict(name="Valley and back", track="Valley", span=(0.2, 1.0), look=("noon", "rain"),
         intro="Rain on the valley road: the whole way to the far farm."),
    dict(name="The long haul", track="Valley", span=(0.0, 1.0), reverse=True,
         look=("night", "clear"), intro="The night run along the whole valley road."),
]

# Bridges over gullies that cut across a track: (track, the point of it nearest to this place).
BRIDGES = [("Forest", (5, -103)), ("Valley", (135, -60))]
GULLY_WIDTH = 10.0  # along the track
GULLY_LENGTH = 56.0  # across it
GULLY_DEPTH = 5.0
DECK_LENGTH = 22.0  # longer than the gully with its slopes down to the next grid points

PICKUP_AT = 0.4  # of the level's length
DROPOFF_AT = 0.94
SCENE_TIME = 10.0  # seconds the pick-up and drop-off cut-scenes play

INSTRUCTION = ("Follow the track to the pick-up point, then bring the passengers to the "
               "drop-off. Water and the edge of the map end the run at once.")


# --- the ground ---------------------------------------------------------------------------

def catmull_rom(points, step):
    """Points every `step` metres (roughly) along a smooth curve through the control points."""
    pts = [points[0]] + list(points) + [points[-1]]
    out = []
    for k in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[k - 1], pts[k], pts[k + 1], pts[k + 2]
        n = max(1, int(math.dist(p1, p2) / step))
        for i in range(n):
            t = i / n
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * (2 * p1[c] + (-p0[c] + p2[c]) * t +
                                    (2 * p0[c] - 5 * p1[c] + 4 * p2[c] - p3[c]) * t2 +
                                    (-p0[c] + 3 * p1[c] - 3 * p2[c] + p3[c]) * t3)
                             for c in (0, 1)))
    out.append(tuple(map(float, points[-1])))
    return out


def natural_height(x, z, waves):
    h = 0.0
    for (a, fx, fz, phase) in waves:
        h += a * math.sin(x * fx + z * fz + phase)
    for (hx, hz, height, spread) in HILLS:
        h += height * math.exp(-((x - hx) ** 2 + (z - hz) ** 2) / (2 * spread * spread))
    for (c, r, depth) in LAKES:
        d = math.dist((x, z), c)
        if d < r * 1.6:
            f = max(0.0, 1 - (d / (r * 1.6)) ** 2)
            h -= (depth + 2.5) * f * f * 1.9
    return h


class Ground:
    """The generated heights, the carved tracks and what the levels ask of them."""

    def __init__(self):
        rng = random.Random(SEED)
        self.waves = [(rng.uniform(0.6, 1.6), rng.uniform(-0.02, 0.02),
                       rng.uniform(-0.02, 0.02), rng.uniform(0, 6.283)) for _ in range(5)]
        bumps = [[rng.uniform(-0.12, 0.12) for _ in range(COLUMNS)] for _ in range(ROWS)]
        self.h = [[natural_height(self.x(c), self.z(r), self.waves) + bumps[r][c]
                   for c in range(COLUMNS)] for r in range(ROWS)]
        self.tracks = {}
        for name, points in TRACKS.items():
            self.tracks[name] = self.grade(catmull_rom(points, SAMPLE), MAX_GRADE[name])
        self.carve()
        self.bridges = [self.cut_gully(track, near) for track, near in BRIDGES]

    @staticmethod
    def x(c):
        return -HALF + c * SPACING

    @staticmethod
    def z(r):
        return -HALF + r * SPACING

    def sample(self, x, z):
        """The height of the ground at (x, z), between the grid's points."""
        fc = min(max((x + HALF) / SPACING, 0), COLUMNS - 1.001)
        fr = min(max((z + HALF) / SPACING, 0), ROWS - 1.001)
        c, r = int(fc), int(fr)
        u, v = fc - c, fr - r
        h = self.h
        return (h[r][c] * (1 - u) * (1 - v) + h[r][c + 1] * u * (1 - v) +
                h[r + 1][c] * (1 - u) * v + h[r + 1][c + 1] * u * v)

    def crossing_height(self, x, z):
        """The height of a track built already that passes within a track's width, or None."""
        for track in self.tracks.values():
            for p in track:
                if abs(p[0] - x) < TRACK_HALF_WIDTH and abs(p[1] - z) < TRACK_HALF_WIDTH and \
                        math.dist(p[:2], (x, z)) < TRACK_HALF_WIDTH:
                    return p[2]
        return None

    def grade(self, pts, steepest):
        """The track's points with the height it is built at: the ground's, smoothed, never
        steeper than `steepest` and at least a ford's depth under the lake's surface. Where it
        crosses a track built before it, it keeps that track's height, so the crossing is
        level."""
        raw = [self.sample(x, z) for x, z in pts]
        k = 6
        smooth = [sum(raw[max(0, i - k):i + k + 1]) / len(raw[max(0, i - k):i + k + 1])
                  for i in range(len(raw))]
        smooth = [max(s, WATER - FORD_DEPTH) for s in smooth]
        pinned = [self.crossing_height(x, z) for x, z in pts]
        smooth = [s if p is None else p for s, p in zip(smooth, pinned)]
        steps = [math.dist(pts[i], pts[i + 1]) for i in range(len(pts) - 1)]
        for _ in range(20):
            for i in range(1, len(smooth)):
                limit = steepest * steps[i - 1]
                if pinned[i] is None:
                    smooth[i] = min(max(smooth[i], smooth[i - 1] - limit),
                                    smooth[i - 1] + limit)
            for i in range(len(smooth) - 2, -1, -1):
                limit = steepest * steps[i]
                if pinned[i] is None:
                    smooth[i] = min(max(smooth[i], smooth[i + 1] - limit),
                                    smooth[i + 1] + limit)
        return [(x, z, round(y, 3)) for (x, z), y in zip(pts, smooth)]

    def carve(self):
        reach = TRACK_HALF_WIDTH + SHOULDER
        nearest = {}
        for track in self.tracks.values():
            for (x, z, y) in track:
                c0, c1 = int((x - reach + HALF) / SPACING), int((x + reach + HALF) / SPACING) + 1
                r0, r1 = int((z - reach + HALF) / SPACING), int((z + reach + HALF) / SPACING) + 1
                for r in range(max(0, r0), min(ROWS, r1 + 1)):
                    for c in range(max(0, c0), min(COLUMNS, c1 + 1)):
                        d = math.hypot(self.x(c) - x, self.z(r) - z)
                        if d < reach and d < nearest.get((r, c), (reach, 0))[0]:
                            nearest[(r, c)] = (d, y)
        self.surface = [[NATURAL] * COLUMNS for _ in range(ROWS)]
        for (r, c), (d, y) in sorted(nearest.items()):
            if d <= TRACK_HALF_WIDTH + 0.5:
                self.surface[r][c] = TRACK
            if d <= TRACK_HALF_WIDTH:
                self.h[r][c] = y
            else:
                f = (d - TRACK_HALF_WIDTH) / SHOULDER
                f = f * f * (3 - 2 * f)
                self.h[r][c] = y * (1 - f) + self.h[r][c] * f

    def cut_gully(self, track, near):
        """Cuts a gully across the track at the point nearest `near`; returns where its bridge
        goes: the centre (x, z, height of the track) and the track's heading there."""
        pts = self.tracks[track]
        i = min(range(len(pts)), key=lambda k: math.dist(pts[k][:2], near))
        # Where the track is level, so the flat deck meets it at both ends.
        reach = int(DECK_LENGTH / 2 / SAMPLE) + 1
        i = min(range(max(i - 25, reach), min(i + 25, len(pts) - reach)),
                key=lambda k: abs(pts[k + reach][2] - pts[k - reach][2]))
        x, z, y = pts[i]
        a, b = pts[max(i - 3, 0)], pts[min(i + 3, len(pts) - 1)]
        fx, fz = b[0] - a[0], b[1] - a[1]
        n = math.hypot(fx, fz)
        fx, fz = fx / n, fz / n
        for r in range(ROWS):
            for cc in range(COLUMNS):
                dx, dz = self.x(cc) - x, self.z(r) - z
                along, across = dx * fx + dz * fz, dx * fz - dz * fx
                if abs(along) < GULLY_WIDTH / 2 and abs(across) < GULLY_LENGTH / 2:
                    self.h[r][cc] = min(self.h[r][cc], y - GULLY_DEPTH)
                    self.surface[r][cc] = NATURAL
        return (x, z, y), heading(a, b)

    def surface_bytes(self):
        out = bytearray()
        for r in range(ROWS):
            for c in range(COLUMNS):
                s = self.surface[r][c]
                if s == NATURAL and WATER - 0.8 < self.h[r][c] < WATER + 0.7:
                    s = SHORE
                out.append(s)
        return bytes(out)

    def grid_bytes(self):
        return b"".join(struct.pack("<f", self.h[r][c]) for r in range(ROWS)
                        for c in range(COLUMNS))

    def near_track(self, x, z, distance):
        return any(math.dist((x, z), p[:2]) < distance
                   for track in self.tracks.values() for p in track[::3])

    def piece(self, spec):
        """The points of a level's piece of its track, in driving order."""
        track = self.tracks[spec["track"]]
        a, b = spec["span"]
        pts = track[int(a * (len(track) - 1)):int(b * (len(track) - 1)) + 1]
        return pts[::-1] if spec.get("reverse") else pts


def heading(a, b):
    return math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))


def length(pts):
    return sum(math.dist(p[:2], q[:2]) for p, q in zip(pts, pts[1:]))


def at_fraction(pts, f):
    """The index of the point f of the way along."""
    goal, run = f * length(pts), 0.0
    for i in range(1, len(pts)):
        run += math.dist(pts[i - 1][:2], pts[i][:2])
        if run >= goal:
            return i
    return len(pts) - 1


def bridge(name, centre, h):
    """A plank deck over a gully, level with the track at both ends, with a rail each side."""
    x, z, y = centre
    half = TRACK_HALF_WIDTH + 0.2
    rails = [obj(f"Rail {side}", position=vec(s * half, 0.6, 0), scale=[0.3, 0.9, DECK_LENGTH],
                 components=[mesh("box", "#6B4A2B"), box_collider((1, 1, 1))])
             for side, s in (("Left", -1), ("Right", 1))]
    return obj(name, position=vec(x, y, z), rotation=[0, round(h, 3), 0], children=[
        obj("Deck", position=vec(0, -0.25, 0), scale=[2 * half, 0.6, DECK_LENGTH],
            components=[mesh("box", "#8A6A45"), box_collider((1, 1, 1))]),
        *rails,
    ])


def terrain_template(ground):
    """The "Terrain" environment: the heightfield and the lake's water."""
    # One sheet of water over the whole ground at the lake's level: the hills hide it wherever
    # they rise above it, so the shore is wherever the ground meets it.
    water = obj("Water", position=vec(0, WATER, 0), scale=[2 * HALF, 1, 2 * HALF],
                components=[mesh("plane", "#2F6FA8A0")])
    trees = []
    rng = random.Random(SEED + 1)
    while len(trees) < 90:
        x, z = rng.uniform(-HALF + 20, HALF - 20), rng.uniform(-HALF + 20, HALF - 20)
        if ground.sample(x, z) < WATER + 0.8 or ground.near_track(x, z, 14):
            continue
        y = ground.sample(x, z)
        s = rng.uniform(0.8, 1.4)
        trees.append(obj(f"Hill tree {len(trees) + 1}", position=vec(x, y, z), children=[
            obj("Trunk", position=vec(0, 1.5 * s, 0), scale=[0.5, 3 * s, 0.5],
                components=[mesh("cylinder", "#6B4A2B")]),
            obj("Crown", position=vec(0, 4.2 * s, 0), scale=[3.2 * s, 3.6 * s, 3.2 * s],
                components=[mesh("sphere", "#3E7A3A")]),
        ]))
    return [
        obj("Ground", components=[comp("HeightfieldCollider", file=GRID_FILE, columns=COLUMNS,
                                       rows=ROWS, spacing=SPACING, heightScale=1.0,
                                       surfaceFile=SURFACE_FILE)]),
        water,
        obj("Bridges", children=[bridge(f"Bridge {k + 1}", *at)
                                 for k, at in enumerate(ground.bridges)]),
        obj("Trees", children=trees),
    ]


# --- the levels ---------------------------------------------------------------------------

def figures(centre, side, count, colors):
    out = []
    for k in range(count):
        fx = centre[0] + side[0] * (6 + (k % 2)) + side[1] * (k - count / 2) * 0.9
        fz = centre[1] + side[1] * (6 + (k % 2)) - side[0] * (k - count / 2) * 0.9
        out.append((fx, fz, colors[k % len(colors)]))
    return out


def people(ground, centre, side, count):
    colors = ["#D94F4F", "#4F7FD9", "#E0A040", "#6CB86C", "#A070C0"]
    return [obj(f"Hiker {k + 1}", position=vec(x, ground.sample(x, z) + 0.9, z),
                scale=[0.5, 0.9, 0.5], components=[mesh("capsule", c)])
            for k, (x, z, c) in enumerate(figures(centre, side, count, colors))]


def side_of(a, b):
    """The unit vector to the right of the way from a to b."""
    dx, dz = b[0] - a[0], b[1] - a[1]
    n = math.hypot(dx, dz) or 1.0
    return (dz / n, -dx / n)


def fail_zones(ground, pts):
    """Trigger boxes in deep water beside the way, far enough from it that a bus on the track
    never touches one."""
    zones, seen = [], set()
    for i in range(0, len(pts) - 1, 5):
        a, b = pts[i], pts[min(i + 1, len(pts) - 1)]
        rx, rz = side_of(a, b)
        for off in (-22, -13, 13, 22):
            x, z = a[0] + rx * off, a[1] + rz * off
            key = (round(x / 10), round(z / 10))
            if key in seen or ground.sample(x, z) > WATER - 0.9:
                continue
            if min(math.dist((x, z), p[:2]) for p in pts) < 12.5:
                continue
            seen.add(key)
            zones.append(obj(f"Water Zone {len(zones) + 1}", position=vec(x, WATER - 1.0, z),
                             components=[box_collider((8, 3, 8), trigger=True),
                                         comp("Fail", failPanel="/HUD/Fail",
                                              timeManager="/HUD/Timer")]))
    return obj("Fail Zones", children=zones)


CAMERA_CLEARANCE = 4.0  # a cut-scene camera keeps at least this high above the ground


def camera_at(ground, x, y, z):
    """A camera place at (x, y, z), lifted clear of the hills where they rise above it; the
    camera moves in straight lines between its keys, and the keys are close enough together
    for the hills between them to stay below it."""
    return (x, max(y, ground.sample(x, z) + CAMERA_CLEARANCE), z)


def orbit(ground, name, caption, spot, side):
    """A cut-scene whose camera swings round the spot the bus is held at."""
    sx, sz, sy = spot
    rx, rz = side
    keys = []
    for k in range(5):
        f = k / 4
        ox, oz = 16 - 4 * f, -10 + 24 * f  # from behind on the right to ahead of the bus
        keys.append((SCENE_TIME * f,
                     camera_at(ground, sx + rx * ox - rz * oz, sy + 6 + 3 * f,
                               sz + rz * ox + rx * oz), (sx, sy + 1, sz)))
    return cut_scene(name, caption, keys)


def point(name, ground, pts, i, rule, fields, flag_color, caption, tag=None, arriving=False):
    """A pick-up or drop-off point at the i-th point of the way: its trigger across the track,
    the spot the bus is set at a few metres on, its marker, its people and its cut-scene (inside
    the level, so the guide knows it for one of the level's own). The people wait by the
    pick-up; at a drop-off (`arriving`) they are the passengers, seen only in its cut-scene."""
    a, b = pts[i], pts[min(i + 1, len(pts) - 1)]
    h = heading(a, b)
    spot = pts[min(i + 2, len(pts) - 1)]
    rx, rz = side_of(a, b)
    fields = dict(fields, blackScreen=f"/HUD/{name} Black", sceneTime=SCENE_TIME)
    group = obj("Arrived" if arriving else "Waiting",
                children=people(ground, (a[0], a[1]), (rx, rz), 4))
    scene = orbit(ground, "Cut-scene", caption, spot, (rx, rz))
    if arriving:
        scene["children"] = [group]
    return obj(name, children=[
        obj("Trigger", tag=tag, position=vec(a[0], a[2] + 2, a[1]), rotation=[0, h, 0],
            components=[box_collider((9, 4, 4), trigger=True), comp(rule, **fields)]),
        obj("Spot", position=vec(spot[0], spot[2] + 0.3, spot[1]), rotation=[0, h, 0]),
        obj("Marker", position=vec(a[0] + rx * 5.5, a[2], a[1] + rz * 5.5),
            rotation=[0, h, 0], children=[
                obj("Pole", position=vec(0, 2, 0), scale=[0.2, 4, 0.2],
                    components=[mesh("cylinder", "#F2F2F2")]),
                obj("Flag", position=vec(0, 3.4, 0.8), scale=[0.05, 1.0, 1.6],
                    components=[mesh("box", flag_color)])]),
        *([] if arriving else [group]),
        scene,
    ])


TRACK_POINT_EVERY = 40.0  # metres between the track's put-back points


def track_points(pts):
    """Thin triggers across the track every TRACK_POINT_EVERY metres, each standing on the
    track and facing along it: a bus that rolls or falls off is put back at the last it passed."""
    points, run, due = [], 0.0, TRACK_POINT_EVERY
    for i in range(1, len(pts) - 1):
        run += math.dist(pts[i - 1][:2], pts[i][:2])
        if run < due or length(pts) - run < TRACK_POINT_EVERY / 2:
            continue
        due += TRACK_POINT_EVERY
        p, q = pts[i], pts[i + 1]
        points.append(obj(f"Track Point {len(points) + 1}", tag="Track Point",
                          position=vec(p[0], p[2] + 0.3, p[1]),
                          rotation=[0, round(heading(p, q), 3), 0],
                          components=[box_collider((16, 8, 3), center=(0, 3, 0),
                                                   trigger=True)]))
    return obj("Track Points", children=points)


def level(ground, index, spec):
    n = index + 1
    L = ["Levels", f"Level {n}"]
    pts = ground.piece(spec)
    start = pts[0]
    h0 = heading(pts[0], pts[3])
    waypoints = [obj(f"WP {k}", position=vec(p[0], p[2], p[1]))
                 for k, p in enumerate(pts[::4] + [pts[-1]])]
    pick = point("Pick-up", ground, pts, at_fraction(pts, PICKUP_AT), "FirstPickOffRoad",
                 {"pickupScene": ref(*L, "Pick-up", "Cut-scene"),
                  "pickupPosition": ref(*L, "Pick-up", "Spot")},
                 "#FFB020", "The passengers climb aboard.")
    drop = point("Drop-off", ground, pts, at_fraction(pts, DROPOFF_AT), "StopOffRoad",
                 {"lastScene": ref(*L, "Drop-off", "Cut-scene"),
                  "dropPosition": ref(*L, "Drop-off", "Spot")},
                 "#38C172", "Everyone delivered safe and sound. Well driven!", tag="Finish",
                 arriving=True)
    root = obj(f"Level {n}", active=False, children=[
        obj("Start", position=vec(start[0], start[2] + 0.3, start[1]), rotation=[0, h0, 0]),
        obj("Route", components=[comp("WaypointPath")], children=waypoints),
        pick, drop, fail_zones(ground, pts), track_points(pts),
    ])

    keys, t = [], 0.0
    stride = max(1, len(pts) // 8)
    for k in range(0, len(pts), stride):
        p = pts[k]
        look = pts[min(k + stride, len(pts) - 1)]
        keys.append((t, camera_at(ground, p[0] - 20, p[2] + 28, p[1] - 20),
                     (look[0], look[2], look[1])))
        t += 4.0
    opening = cut_scene(f"Opening {n}", f"{spec['name']}. {spec['intro']}", keys)
    record = {
        "level": ref(*L),
        "player": None,
        "startCutScene": ref("Cut-scenes", opening["name"]),
        "endCutScene": ref(*L, "Drop-off", "Cut-scene"),
        "instruction": spec["intro"],
        "camHight": 7.0,
        "camDistance": 15.0,
        "camPitch": 16.0,
        "playerPosition": ref(*L, "Start"),
        "timeOfDay": spec["look"][0],
        "weather": spec["look"][1],
    }
    return root, record, opening


def world_edges():
    """Fail zones just inside the ground's edges and in the gullies under the bridges: a bus
    that leaves the map or falls off a bridge fails."""
    edge = HALF - 6
    zones = []
    for k, (x, z, sx, sz) in enumerate([(0, edge, 2 * HALF, 4), (0, -edge, 2 * HALF, 4),
                                        (edge, 0, 4, 2 * HALF), (-edge, 0, 4, 2 * HALF)]):
        zones.append(obj(f"Edge {k + 1}", position=vec(x, 0, z), components=[
            box_collider((sx, 80, sz), trigger=True),
            comp("Fail", failPanel="/HUD/Fail", timeManager="/HUD/Timer")]))
    for k, ((x, z, y), h) in enumerate(ground().bridges):
        # The gully's floor, well under the deck: a bus that leaves the bridge falls into it.
        zones.append(obj(f"Gully {k + 1}", position=vec(x, y - GULLY_DEPTH + 1, z),
                         rotation=[0, round(h, 3), 0], components=[
                             box_collider((GULLY_LENGTH, 2, GULLY_WIDTH - 2), trigger=True),
                             comp("Fail", failPanel="/HUD/Fail", timeManager="/HUD/Timer")]))
    return obj("World Edges", children=zones)


def edge_heights(g):
    """The lowest ground anywhere and the highest along the map's edge."""
    low = min(min(row) for row in g.h)
    rim = [g.h[r][c] for r in range(ROWS) for c in range(COLUMNS)
           if r in (0, ROWS - 1) or c in (0, COLUMNS - 1)]
    return low, max(rim)


@functools.lru_cache(maxsize=1)
def ground():
    """The ground, generated once for every file that needs it."""
    return Ground()


def terrain():
    """The objects of the "Terrain" template."""
    return terrain_template(ground())


def grid():
    """The bytes of GRID_FILE."""
    return ground().grid_bytes()


def surface():
    """The bytes of SURFACE_FILE."""
    return ground().surface_bytes()


def scene():
    g = ground()
    levels, records, cuts = [], [], []
    for i, spec in enumerate(LEVELS):
        root, record, opening = level(g, i, spec)
        levels.append(root)
        records.append(record)
        cuts.append(opening)
    manager = "/GameManagerOffRoad#GameManagerOffRoad"
    low, high = edge_heights(g)
    buses = [garage.bus(spec, world_edge.back_on_road(-HALF, -HALF, HALF, HALF, low), rules=[])
             for spec in garage.GARAGE]
    bus_paths = [garage.bus_path(spec) for spec in garage.GARAGE]
    off_road = obj("GameManagerOffRoad", components=[comp("GameManagerOffRoad",
        bgMusic="/Music",
        vehicleCam="/Main Camera",
        players=bus_paths,
        mainCam="/Main Camera#Camera",
        offRoadLevelInfo=records,
        skipObject=[])])
    first = g.piece(LEVELS[0])[0]
    camera = follow_camera(vec(first[0], first[2] + 12, first[1] - 20), height=7.0, distance=15,
                           pitch=16)
    music = level_music("offroad-music")
    start = [call("/HUD/Instruction", "SetActive", False), call(manager, "EngineStart")]
    instruction = [
        text("Text", rect(460, 330, 1000, 220), INSTRUCTION, size=38),
        button("Start", rect(760, 600, 400, 110), "Start engine", start, color="#38C172"),
    ]
    extras = [image("Pick-up Black", rect(0, 0, 1920, 1080), "#000000FF", active=False),
              image("Drop-off Black", rect(0, 0, 1920, 1080), "#000000FF", active=False)]
    return {"objects": [
        off_road, camera, music,
        hud.hud(bus_paths, manager=manager, next_op="NextOffRoad", skip_op="SkipLevelOffRoad",
                scene_index=OFFROAD_INDEX, engine_op="EngineStart", instruction=instruction,
                fuel=False, extras=extras, finish_name="Drop-off"),
        hud.route_marker(),
        world_edges(),
        world_edge.edge(-HALF, -HALF, HALF, HALF, low, high),
        obj("Buses", children=buses),
        obj("Levels", children=levels),
        obj("Cut-scenes", children=cuts),
    ]}


def report():
    """Lengths, climbs and fords of the levels, for whoever tunes them."""
    g = ground()
    for i, spec in enumerate(LEVELS):
        pts = g.piece(spec)
        steep = max(abs(q[2] - p[2]) / max(1e-6, math.dist(p[:2], q[:2]))
                    for p, q in zip(pts, pts[1:]))
        ford = sum(1 for p in pts if p[2] <= WATER - FORD_DEPTH + 1e-3)
        print(f"{i:2} {spec['name']:<18} {length(pts):6.0f} m  steepest {steep:.3f}  "
              f"ford points {ford}  climb {max(p[2] for p in pts) - min(p[2] for p in pts):.1f}")


if __name__ == "__main__":
    report()
