"""Living surroundings any scene can place: barrier and swing gates that open for the bus,
props that come alive as it passes, people on waypoint loops, passengers who walk to the bus
door, turn arrows over the lanes, and scrolling screens and water.

Each builder takes the scene path its object will have (`path`), because the components refer
to their own parts by path. For example, a barrier across a car-park entrance:

    from props import barrier_gate
    barrier_gate("Entrance Gate", "/Car Park/Entrance Gate", (x, z), heading, width=10)

placed as a child of "/Car Park"; the trigger spans the road and the arm rises while the bus
is inside it."""

import town
from objects import box_collider, comp, mesh, obj, vec

STRIPE_RED = "#D83A3A"
POST = "#50565E"


def pose(animator, seconds=1.0, **fields):
    return comp("AnimatorPose", animator=animator, seconds=seconds, **fields)


def barrier_gate(name, path, at, heading, width=9.0):
    """A barrier arm across the road that rises while the bus is in its trigger (GateUpDown).
    `at` is the middle of the road, `heading` the way traffic drives through it."""
    arm_length = width
    return obj(name, position=vec(at[0], 0, at[1]), rotation=[0, heading, 0], components=[
        box_collider((width + 2, 4, 8), center=(0, 2, 0), trigger=True),
        comp("Animator"),
        comp("GateUpDown", animator=f"{path}#Animator"),
    ], children=[
        obj("Post", position=vec(-width / 2 - 0.4, 0.6, 0), scale=[0.5, 1.2, 0.5],
            components=[mesh("box", POST)]),
        # The arm turns about the post's top; its rest pose is across the road.
        obj("Pivot", position=vec(-width / 2 - 0.4, 1.1, 0), components=[
            pose(f"{path}#Animator", seconds=1.2, parameter="up", onRotation=[0, 0, 80])],
            children=[
                obj("Arm", position=vec(arm_length / 2, 0, 0), scale=[arm_length, 0.18, 0.18],
                    components=[mesh("box", "#F2F2F2")]),
                obj("Stripe", position=vec(arm_length / 2, 0, 0),
                    scale=[arm_length * 0.34, 0.2, 0.2], components=[mesh("box", STRIPE_RED)]),
            ]),
    ])


def swing_gate(name, path, at, heading, width=10.0):
    """Two gate wings that swing open as the bus drives in and close behind it
    (GateTrigger's "Open" and "Close")."""
    half = width / 2
    wings = []
    for side, sign in (("Left", -1), ("Right", 1)):
        wings.append(obj(f"{side} Hinge", position=vec(sign * half, 0, 0), components=[
            pose(f"{path}#Animator", seconds=1.5, onTrigger="Open", offTrigger="Close",
                 onRotation=[0, sign * 95, 0])], children=[
            obj("Wing", position=vec(-sign * half / 2, 1.1, 0), scale=[half, 2.2, 0.12],
                components=[mesh("box", "#3E5A44")])]))
    posts = [obj(f"{side} Post", position=vec(sign * (half + 0.3), 1.4, 0),
                 scale=[0.4, 2.8, 0.4], components=[mesh("box", POST)])
             for side, sign in (("Left", -1), ("Right", 1))]
    return obj(name, position=vec(at[0], 0, at[1]), rotation=[0, heading, 0], components=[
        box_collider((width + 2, 4, 14), center=(0, 2, 0), trigger=True),
        comp("Animator"),
        comp("GateTrigger", gateAnimator=f"{path}#Animator"),
    ], children=posts + wings)


def turn_arrow(name, at, heading, turn_to, components=None, tag=None):
    """An arrow sign before a crossing: the object stands in the lane at `at` (its
    `components`, a trigger say, at the lane's height), facing the way traffic comes
    (`heading`); the sign points the way the route goes on (`turn_to`). It stands on a post at
    the kerb on the side of the turn (the right one for straight on), above a bus's roof, so
    the camera behind the bus sees it beside or over the bus."""
    turn = (turn_to - heading + 180) % 360 - 180
    # The lane is right of the centre line: the kerb on the right is near, so that sign stands
    # a metre onto the pavement, clear of the bus's outline; the left one just inside the kerb.
    side = town.ROAD_WIDTH / 2 - town.LANE_OFFSET + 1.0
    if turn < 0:
        side = -(town.ROAD_WIDTH / 2 + town.LANE_OFFSET - 0.6)
    k = 1.5  # the object's own scale, which its children's places and sizes are given in
    top = 4.6
    # A flat arrowhead facing the camera behind the bus: along the turn, or straight up for
    # straight on (a cone pointing away would show only its base).
    if abs(turn) < 1:
        rotation, size = None, [1.8 / k, 2.4 / k, 0.5 / k]
    else:
        rotation, size = [90, turn, 0], [0.5 / k, 2.4 / k, 1.8 / k]
    sign = obj("Sign", position=vec(side / k, (top - 1.2) / k, 0), rotation=rotation,
               scale=size, components=[mesh("cone", "#FFC21A")])
    return obj(name, tag=tag, position=vec(at[0], 1.2, at[1]), rotation=[0, heading, 0],
               scale=[k, k, k], components=components, children=[
        obj("Post", position=vec(side / k, (top / 2 - 1.2) / k, 0),
            scale=[0.14 / k, top / k, 0.14 / k], components=[mesh("cylinder", POST)]),
        sign,
    ])


