"""The game's models, written as content/models/*.glb: the four garage buses, people, cars, the
street furniture and the town's buildings. Every model is made here from simple solids, so a
designer can replace any file with a model of their own that keeps its node names (and take
that model out of `catalogue` here, so the generator no longer writes it).

Node names the game looks for: "Wheel 0".."Wheel 5" follow the bus's wheel objects of the same
name (they turn and steer); a node whose extras carry "opensWith" moves by its "openOffset"
while the bus's animator holds that flag (the doors); "swing" nodes swing by that many degrees
as the figure walks; "blink" nodes are indicator lights that flash while the front wheels
steer to their side."""

import math

import garage
import town
from glb import Material, Mesh, Node, encode

PAINT = Material("paint", "#FFFFFF")
GLASS = Material("glass", "#1C2A36")
GLASS_LIGHT = Material("glass light", "#3A5468")
# A bus's side windows, tinted: the seated passengers show through them.
BUS_GLASS = Material("bus glass", "#1C2A36", alpha=0.45)
CABIN = Material("cabin", "#30353C")
TYRE = Material("tyre", "#1A1A1A")
HUB = Material("hub", "#B8BEC4")
TRIM = Material("trim", "#2A2D31")
CHROME = Material("chrome", "#9AA3AA")
HEADLIGHT = Material("headlight", "#E8E8DC", emissive="#FFF6D0")
TAILLIGHT = Material("taillight", "#8A1410", emissive="#FF2A1A")
INDICATOR = Material("indicator", "#A0601A", emissive="#FFA020")
DISPLAY = Material("display", "#1A1408", emissive="#FFB020")
BEAM = Material("glow beam", "#FFF2C8", alpha=0.35)
# A lamp's pool is two discs, so it is brightest under the lamp and fades out.
POOL = Material("glow pool", "#FFD890", alpha=0.2)
POOL_EDGE = Material("glow pool edge", "#FFD890", alpha=0.12)
LAMP = Material("lamp", "#F4EBD0", emissive="#FFE2A0")


def wheel_node(k, x, y, z):
    m = Mesh()
    m.cylinder(TYRE, (0, 0, 0), 0.5, 0.32, axis="x", sides=16)
    side = 1 if x > 0 else -1
    m.cylinder(HUB, (side * 0.165, 0, 0), 0.27, 0.02, axis="x", sides=12)
    # A spoke shows the wheel turning.
    m.box(TRIM, (side * 0.18, 0, 0), (0.02, 0.42, 0.08))
    return Node(f"Wheel {k}", m, translation=(x, y, z))


def door_node(name, x, z, bottom, top, width, side):
    m = Mesh()
    m.box(TRIM, (0, (bottom + top) / 2, 0), (0.06, top - bottom, width), faces="xXzZY")
    for dz in (-width / 4, width / 4):
        m.box(GLASS_LIGHT, (side * 0.035, (bottom + top) / 2 + 0.25, dz),
              (0.02, top - bottom - 0.9, width / 2 - 0.12))
    # Plug doors: out from the side, then along it.
    return Node(name, m, translation=(x, 0, z),
                extras={"opensWith": "open", "openOffset": [-side * 0.12, 0, -width * 0.55]})


def bus(spec, kind):
    L, H = spec["length"], spec["height"]
    stripe = Material("livery", spec["stripe"])
    body = Material("paint", spec["body"])
    floor, top = 0.45, 0.5 + H
    w = 2.5
    m = Mesh()
    front, rear = L / 2, -L / 2
    nose = 0.0
    if kind == "coach":
        nose = 0.5  # a raked windscreen
    # The body shell (drawn last), its front and the skirt.
    m.poly(body, [(-w / 2, floor, front - nose), (w / 2, floor, front - nose),
                  (w / 2, top * 0.55, front), (-w / 2, top * 0.55, front)], (0, 0, 1))
    m.poly(GLASS, [(-w / 2 + 0.1, top * 0.55 + 0.05, front - 0.01),
                   (w / 2 - 0.1, top * 0.55 + 0.05, front - 0.01),
                   (w / 2 - 0.1, top - 0.35, front - nose - 0.01),
                   (-w / 2 + 0.1, top - 0.35, front - nose - 0.01)], (0, 0.4 * nose, 1))
    m.poly(body, [(-w / 2, top * 0.55, front), (w / 2, top * 0.55, front),
                  (w / 2, top * 0.55 + 0.05, front), (-w / 2, top * 0.55 + 0.05, front)],
           (0, 0, 1))
    m.poly(body, [(-w / 2, top - 0.35, front - nose - 0.01), (w / 2, top - 0.35, front - nose - 0.01),
                  (w / 2, top, front - nose), (-w / 2, top, front - nose)], (0, 0, 1))
    for sx in (-1, 1):
        m.poly(body, [(sx * w / 2, floor, front - nose), (sx * w / 2, floor, front),
                      (sx * w / 2, top * 0.55, front)], (sx, 0, 0))
        if nose:
            # The side beside the raked windscreen, up to the roof.
            m.poly(body, [(sx * w / 2, floor, front - nose), (sx * w / 2, top * 0.55, front),
                          (sx * w / 2, top, front - nose)], (sx, 0, 0))
    m.box(TRIM, (0, floor + 0.12, 0), (w + 0.02, 0.24, L - 0.2), faces="xXzZ")
    # Side windows: a band with pillars in the body colour.
    win_lo, win_hi = floor + (top - floor) * 0.45, top - 0.3
    step = 1.35 if kind != "coach" else 1.1
    for sx in (-1, 1):
        x = sx * (w / 2 + 0.01)
        z0, z1 = rear + 0.6, front - nose - 1.2
        m.box(BUS_GLASS, (x, (win_lo + win_hi) / 2, (z0 + z1) / 2),
              (0.01, win_hi - win_lo, z1 - z0), faces=("x" if sx < 0 else "X"))
        z = z0
        while z < z1:
            m.box(body, (x + sx * 0.005, (win_lo + win_hi) / 2, z), (0.01, win_hi - win_lo, 0.12),
                  faces="xX")
            z += step
        # The livery: a band below the windows and a flash at the back.
        m.box(stripe, (x + sx * 0.004, win_lo - 0.28, 0), (0.01, 0.3, L - nose - 0.4),
              faces="xX")
        m.box(stripe, (x + sx * 0.004, (win_lo + floor) / 2, rear + 1.2), (0.01, 0.5, 2.0),
              faces="xX")
    m.box(CABIN, (0, (floor + top) / 2, (rear + 0.6 + front - nose - 1.2) / 2),
          (0.05, top - floor - 0.1, front - nose - 1.8 - rear), faces="xX")
    m.box(stripe, (0, top + 0.005, 0), (w * 0.6, 0.01, L * 0.9), faces="Y")
    # Rear window, lights, bumpers, mirrors, destination sign.
    m.box(GLASS, (0, top - 0.9, rear - 0.01), (w - 0.4, 0.9, 0.01), faces="z")
    for sx in (-1, 1):
        m.box(HEADLIGHT, (sx * (w / 2 - 0.35), floor + 0.45, front + 0.01), (0.45, 0.22, 0.04))
        m.box(TAILLIGHT, (sx * (w / 2 - 0.2), floor + 0.6, rear - 0.01), (0.22, 0.6, 0.04))
        arm_z = front - nose - 0.1
        m.box(TRIM, (sx * (w / 2 + 0.2), top - 0.6, arm_z), (0.4, 0.05, 0.05))
        m.box(TRIM, (sx * (w / 2 + 0.42), top - 0.95, arm_z + 0.05), (0.1, 0.45, 0.25))
        m.box(CHROME, (sx * (w / 2 + 0.42), top - 0.95, arm_z - 0.08), (0.08, 0.4, 0.01),
              faces="z")
    m.box(TRIM, (0, floor + 0.15, front + 0.05), (w, 0.3, 0.1))
    m.box(TRIM, (0, floor + 0.15, rear - 0.05), (w, 0.3, 0.1))
    if kind in ("city", "articulated", "electric"):
        m.box(DISPLAY, (0, top - 0.18, front - nose + 0.01), (w - 0.6, 0.26, 0.02))
    if kind == "electric":
        for z in (-2.5, 0.0, 2.5):
            m.box(HUB, (0, top + 0.18, z), (1.6, 0.36, 2.0))
    if kind == "coach":
        for sx in (-1, 1):
            for z in (-2.8, 0.0, 2.8):
                m.box(TRIM, (sx * (w / 2 + 0.006), floor + 0.7, z), (0.01, 0.7, 2.4), faces="xX")
        m.box(stripe, (0, top + 0.06, rear + 1.5), (1.2, 0.12, 1.8))
    m.box(body, (0, (floor + top) / 2, -nose / 2), (w, top - floor, L - nose), faces="yYz")
    # The sides round the window band, which is open behind its tinted glass.
    zf = front - nose
    for sx in (-1, 1):
        face = "x" if sx < 0 else "X"
        for (ya, yb, za, zb) in ((floor, win_lo, rear, zf), (win_hi, top, rear, zf),
                                 (win_lo, win_hi, rear, z0), (win_lo, win_hi, z1, zf)):
            m.box(body, (sx * w / 2, (ya + yb) / 2, (za + zb) / 2), (0, yb - ya, zb - za),
                  faces=face)
    # Inside: the cabin's floor, ceiling and dark middle behind the passengers.
    m.box(CABIN, (0, floor + 0.05, (z0 + z1) / 2), (w - 0.1, 0, z1 - z0), faces="Y")
    m.box(CABIN, (0, top - 0.05, (z0 + z1) / 2), (w - 0.1, 0, z1 - z0), faces="y")
    # Wheel arches.
    fz, rz = front - 2.7, rear + 3.3
    for sx in (-1, 1):
        for z in (fz, rz):
            m.box(TRIM, (sx * (w / 2 + 0.003), floor + 0.35, z), (0.01, 0.7, 1.5), faces="xX")

    children = []
    if kind == "articulated":
        # The turntable joint's bellows, ribbed.
        j = Mesh()
        for k in range(5):
            j.box(TRIM if k % 2 else CHROME, (0, (floor + top) / 2, -0.4 + 0.2 * k),
                  (w + 0.04, top - floor - 0.2, 0.18), faces="xXY")
        children.append(Node("Joint", j))
    # Doors on the kerb side (the right), each a node of its own.
    door_z = {"city": [front - 1.3, -0.2], "coach": [front - nose - 1.2],
              "electric": [front - 1.3, -0.5], "articulated": [front - 1.3, 0.9, rear + 2.0]}
    for k, z in enumerate(door_z[kind]):
        # The doorway, dark inside, which the door slides away from.
        m.box(CABIN, (w / 2 + 0.005, (floor + top - 0.25) / 2, z), (0, top - floor - 0.45, 1.2),
              faces="X")
        children.append(door_node(f"Door {k + 1}", w / 2 + 0.01, z, floor + 0.1, top - 0.35,
                                  1.2, 1))
    for sx, side in ((-1, "left"), (1, "right")):
        b = Mesh()
        b.box(INDICATOR, (0, 0, 0), (0.16, 0.12, 0.04))
        children.append(Node(f"Indicator {side} front", b,
                             translation=(sx * (w / 2 - 0.12), floor + 0.72, front + 0.02),
                             extras={"blink": side}))
        b2 = Mesh()
        b2.box(INDICATOR, (0, 0, 0), (0.16, 0.16, 0.04))
        children.append(Node(f"Indicator {side} rear", b2,
                             translation=(sx * (w / 2 - 0.2), floor + 1.05, rear - 0.02),
                             extras={"blink": side}))
    beam = Mesh()
    for sx in (-1, 1):
        x = sx * (w / 2 - 0.35)
        beam.poly(BEAM, [(x - 0.3, 0.06, front + 0.3), (x + 0.3, 0.06, front + 0.3),
                         (x + sx * 2.2 + 1.6, 0.06, front + 16), (x + sx * 2.2 - 1.6, 0.06, front + 16)],
                  (0, 1, 0))
    children.append(Node("Headlight Beams", beam))
    y = 0.38
    spots = [(-1.05, fz), (1.05, fz), (-1.1, rz), (-0.8, rz), (0.8, rz), (1.1, rz)]
    for k, (x, z) in enumerate(spots):
        children.append(wheel_node(k, x, y, z))
    return Node(spec["name"], m, children=children)