def figure(name, at, color, active=True, components=None, y=0.9):
    return obj(name, active=active, position=vec(at[0], y, at[1]), scale=[0.5, 0.9, 0.5],
               components=[mesh("capsule", color)] + (components or []))


def waypoints(path_name, points):
    """A folder of waypoint objects; returns it and the paths of its points."""
    return obj(path_name.rsplit("/", 1)[-1], children=[
        obj(f"Point {k + 1}", position=vec(p[0], 0.9, p[1])) for k, p in enumerate(points)
    ]), [f"{path_name}/Point {k + 1}" for k in range(len(points))]


def walkers(name, path, loops, speed=1.4, colors=("#D94F4F", "#4F7FD9", "#E0A040", "#6CB86C")):
    """People walking round loops of pavement points for ever (FollowWay with `loop`); each
    loop is a list of (x, z), and each walker starts at the first point of its own loop."""
    children = []
    for k, loop in enumerate(loops):
        folder, points = waypoints(f"{path}/Way {k + 1}", loop)
        children.append(folder)
        children.append(figure(f"Walker {k + 1}", loop[0], colors[k % len(colors)], components=[
            comp("FollowWay", waypoints=points, speed=speed, rotationSpeed=4, loop=True)]))
    return obj(name, children=children)


def little_train(name, path, loop, speed=4.0):
    """A park train going round a loop of (x, z) points for ever (FollowWay with `loop`): an
    engine and two carriages, one behind the other, each following the same loop."""
    folder, points = waypoints(f"{path}/Track", loop)
    cars = []
    colors = ["#C0392B", "#F2C230", "#2E86C1"]
    for k, color in enumerate(colors):
        x, z = loop[0]
        nx, nz = loop[1]
        d = max(((nx - x) ** 2 + (nz - z) ** 2) ** 0.5, 1e-6)
        back = 3.2 * k
        at = (x - (nx - x) / d * back, z - (nz - z) / d * back)
        cars.append(obj(f"Car {k + 1}", position=vec(at[0], 0.7, at[1]), components=[
            comp("FollowWay", waypoints=points, speed=speed, rotationSpeed=3, loop=True,
                 waypointThreshold=0.3)], children=[
            obj("Body", scale=[1.4, 1.2, 2.8], components=[mesh("box", color)]),
            obj("Roof", position=vec(0, 0.9, 0), scale=[1.5, 0.12, 2.9],
                components=[mesh("box", "#EDEDED")]),
        ]))
    return obj(name, children=[folder] + cars)


def boarding(name, path, walk, seats_path, count, speed=1.3, active=True, leaving=False,
             spacing=1.2):
    """Passengers who walk from the stop to the bus door and disappear inside; each one that
    arrives switches on a seated passenger (pathFollower) when `seats_path` names the seats.
    `walk` is a list of (x, z) from the stop to the door; the walkers queue one behind the other
    along it, `spacing` apart. With `leaving` they walk the other way, out of the bus: the seats empty as they
    set off."""
    folder, points = waypoints(f"{path}/Walk", walk)
    children = [folder]
    seats = [f"{seats_path}/Seat {k + 1}" for k in range(count)] if seats_path else []
    colors = ["#A070C0", "#E0A040", "#4F7FD9", "#6CB86C", "#D94F4F"]
    for k in range(count):
        back = spacing * k
        sx, sz = walk[0]
        nx, nz = walk[1] if len(walk) > 1 else walk[0]
        dx, dz = sx - nx, sz - nz
        d = max((dx * dx + dz * dz) ** 0.5, 1e-6)
        start = (sx + dx / d * back, sz + dz / d * back)
        fields = dict(Speed=speed, Speed1=3, Distance=0.15, Way=points, exitBus=leaving)
        if seats:
            fields["sittingPassengers"] = [seats[k]]
        children.append(figure(f"Passenger {k + 1}", start, colors[k % len(colors)],
                               components=[comp("pathFollower", **fields)]))
    return obj(name, active=active, children=children)