def person(variant):
    """A jointed figure, feet at the origin, 1.75 m tall; "paint" is the shirt."""
    skin = Material("skin", ["#E8C4A0", "#B98A64", "#7A5236"][variant % 3])
    legs = Material("trousers", ["#2E4A7A", "#3A3A40", "#6A4E3A"][variant % 3])
    shoes = Material("shoes", "#202020")
    hair = Material("hair", ["#3A2A1A", "#151515", "#C8A060"][variant % 3])
    shirt = PAINT
    body = Mesh()
    body.box(shirt, (0, 1.22, 0), (0.42, 0.56, 0.24))
    body.box(legs, (0, 0.9, 0), (0.4, 0.12, 0.24))
    if variant == 2:
        body.cylinder(shirt, (0, 0.86, 0), 0.3, 0.3, radius2=0.2, sides=10)
    neck = Mesh()
    neck.cylinder(skin, (0, 1.53, 0), 0.06, 0.08, sides=8)
    neck.ellipsoid(skin, (0, 1.64, 0), (0.11, 0.13, 0.12), slices=10, stacks=6)
    neck.ellipsoid(hair, (0, 1.7, -0.015), (0.115, 0.08, 0.125), slices=10, stacks=4)
    nodes = [Node("Head", neck)]
    for sx, phase in ((-1, 0), (1, 1)):
        leg = Mesh()
        leg.box(legs, (0, -0.42, 0), (0.16, 0.84, 0.18))
        leg.box(shoes, (0, -0.86, 0.05), (0.15, 0.08, 0.27))
        nodes.append(Node("Leg " + ("left" if sx < 0 else "right"), leg,
                          translation=(sx * 0.1, 0.9, 0), extras={"swing": 28, "phase": phase}))
        arm = Mesh()
        arm.box(shirt, (0, -0.16, 0), (0.12, 0.32, 0.13))
        arm.box(skin, (0, -0.47, 0), (0.1, 0.3, 0.1))
        nodes.append(Node("Arm " + ("left" if sx < 0 else "right"), arm,
                          translation=(sx * 0.28, 1.46, 0),
                          extras={"swing": 24, "phase": 1 - phase}))
    return Node(f"Person {variant + 1}", body, children=nodes)