def stop_walkers(name, path, stop, heading_vec, right, bus_length=12.0, count=3, leaving=False,
                 seats=(), doors=()):
    """People at a bus stop who board the bus (or leave it, with `leaving`) as it pulls in: a
    trigger at the stop switches them on (StreetPeopleTrigger) and each walks between the kerb
    and the door of a bus standing at `stop`, heading along `heading_vec`. Those who board
    wait at the kerb until then, where they set off from (the same trigger switches the
    waiting ones off). `seats` lists, for each walker, the seated passengers it switches on
    as it boards, or off as it leaves. Those who board with `doors` (the animators of the buses
    that may stand there) stay at the kerb until the bus stands with its doors open."""
    fx, fz = heading_vec
    rx, rz = right
    ahead = bus_length / 2 - 1.2
    door = (stop[0] + fx * ahead + rx * 1.6, stop[1] + fz * ahead + rz * 1.6)
    kerb = (stop[0] + fx * ahead + rx * 5.2, stop[1] + fz * ahead + rz * 5.2)
    # Those waiting for the doors to open queue close on the platform, by the shelter: the bus
    # stands two seconds, and they are in before it pulls away.
    waits = bool(doors) and not leaving
    queue = 3.8 if waits else 5.2
    front = (stop[0] + fx * ahead + rx * queue, stop[1] + fz * ahead + rz * queue)
    walk = [door, kerb, (kerb[0] + rx * 2 - fx * 2, kerb[1] + rz * 2 - fz * 2)] if leaving \
        else [front, door]
    group = boarding("Walkers", f"{path}/Walkers", walk, None, count, speed=2.5 if waits else 2.2,
                     active=False, leaving=leaving, spacing=0.8 if waits else 1.2)
    switches = [comp("StreetPeopleTrigger", walkPeople=f"{path}/Walkers")]
    walkers = [c for c in group["children"] if c["name"].startswith("Passenger ")]
    for walker, taken in zip(walkers, seats):
        walker["components"][-1]["fields"]["sittingPassengers"] = list(taken)
    if waits:
        for walker in walkers:
            walker["components"][-1]["fields"]["doors"] = list(doors)
    waiting = []
    if not leaving:
        switches.append(comp("StreetPeopleTrigger", walkPeople=f"{path}/Waiting"))
        waiting.append(obj("Waiting", children=[
            figure(f"Person {k + 1}", (w["position"][0], w["position"][2]),
                   w["components"][0]["fields"]["color"])
            for k, w in enumerate(walkers)]))
    return obj(name, children=[
        obj("Trigger", position=vec(stop[0], 2, stop[1]), components=[
            box_collider((6, 4, 6), trigger=True), *switches]),
        group,
        *waiting,
    ])