def car(shape):
    """A car 4.2 m long and 1.8 m wide, wheels on the ground; "paint" is its body."""
    w, L = 1.8, 4.2
    m = Mesh()
    tall = {"hatch": 0.0, "saloon": 0.0, "van": 0.5, "estate": 0.1}[shape]
    m.box(PAINT, (0, 0.62, 0), (w, 0.6, L))
    cab = {"hatch": (-0.5, 2.4), "saloon": (-0.2, 2.1), "van": (-0.3, 3.2),
           "estate": (-0.55, 2.9)}[shape]
    cz, cl = cab
    ch = 0.55 + tall
    m.box(PAINT, (0, 0.92 + ch / 2, cz), (w - 0.14, ch, cl), faces="yY")
    for sx in (-1, 1):
        m.box(GLASS, (sx * (w / 2 - 0.07), 0.92 + ch / 2, cz), (0.01, ch - 0.08, cl - 0.16),
              faces="xX")
        m.box(PAINT, (sx * (w / 2 - 0.065), 0.92 + ch / 2, cz), (0.005, ch, 0.08), faces="xX")
        m.box(HEADLIGHT, (sx * 0.6, 0.7, L / 2 + 0.01), (0.35, 0.14, 0.02))
        m.box(TAILLIGHT, (sx * 0.65, 0.75, -L / 2 - 0.01), (0.3, 0.14, 0.02))
        for z in (L / 2 - 0.8, -L / 2 + 0.8):
            m.cylinder(TYRE, (sx * (w / 2 - 0.12), 0.33, z), 0.33, 0.24, axis="x", sides=12)
    m.box(GLASS, (0, 0.92 + ch / 2, cz + cl / 2), (w - 0.2, ch - 0.06, 0.01), faces="zZ")
    m.box(GLASS, (0, 0.92 + ch / 2, cz - cl / 2), (w - 0.2, ch - 0.06, 0.01), faces="zZ")
    m.box(TRIM, (0, 0.38, L / 2), (w + 0.02, 0.16, 0.08))
    m.box(TRIM, (0, 0.38, -L / 2), (w + 0.02, 0.16, 0.08))
    if shape == "saloon":
        m.box(PAINT, (0, 0.95, -L / 2 + 0.45), (w - 0.1, 0.06, 0.9), faces="Y")
    beam = Mesh()
    for sx in (-1, 1):
        x = sx * 0.6
        beam.poly(BEAM, [(x - 0.2, 0.06, L / 2 + 0.2), (x + 0.2, 0.06, L / 2 + 0.2),
                         (x + sx * 1.2 + 1.0, 0.06, L / 2 + 9), (x + sx * 1.2 - 1.0, 0.06, L / 2 + 9)],
                  (0, 1, 0))
    return Node(f"Car {shape}", m, children=[Node("Headlight Beams", beam)])


def shelter():
    """The bus stop's shelter in its object's frame: back wall at +x, the road at -x."""
    frame = Material("shelter frame", town.COLORS["shelter"])
    glass = Material("shelter glass", "#9CC7E0", alpha=0.45)
    sign = Material("stop sign", "#1F5FA8")
    white = Material("sign white", "#F4F4F4", emissive="#C0D8F0")
    m = Mesh()
    m.box(frame, (0, 2.8, 0), (2.0, 0.15, 5.0))
    for z in (-2.45, 2.45):
        for x in (-0.9, 0.9):
            m.box(frame, (x, 1.4, z), (0.08, 2.8, 0.08))
    m.box(glass, (0.9, 1.5, 0), (0.04, 2.4, 4.8), faces="xX")
    m.box(glass, (0.0, 1.5, 2.45), (1.7, 2.4, 0.04), faces="zZ")
    m.box(TRIM, (0.55, 0.45, 0), (0.45, 0.06, 3.8))
    for z in (-1.6, 1.6):
        m.box(TRIM, (0.55, 0.22, z), (0.06, 0.44, 0.06))
    m.box(LAMP, (0, 2.71, 0), (0.3, 0.02, 4.0), faces="y")
    # The stop sign on its pole.
    m.cylinder(CHROME, (-0.8, 1.6, 2.8), 0.05, 3.2, sides=8)
    m.cylinder(sign, (-0.8, 3.45, 2.8), 0.38, 0.05, axis="x", sides=16)
    m.box(white, (-0.83, 3.45, 2.8), (0.01, 0.22, 0.36), faces="x")
    m.box(white, (-0.77, 3.45, 2.8), (0.01, 0.22, 0.36), faces="X")
    pool = Mesh()
    pool.cylinder(POOL, (0, 0.07, 0), 2.4, 0.01, sides=16)
    pool.cylinder(POOL_EDGE, (0, 0.06, 0), 3.8, 0.01, sides=16)
    return Node("Shelter", m, children=[Node("Light Pool", pool)])


def sparkle():
    """What a taken checkpoint leaves for a moment, in the frame of the checkpoint: bright
    self-lit glints, each a small star of three crossed slivers, scattered about its ring
    (4 m up, over the roof of the bus driving through), in a faint see-through halo."""
    glint = Material("glint", "#FFE27A", emissive="#FFD23C")
    halo = Material("halo", "#FFF0A0", emissive="#FFE070", alpha=0.18)
    m = Mesh()
    m.ellipsoid(halo, (0, 4, 0), (4.2, 0.9, 0.9), slices=16, stacks=6)
    for x, y, z, r in ((-3.4, 4.5, 0.2, 0.35), (-2.2, 3.5, -0.3, 0.22), (-1.0, 5.0, 0.1, 0.3),
                       (0.3, 4.2, -0.2, 0.4), (1.4, 5.3, 0.3, 0.22), (2.5, 3.7, 0.0, 0.3),
                       (3.5, 4.8, -0.2, 0.25), (-0.3, 5.6, 0.0, 0.18)):
        thin = r * 0.2
        m.box(glint, (x, y, z), (r * 2, thin, thin))
        m.box(glint, (x, y, z), (thin, r * 2, thin))
        m.box(glint, (x, y, z), (thin, thin, r * 2))
        m.ellipsoid(glint, (x, y, z), (r * 0.3, r * 0.3, r * 0.3), slices=6, stacks=4)
    return Node("Sparkle", m)