def seats(name, count, length, y=1.6, colors=("#C9A27E",)):
    """Seated passengers inside a bus, hidden until someone boards; `y` is the height of their
    middles above the bus's origin."""
    return obj(name, children=[
        obj(f"Seat {k + 1}", active=False,
            position=vec(0.6 if k % 2 else -0.6, y, length / 2 - 3 - 1.4 * (k // 2)),
            scale=[0.45, 0.55, 0.45], components=[mesh("capsule", colors[k % len(colors)])])
        for k in range(count)])


def fountain(name, path, at, trigger_size=(24, 4, 24)):
    """A fountain whose jets spring up while the bus is near (TriggerSelfAnimators enabling
    its animator), over a pool of scrolling water."""
    return obj(name, position=vec(at[0], 0, at[1]), components=[
        box_collider(trigger_size, center=(0, 2, 0), trigger=True),
        comp("TriggerSelfAnimators", animators=[f"{path}/Jets#Animator"]),
    ], children=[
        obj("Basin", position=vec(0, 0.35, 0), scale=[6, 0.7, 6],
            components=[mesh("cylinder", "#B9B2A5")]),
        obj("Water", position=vec(0, 0.72, 0), scale=[5.4, 0.05, 5.4], components=[
            comp("MeshRenderer", mesh="cylinder", color="#3C8DC4", texture="waves"),
            comp("Animationtexture", Animationspeed=[0.15, 0.1])]),
        obj("Jets", position=vec(0, 0.7, 0), components=[
            comp("Animator", enabled=False),
            pose(f"{path}/Jets#Animator", seconds=0.8, whileEnabled=True,
                 onOffset=[0, 1.6, 0], spin=[0, 90, 0])], children=[
            obj(f"Jet {k}", position=vec(x, 0.8, z), scale=[0.25, 1.6, 0.25],
                components=[mesh("cylinder", "#CFE8F7AA")])
            for k, (x, z) in enumerate([(0, 0), (1.2, 0), (-1.2, 0), (0, 1.2), (0, -1.2)])]),
    ])


def flag(name, path, at, color, trigger_size=(20, 4, 20)):
    """A flag on a pole that turns into the wind while the bus drives by (TriggerSelfAnimators
    setting the animator's "IsActive")."""
    return obj(name, position=vec(at[0], 0, at[1]), components=[
        box_collider(trigger_size, center=(0, 2, 0), trigger=True),
        comp("TriggerSelfAnimators", useEnableDisable=False,
             animators=[f"{path}/Pole#Animator"]),
    ], children=[
        obj("Pole", position=vec(0, 4, 0), components=[
            comp("Animator"),
            pose(f"{path}/Pole#Animator", seconds=1.0, parameter="IsActive",
                 onRotation=[0, 120, 0])], children=[
            obj("Mast", scale=[0.15, 8, 0.15], components=[mesh("cylinder", "#D8D8D8")]),
            obj("Cloth", position=vec(0.9, 3.1, 0), scale=[1.8, 1.1, 0.05],
                components=[mesh("box", color, )]),
        ]),
    ])


def screen(name, at, heading, size=(8, 4.5), speed=(-0.5, 0), texture="stripes",
           color="#2A7FD4"):
    """A roadside screen or sign whose picture scrolls (Animationtexture)."""
    w, h = size
    return obj(name, position=vec(at[0], 0, at[1]), rotation=[0, heading, 0], children=[
        obj("Legs", position=vec(0, 1.5, 0.2), scale=[0.3, 3, 0.3],
            components=[mesh("box", POST)]),
        obj("Frame", position=vec(0, 3 + h / 2, 0.1), scale=[w + 0.4, h + 0.4, 0.2],
            components=[mesh("box", "#22262B")]),
        obj("Picture", position=vec(0, 3 + h / 2, -0.02), scale=[w, h, 0.05], components=[
            comp("MeshRenderer", mesh="box", color=color, texture=texture),
            comp("Animationtexture", Animationspeed=list(speed))]),
    ])


def town_life(name):
    """The town's own life, the same in every scene driven in it: a fountain and flags by the
    square, a screen and a sign that scroll, people walking round a block and crossing a street
    at the lights, and a little train going round the park. A root object of the scene, called
    `name`."""
    path = f"/{name}"
    sq = town.node(3, 3)
    corner = town.node(2, 2)
    edge = town.ROAD_WIDTH / 2 + 2
    block = town.BLOCK
    loops = [
        [(corner[0] + edge, corner[1] + edge), (corner[0] + block - edge, corner[1] + edge),
         (corner[0] + block - edge, corner[1] + block - edge),
         (corner[0] + edge, corner[1] + block - edge)],
        [(sq[0] - edge, sq[1] - edge), (sq[0] - edge, sq[1] - block + edge),
         (sq[0] - block + edge, sq[1] - block + edge)],
        # Over the street at the lights and back.
        [(sq[0] + 12, sq[1] - edge), (sq[0] + 12, sq[1] + edge)],
        [(corner[0] - edge, corner[1] + 14), (corner[0] + edge, corner[1] + 14)],
    ]
    harbour = town.node(4, 2)
    # The park of the block between streets 2 and 3 and between 3 and 4.
    park = ((town.line(2) + town.line(3)) / 2, (town.line(3) + town.line(4)) / 2)
    return obj(name, children=[
        fountain("Fountain", f"{path}/Fountain", (sq[0] - 18, sq[1] - 18)),
        flag("Flag 1", f"{path}/Flag 1", (sq[0] + edge + 1, sq[1] + 18), "#D83A3A"),
        flag("Flag 2", f"{path}/Flag 2", (sq[0] + edge + 1, sq[1] + 24), "#2E5E9E"),
        screen("Screen", (sq[0] - edge - 3, sq[1] + 20), 90),
        screen("Harbour Sign", (harbour[0] + edge + 3, harbour[1] + 14), -90, size=(6, 2),
               speed=(0.3, 0), texture="checker", color="#E8A23A"),
        walkers("Walkers", f"{path}/Walkers", loops),
        little_train("Park Train", f"{path}/Park Train", [
            (park[0] - 14, park[1] - 14), (park[0] + 14, park[1] - 14),
            (park[0] + 14, park[1] + 14), (park[0] - 14, park[1] + 14)]),
    ])