def tree(kind):
    bark = Material("bark", "#6B4A2F")
    m = Mesh()
    if kind == "round":
        leaves = Material("leaves", "#3F7A3A")
        m.cylinder(bark, (0, 1.3, 0), 0.18, 2.6, sides=8, radius2=0.12)
        m.ellipsoid(leaves, (0, 3.6, 0), (1.7, 1.5, 1.7))
        m.ellipsoid(leaves, (0.6, 4.5, 0.3), (1.1, 1.0, 1.1), slices=8)
        m.ellipsoid(leaves, (-0.5, 4.2, -0.5), (1.0, 0.9, 1.0), slices=8)
    else:
        leaves = Material("needles", "#2E5E34")
        m.cylinder(bark, (0, 0.8, 0), 0.16, 1.6, sides=8)
        for k, (y, r) in enumerate(((2.2, 1.7), (3.4, 1.35), (4.5, 0.95))):
            m.cylinder(leaves, (0, y, 0), r, 1.8, sides=10, radius2=0.1)
    return Node(f"Tree {kind}", m)


def street_lamp():
    pole = Material("lamp pole", "#4A5058")
    m = Mesh()
    m.cylinder(pole, (0, 3.0, 0), 0.09, 6.0, sides=8, radius2=0.06)
    m.box(pole, (-0.7, 5.95, 0), (1.4, 0.08, 0.08))
    m.box(pole, (-1.35, 5.9, 0), (0.6, 0.14, 0.3))
    m.box(LAMP, (-1.35, 5.82, 0), (0.5, 0.02, 0.24), faces="y")
    pool = Mesh()
    pool.cylinder(POOL, (-1.6, 0.07, 0), 3.0, 0.01, sides=18)
    pool.cylinder(POOL_EDGE, (-1.6, 0.06, 0), 5.0, 0.01, sides=18)
    return Node("Street Lamp", m, children=[Node("Light Pool", pool)])


def traffic_light():
    pole = Material("signal pole", "#3A3F45")
    red = Material("signal red", "#5A1010", emissive="#FF2020")
    amber = Material("signal amber", "#3A2A08")
    green = Material("signal green", "#0A3A18")
    m = Mesh()
    m.cylinder(pole, (0, 1.6, 0), 0.07, 3.2, sides=8)
    m.box(TRIM, (0, 3.3, 0.0), (0.32, 0.95, 0.24))
    for y, mat in ((3.6, red), (3.3, amber), (3.0, green)):
        m.cylinder(mat, (0, y, -0.13), 0.1, 0.03, axis="z", sides=10)
    return Node("Traffic Light", m)


def kerb():
    """One metre of kerb and pavement edge, running along z, the road at -x."""
    stone = Material("kerb", town.COLORS["kerb"])
    m = Mesh()
    m.box(stone, (0, 0.08, 0), (0.3, 0.16, 1.0), faces="xXY")
    return Node("Kerb", m)


def crossing():
    """A zebra crossing 8 m across a road 16 m wide, centred on its object, running along x."""
    white = Material("marking", town.COLORS["marking"])
    m = Mesh()
    for k in range(8):
        x = -7 + k * 2
        m.box(white, (x, 0.005, 0), (1.0, 0.01, 4.0), faces="Y")
    return Node("Crossing", m)


def building(width, height, depth, roof):
    """A block of flats or offices: "paint" is the facade, windows in bands with pillars."""
    window = Material("window", "#2A3A48")
    lit = Material("window lit", "#4A5A60", emissive="#C8A464")
    roofing = Material("roofing", "#55585C")
    tiles = Material("tiles", "#8A4A3A")
    shop = Material("shop window", "#3C5060", emissive="#D8BC84")
    m = Mesh()
    floors = max(2, int(height // 3))
    fh = height / floors
    for f in range(floors):
        y0 = f * fh + (0.9 if f else 0.3)
        y1 = (f + 1) * fh - (0.5 if f else 0.8)
        for side, (axis, span, off) in enumerate((("x", depth, width / 2),
                                                  ("z", width, depth / 2))):
            for s in (-1, 1):
                # Some floors lit after dark, others not, and not alike on every side.
                turn = f * 7 + int(width) + int(height) + 2 * side + s
                mat = shop if f == 0 else (lit if turn % 3 == 0 else window)
                if axis == "x":
                    m.box(mat, (s * (off + 0.02), (y0 + y1) / 2, 0), (0.01, y1 - y0, span - 1.6),
                          faces="xX"[(s + 1) // 2])
                else:
                    m.box(mat, (0, (y0 + y1) / 2, s * (off + 0.02)), (span - 1.6, y1 - y0, 0.01),
                          faces="zZ"[(s + 1) // 2])
    # Pillars between the windows, in the facade colour.
    bays = 3.0
    for axis, span, off in (("x", depth, width / 2), ("z", width, depth / 2)):
        n = max(1, int(span / bays))
        for k in range(1, n):
            t = -span / 2 + k * span / n
            for s in (-1, 1):
                if axis == "x":
                    m.box(PAINT, (s * (off + 0.04), height / 2 + 0.5, t), (0.01, height - 1, 0.45),
                          faces="xX"[(s + 1) // 2])
                else:
                    m.box(PAINT, (t, height / 2 + 0.5, s * (off + 0.04)), (0.45, height - 1, 0.01),
                          faces="zZ"[(s + 1) // 2])
    # The facade last: what lies on it is drawn first and hides it where it covers it.
    m.box(PAINT, (0, height / 2, 0), (width, height, depth), faces="xXzZ")
    if roof == "gable":
        r = height + min(width, depth) * 0.35
        along_z = depth >= width
        hw = (width if along_z else depth) / 2 + 0.3
        hl = (depth if along_z else width) / 2 + 0.3
        def p(a, y, b):
            return (a, y, b) if along_z else (b, y, a)
        for s in (-1, 1):
            m.poly(tiles, [p(s * hw, height, -hl), p(s * hw, height, hl), p(0, r, hl),
                           p(0, r, -hl)], p(s * (r - height), hw, 0))
            m.poly(PAINT, [p(-hw + 0.3, height, s * (hl - 0.3)), p(hw - 0.3, height, s * (hl - 0.3)),
                           p(0, r - 0.2, s * (hl - 0.3))], p(0, 0, s))
    else:
        m.box(roofing, (0, height - 0.01, 0), (width - 0.4, 0.02, depth - 0.4), faces="Y")
        for s in (-1, 1):
            m.box(PAINT, (s * (width / 2 - 0.15), height + 0.3, 0), (0.3, 0.6, depth), faces="xXYzZ")
            m.box(PAINT, (0, height + 0.3, s * (depth / 2 - 0.15)), (width, 0.6, 0.3), faces="xXYzZ")
        m.box(TRIM, (width * 0.2, height + 0.8, -depth * 0.15), (3.0, 1.6, 2.4), faces="xXYzZ")
        m.box(HUB, (-width * 0.22, height + 0.5, depth * 0.2), (1.6, 1.0, 1.2), faces="xXYzZ")
    return Node(f"Building {width}x{height}x{depth}", m)


def building_sizes():
    """Every footprint and height the town lays out."""
    inner = town.BLOCK - town.ROAD_WIDTH - 6
    sides = sorted({round(inner / c - 2, 3) for c in (1, 2)})
    heights = [8, 10, 12, 14, 18, 24, 30]
    return [(w, h, d) for w in sides for d in sides for h in heights]


def building_name(w, h, d):
    return f"building-{w:g}x{h:g}x{d:g}"


MODELS = {}


def catalogue():
    if MODELS:
        return MODELS
    for spec, kind in zip(garage.GARAGE, ("city", "coach", "electric", "articulated")):
        MODELS[f"bus-{kind}"] = lambda spec=spec, kind=kind: bus(spec, kind)
    for v in range(3):
        MODELS[f"person-{v + 1}"] = lambda v=v: person(v)
    for shape in ("hatch", "saloon", "van", "estate"):
        MODELS[f"car-{shape}"] = lambda shape=shape: car(shape)
    MODELS["shelter"] = shelter
    MODELS["sparkle"] = sparkle
    MODELS["tree-round"] = lambda: tree("round")
    MODELS["tree-conifer"] = lambda: tree("conifer")
    MODELS["street-lamp"] = street_lamp
    MODELS["traffic-light"] = traffic_light
    MODELS["kerb"] = kerb
    MODELS["crossing"] = crossing
    for (w, h, d) in building_sizes():
        MODELS[building_name(w, h, d)] = (
            lambda w=w, h=h, d=d: building(w, h, d, "gable" if h <= 10 else "flat"))
    return MODELS


def files():
    """Each model's path inside content/ and its .glb bytes, by name."""
    return [(f"models/{name}.glb", encode(make())) for name, make in sorted(catalogue().items())]
