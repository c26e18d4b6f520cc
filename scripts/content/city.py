"""The city scene: twelve levels, each a route of its own through the town with its stops,
checkpoints, people and cut-scenes; the game manager, the traffic and the level extras; with
the HUD and the garage buses from their own modules."""

import garage
import hud
import looks
import props
import town
import world_edge
from objects import (box_collider, comp, cut_scene, follow_camera, level_music, mesh, obj, ref,
                     vec)
from town import along, crossings, lane_points, unit, yaw

# Each route is a walk over street crossings (column, row) of the inner town, one block at a
# time or straight runs; the ring road belongs to the traffic. Stops are the blocks (counted
# from the route start) where the bus halts at a stop; the last block holds the last stop.
LEVELS = [
    dict(name="First day", route=[(1, 1), (1, 3), (3, 3), (3, 2), (5, 2)], stops=[1, 4],
         pickup=2, intro="Your first shift: pick up the school children at the park and "
                         "bring them to the harbour stop."),
    dict(name="Market run", route=[(2, 1), (2, 4), (4, 4), (4, 2), (5, 2), (5, 5)],
         stops=[1, 5, 9], intro="Market day. Stop at every shelter on the way to Hill Road."),
    dict(name="Old town", route=[(5, 5), (1, 5), (1, 3), (3, 3), (3, 1)], stops=[2, 6, 9],
         intro="Through the old town: mind the narrow corners."),
    dict(name="Station loop", route=[(1, 1), (4, 1), (4, 3), (2, 3), (2, 5), (5, 5)],
         stops=[1, 4, 8, 11], intro="Take the commuters round to the station."),
    dict(name="River side", route=[(5, 1), (5, 4), (3, 4), (3, 2), (1, 2), (1, 5)],
         stops=[2, 5, 9, 12], intro="Follow the river side stops in order."),
    dict(name="Hospital", route=[(3, 5), (3, 1), (5, 1), (5, 3), (2, 3), (2, 2)],
         stops=[1, 3, 8, 11], intro="Patients and visitors for the hospital stop."),
    dict(name="Night line", route=[(1, 4), (4, 4), (4, 5), (5, 5), (5, 1), (2, 1)],
         stops=[2, 5, 8, 12], intro="The late service: every stop, every passenger."),
    dict(name="Stadium", route=[(2, 5), (2, 2), (5, 2), (5, 4), (3, 4), (3, 5), (1, 5)],
         stops=[1, 4, 8, 11], intro="Match day: get the fans to the stadium on time."),
    dict(name="Airport shuttle", route=[(1, 2), (5, 2), (5, 3), (1, 3), (1, 5)],
         stops=[2, 5, 9], intro="Shuttle to the airport coaches, with luggage on board."),
    dict(name="Crosstown", route=[(5, 5), (5, 3), (3, 3), (3, 4), (1, 4), (1, 1), (4, 1)],
         stops=[1, 4, 8, 12], intro="Cross the whole town from corner to corner."),
    dict(name="Rush hour", route=[(4, 5), (4, 1), (2, 1), (2, 4), (1, 4), (1, 2)],
         stops=[2, 5, 8, 11], intro="Rush hour: keep to the timetable."),
    dict(name="Last shift", route=[(1, 5), (1, 1), (3, 1), (3, 4), (5, 4), (5, 2)],
         stops=[3, 8, 12], pickup=10, intro="The last shift of the week: the choir waits "
                                            "at the square."),
]

STOP_SECONDS = 2.0
PICKUP_PASSENGERS = 5
PEOPLE_COLORS = ["#A070C0", "#E0A040", "#4F7FD9", "#6CB86C", "#D94F4F", "#404040"]
# Where a bus's front door is, metres ahead of its middle, for the garage's buses alike.
BUS_DOOR_AHEAD = 4.7
BUS_PATHS = [garage.bus_path(spec) for spec in garage.GARAGE]
# Passenger seats in each bus: those who board at the pick-up and the stops sit in them.
SEATS = 12
# The level index whose route has the gate cut-scene in the middle.
GATE_LEVEL = 10


def level(index, spec):
    nodes = crossings(spec["route"])
    legs = [frozenset(pair) for pair in zip(nodes, nodes[1:])]
    assert len(legs) == len(set(legs)), f"level {index + 1} drives a block twice"
    pts = lane_points(nodes)
    segs = list(zip(pts, pts[1:]))
    root = f"Level {index + 1}"
    L = ["Levels", root]
    n_segs = len(segs)
    stops = [s for s in spec["stops"] if s < n_segs - 1]
    pickup = spec.get("pickup")
    last = n_segs - 1

    waypoints = []
    def waypoint(name, p, stop=0.0, limit=0.0):
        fields = {}
        if stop:
            fields["stopSeconds"] = stop
        if limit:
            fields["speedLimitKmh"] = limit
        comps = [comp("Waypoint", **fields)] if fields else []
        waypoints.append(obj(name, position=vec(p[0], 0, p[1]), components=comps))

    children = []
    stop_objs, checkpoints, arrows, people = [], [], [], []
    start_a, start_b = segs[0]
    start = along(start_a, start_b, 0.15)
    children.append(obj("Start", position=vec(start[0], 0.2, start[1]),
                        rotation=[0, yaw(start_a, start_b), 0]))
    # Every shift starts at a depot: the bus leaves through its barrier.
    gate_at = along(start_a, start_b, 0.3)
    children.append(props.barrier_gate("Depot Gate", ref(*L, "Depot Gate"), gate_at,
                                       yaw(start_a, start_b), width=8))

    free = [s for s in range(1, n_segs - 1) if s not in stops and s != pickup]
    cp_segments = free[::2]
    for s, (a, b) in enumerate(segs):
        heading = yaw(a, b)
        rx, rz = town.right_of(*unit(b[0] - a[0], b[1] - a[1]))
        if s == 0:
            waypoint("WP start", start)
        for f in (0.35, 0.65):
            if s == last and f > 0.5:
                continue
            if s in stops and f == 0.65:
                continue
            waypoint(f"WP {s} {f}", along(a, b, f))
        if s in stops:
            p = along(a, b, 0.65)
            waypoint(f"WP stop {s}", p, stop=STOP_SECONDS)
            stop_name = f"Stop {len(stop_objs) + 1}"
            first = PICKUP_PASSENGERS + 3 * len(stop_objs)
            seats = [[f"{bus}/Passengers/Seat {(first + k) % SEATS + 1}" for bus in BUS_PATHS]
                     for k in range(3)]
            stop_objs.append(bus_stop(stop_name, p, heading, (rx, rz),
                                      walkers=ref(*L, "Stops", stop_name, "Passengers"),
                                      seats=seats))
        if s in cp_segments:
            p = along(a, b, 0.5)
            checkpoints.append((f"Checkpoint {len(checkpoints) + 1}", p, heading))
        if s == 2 or s == n_segs - 3:
            p = along(a, b, 0.3)
            name = f"Crossing {len(people) + 1}"
            people.append(street_people(name, ref(*L, "People", name, "Walkers"), p, heading,
                                        (rx, rz)))
        if s + 1 < n_segs and s != last:
            # An arrow before each turn shows the way.
            nxt = segs[s + 1]
            if abs(yaw(*nxt) - heading) % 360 > 1:
                p = along(a, b, 0.85)
                arrows.append(props.turn_arrow(
                    f"Arrow {len(arrows) + 1}", p, heading, yaw(*nxt), tag="arrow",
                    components=[box_collider((2, 2, 2), trigger=True)]))
        waypoint(f"WP {s} end", b, limit=18 if s + 1 < n_segs else 0)

    # The last stop, on the last block; the route goes a little past it.
    a, b = segs[last]
    finish_at = along(a, b, 0.55)
    heading = yaw(a, b)
    waypoint_end = along(a, b, 0.8)
    waypoints = [w for w in waypoints if w["name"] != f"WP {last} end"]
    waypoint("WP last stop", waypoint_end)
    finish = obj("Last Stop", tag="Finish", position=vec(finish_at[0], 1.5, finish_at[1]),
                 rotation=[0, heading, 0], components=[
                     box_collider((7, 3, 8), trigger=True), mesh("box", "#38C172"),
                     comp("LastStop")],
                 scale=[1, 1, 1],
                 children=[obj("Flag", position=vec(3.5, 2, 0), scale=[0.2, 4, 0.2],
                               components=[mesh("cylinder", "#FFFFFF")])])
    rx, rz = town.right_of(*unit(b[0] - a[0], b[1] - a[1]))
    children.append(bus_stop("Terminus", finish_at, heading, (rx, rz),
                             walkers=ref(*L, "Terminus", "Passengers"), leaving=True,
                             seats=[[f"{bus}/Passengers/Seat {k + 1}" for bus in BUS_PATHS
                                     for k in range(j, SEATS, 3)] for j in range(3)]))
    children.append(finish)

    # Checkpoints make a chain: each one switches on the next. Their shine plays from beside
    # them: a checkpoint goes inactive as it is taken, which would cut a sound of its own.
    cp_objs = [obj("Shine", components=[comp("AudioSource", clip="shine", clipLength=1.2)])]
    for k, (name, p, h) in enumerate(checkpoints):
        nxt = ref(*L, "Checkpoints", checkpoints[k + 1][0]) if k + 1 < len(checkpoints) else None
        fields = {"effect": ref(*L, "Checkpoints", name, "Sparkle"),
                  "shineSound": ref(*L, "Checkpoints", "Shine") + "#AudioSource"}
        if nxt:
            fields["objectToActive"] = nxt
        cp_objs.append(obj(name, active=(k == 0), position=vec(p[0], 2, p[1]),
                           rotation=[0, h, 0], components=[
                               box_collider((8, 4, 3), trigger=True),
                               comp("CheckPoint", **fields)],
                           children=[
                               obj("Ring", scale=[7, 0.3, 0.3],
                                   position=vec(0, 2, 0), components=[mesh("box", "#FFD84A")]),
                               obj("Sparkle", active=False, position=vec(0, -2, 0),
                                   components=[looks.model("sparkle")]),
                           ]))

    pick = []
    pickup_index = {0: 0, 11: 1}.get(index)
    if pickup is not None and pickup_index is not None:
        a, b = segs[pickup]
        p = along(a, b, 0.4)
        h = yaw(a, b)
        fx, fz = unit(b[0] - a[0], b[1] - a[1])
        rx, rz = town.right_of(fx, fz)
        spot = along(a, b, 0.6)
        base = [*L, "Pick-up"]

        def at(ahead, out):
            """Metres ahead of the bus spot and out from its lane towards the kerb."""
            return (spot[0] + fx * ahead + rx * out, spot[1] + fz * ahead + rz * out)

        def slot(path):
            out = [None, None]
            out[pickup_index] = path
            return out
        # The people wait on the stop's platform beside the shelter, where the bus's front door
        # will be; the same places are where the boarding walkers set off from.
        waiting = [at(-0.8 + 1.1 * k, 3.6 + 0.5 * (k % 2)) for k in range(PICKUP_PASSENGERS)]
        walk = [at(BUS_DOOR_AHEAD, 2.6), at(BUS_DOOR_AHEAD, 1.5)]
        # Filmed from the pavement ahead of the bus, where nothing stands between the camera
        # and the door; then over the shelter's roof to behind it, from where the seated
        # passengers show through the windows.
        door_at = (*at(BUS_DOOR_AHEAD - 1, 2.2), 1.4)
        windows = (*at(1, 0), 2.0)
        # The last view comes before the shorter cut-scene's end, and drifts on in the longer.
        camera = [(0, at(15, 6.6), 2.6, door_at), (8, at(10, 6.8), 3.0, door_at),
                  (12, at(2, 7.4), 5.6, windows), (16.5, at(-7, 6.3), 2.6, windows),
                  (25, at(-10, 6.0), 3.2, windows)]
        pick.append(obj("Pick-up", children=[
            obj("Pick-up Point", position=vec(p[0], 2, p[1]), rotation=[0, h, 0], components=[
                box_collider((7, 4, 4), trigger=True),
                comp("PickUpPassenger",
                     finishPoint=slot(ref(*base, "Marker")),
                     cutScenePickUp=slot(ref(*base, "Boarding")),
                     idle_People=slot(ref(*base, "Waiting")),
                     playerPosition=slot(ref(*base, "Bus Spot")))]),
            obj("Marker", position=vec(p[0], 0.05, p[1]), scale=[6, 0.1, 6],
                components=[mesh("cylinder", "#FFB020")]),
            stop_platform("Platform", spot, h, (rx, rz)),
            shelter(at(1.5, town.ROAD_WIDTH / 2 - town.LANE_OFFSET + 1.5), h),
            obj("Waiting", children=[person(f"Person {k + 1}", w, PEOPLE_COLORS[k])
                                     for k, w in enumerate(waiting)]),
            obj("Bus Spot", position=vec(spot[0], 0.2, spot[1]), rotation=[0, h, 0]),
            cut_scene("Boarding", "The passengers climb aboard.",
                      [(t, (c[0], y, c[1]), (lx, ly, lz)) for t, c, y, (lx, lz, ly) in camera],
                      children=boarding(f"{ref(*base)}/Boarding", waiting, walk)),
        ]))
        # The bus's doors stand open while the cut-scene plays.
        pick[-1]["children"][-1]["components"].append(
            comp("AnimatorFlag", animators=[f"{bus}#Animator" for bus in BUS_PATHS],
                 parameter="open"))

    gate = []
    if index == GATE_LEVEL:
        quiet = [s for s in free if s not in cp_segments and s not in (2, n_segs - 3)]
        gate.append(city_gate(L, segs[quiet[0]]))

    route = obj("Route", components=[comp("WaypointPath")], children=waypoints)
    level_root = obj(root, active=False, children=[
        route,
        *children,
        obj("Stops", children=stop_objs),
        obj("Checkpoints", children=cp_objs),
        obj("Arrows", children=arrows),
        obj("People", children=people),
        *pick,
        *gate,
    ])

    # Cut-scenes: the opening flies along the route, the ending circles the last stop.
    keys, t = [], 0.0
    step = max(1.0, 40.0 / max(1, len(pts) - 1))
    for k, p in enumerate(pts):
        look = pts[min(k + 1, len(pts) - 1)]
        keys.append((t, (p[0] - 25, 45, p[1] - 25), (look[0], 0, look[1])))
        t += step
    opening = cut_scene(f"Opening {index + 1}", f"{spec['name']}. {spec['intro']}", keys)
    # The ending flies down the last street, which no building stands in: in front of the last
    # stop, over the far lane, then up behind it.
    a, b = segs[last]
    fx, fz = finish_at
    dx, dz = unit(b[0] - a[0], b[1] - a[1])
    rx, rz = town.right_of(dx, dz)
    ending = cut_scene(f"Ending {index + 1}", "All passengers delivered. Well driven!", [
        (0, (fx + dx * 24, 6, fz + dz * 24), (fx, 1, fz)),
        (9, (fx + dx * 8 - rx * 4, 12, fz + dz * 8 - rz * 4), (fx, 1, fz)),
        (18, (fx - dx * 20, 18, fz - dz * 20), (fx, 1, fz)),
    ])
    record = {
        "level": ref(*L),
        "player": None,
        "startCutScene": ref("Cut-scenes", opening["name"]),
        "endCutScene": ref("Cut-scenes", ending["name"]),
        "instruction": spec["intro"],
        "camHight": 6.0,
        "camDistance": 14.0,
        "camPitch": 12.0,
        "playerPosition": ref(*L, "Start"),
    }
    park = obj(f"Park {index + 1}", position=vec(finish_at[0], 0.2, finish_at[1]),
               rotation=[0, heading, 0])
    return level_root, record, opening, ending, park


def city_gate(L, seg):
    """The gate in the middle of a route: driving into its trigger stops the bus behind the
    black transition, sets it past the gate, plays the gate's cut-scene and makes the two
    barriers solid behind it."""
    a, b = seg
    h = yaw(a, b)
    fx, fz = unit(b[0] - a[0], b[1] - a[1])
    rx, rz = town.right_of(fx, fz)
    base = [*L, "City Gate"]
    enter = along(a, b, 0.2)
    line = along(a, b, 0.3)
    # The street's centre line, left of the bus's lane.
    cx, cz = line[0] - rx * town.LANE_OFFSET, line[1] - rz * town.LANE_OFFSET
    spot = along(a, b, 0.5)

    def barrier(name, side):
        x, z = cx + rx * side * 4, cz + rz * side * 4
        return obj(name, position=vec(x, 0.6, z), rotation=[0, h, 0], scale=[7.6, 1.2, 0.4],
                   components=[mesh("box", "#D42F2F"),
                               comp("BoxCollider", enabled=False, size=[1, 1, 1],
                                    center=[0, 0, 0])])
    return obj("City Gate", children=[
        obj("Trigger", position=vec(enter[0], 2, enter[1]), rotation=[0, h, 0], components=[
            box_collider((7, 4, 4), trigger=True),
            comp("ExtraTrigger", middleCutScene=ref(*base, "Gate Cut-scene"),
                 gateBarrierLeft=ref(*base, "Barrier Left"),
                 gateBarrierRight=ref(*base, "Barrier Right"),
                 player_Position=ref(*base, "Bus Spot"))]),
        barrier("Barrier Left", -1),
        barrier("Barrier Right", 1),
        obj("Bus Spot", position=vec(spot[0], 0.2, spot[1]), rotation=[0, h, 0]),
        # Filmed from above the street: the gate closes behind the bus.
        cut_scene("Gate Cut-scene", "The city gate closes behind the bus.", [
            (0, (spot[0] + fx * 22, 14, spot[1] + fz * 22), (cx, 1, cz)),
            (26, (cx - fx * 20, 18, cz - fz * 20), (spot[0], 1, spot[1]))]),
    ])


def bus_stop(name, p, heading, right, walkers=None, leaving=False, seats=()):
    """A stop: the bay the bus locks into, the platform beside it and its shelter; with
    `walkers` (the path of their group) people board there into `seats` (for each of them,
    the seated passengers it switches on), or leave the bus with `leaving`."""
    rx, rz = right
    out = town.ROAD_WIDTH / 2 - town.LANE_OFFSET + 1.5
    kx, kz = p[0] + rx * out, p[1] + rz * out
    people = []
    if walkers:
        people.append(props.stop_walkers("Passengers", walkers, p, (-rz, rx), right,
                                         leaving=leaving, seats=seats,
                                         doors=[f"{bus}#Animator" for bus in BUS_PATHS]))
    return obj(name, children=people + [
        obj("Lock", tag="Lock", position=vec(p[0], 2, p[1]), rotation=[0, heading, 0],
            components=[box_collider((6, 4, 12), trigger=True), comp("Animator")],
            children=[obj("Bay", position=vec(0, -1.97, 0), scale=[3.2, 0.02, 12],
                          components=[mesh("box", "#D9C44A")])]),
        stop_platform("Platform", p, heading, right),
        shelter((kx, kz), heading),
    ])


def stop_platform(name, p, heading, right, length=14.0):
    """A stop's platform: the pavement built out from the kerb to the side of a bus standing in
    the lane at p, so that the bus stands at the kerb and its passengers step from the paving
    to the door; the bay's yellow lines round the bus. Seen, never hit: the bus drives as
    before."""
    rx, rz = right
    kerb = town.ROAD_WIDTH / 2 - town.LANE_OFFSET
    edge = 1.55  # the platform's edge, out from the lane's middle: clear of the bus's side
    width = kerb - edge
    mid = edge + width / 2

    def out(d, y):
        return vec(p[0] + rx * d, y, p[1] + rz * d)
    return obj(name, children=[
        obj("Paving", position=out(mid, 0.06), rotation=[0, heading, 0],
            scale=[width, 0.12, length], components=[mesh("box", "#9C988F")]),
        obj("Kerb", position=out(edge + 0.15, 0.08), rotation=[0, heading, 0],
            scale=[0.3, 0.16, length], components=[mesh("box", town.COLORS["kerb"])]),
        obj("Bay Line", position=out(-1.6, 0.03), rotation=[0, heading, 0],
            scale=[0.2, 0.01, length], components=[mesh("box", "#E8C547")]),
    ])


def shelter(at, heading):
    """A stop's shelter at the kerb, its back to the pavement."""
    return obj("Shelter", position=vec(at[0], 0, at[1]), rotation=[0, heading, 0], children=[
        obj("Roof", position=vec(0, 2.8, 0), scale=[2, 0.15, 5],
            components=[mesh("box", town.COLORS["shelter"])]),
        obj("Back", position=vec(0.9, 1.4, 0), scale=[0.1, 2.8, 5],
            components=[mesh("box", town.COLORS["glass"]), box_collider((1, 1, 1))]),
        obj("Sign", position=vec(-0.8, 2.2, 2.8), scale=[0.1, 4.4, 0.1],
            components=[mesh("cylinder", town.COLORS["kerb"])]),
    ])


# From a point of a lane, how far to its right and to its left the pavements are.
KERBSIDE = town.ROAD_WIDTH / 2 - town.LANE_OFFSET + 1.5
FAR_SIDE = town.ROAD_WIDTH / 2 + town.LANE_OFFSET + 1.5


def figures(p, right, count, out=KERBSIDE):
    """People standing in a row on the pavement `out` metres to the right of p, two deep."""
    rx, rz = right
    found = []
    colors = ["#D94F4F", "#4F7FD9", "#E0A040", "#6CB86C", "#A070C0", "#404040"]
    for k in range(count):
        d = out + (k % 2) * 0.8
        s = (k - count / 2) * 0.9
        fx = p[0] + rx * d + rz * s
        fz = p[1] + rz * d - rx * s
        found.append(person(f"Person {k + 1}", (fx, fz), colors[k % len(colors)]))
    return found


def person(name, at, color):
    return obj(name, position=vec(at[0], 0.9, at[1]), scale=[0.5, 0.9, 0.5],
               components=[mesh("capsule", color)])


def boarding(path, waiting, walk):
    """The waiting passengers walking from their places on the platform by `walk` to the door
    of the bus and taking their seats in it, one seat of each garage bus, as any of them may be
    the one standing there; their footsteps and murmur while they board."""
    folder, points = props.waypoints(f"{path}/Walkers/Walk", walk)
    door = walk[-1]
    walkers = [folder]
    for k, w in enumerate(waiting):
        seats = [f"{bus}/Passengers/Seat {k + 1}" for bus in BUS_PATHS]
        walkers.append(props.figure(f"Passenger {k + 1}", w, PEOPLE_COLORS[k], components=[
            comp("pathFollower", Speed=0.9, Speed1=3, Distance=0.15, Way=points,
                 sittingPassengers=seats)]))
    return [obj("Walkers", children=walkers),
            obj("Murmur", position=vec(door[0], 1.5, door[1]), components=[
                comp("AudioSource", clip="boarding", clipLength=9.0, playOnAwake=True,
                     volume=0.5)])]


def street_people(name, walkers, p, heading, right):
    rx, rz = right
    # Across the street, on the far pavement.
    group = obj("Walkers", active=False, children=figures(p, (-rx, -rz), 4, out=FAR_SIDE))
    return obj(name, children=[
        obj("Trigger", position=vec(p[0], 2, p[1]), rotation=[0, heading, 0], components=[
            box_collider((7, 4, 3), trigger=True),
            comp("StreetPeopleTrigger", walkPeople=walkers)]),
        group,
    ])


def traffic():
    lanes = []
    ring = [(0, 0), (6, 0), (6, 6), (0, 6), (0, 0)]
    for name, nodes in (("Ring clockwise", ring), ("Ring anticlockwise", ring[::-1])):
        pts = lane_points(crossings(nodes))
        wps = []
        for k, (a, b) in enumerate(zip(pts, pts[1:])):
            for f in (0.0, 0.25, 0.5, 0.75):
                p = along(a, b, f)
                wps.append(obj(f"WP {k} {f}", position=vec(p[0], 0, p[1])))
        lanes.append(obj(name, components=[comp("WaypointPath", loop=True)], children=wps))
    return obj("Traffic", children=[
        obj("Lanes", children=lanes),
        obj("Manager", active=False, components=[comp("TrafficManager", lanes=[
            f"/Traffic/Lanes/{l['name']}" for l in lanes], carLimit=8)]),
        obj("Spawner", active=False, components=[comp("TrafficSpawner",
                                                       manager="/Traffic/Manager")]),
    ])


def extras():
    """Objects particular levels switch at the end of their opening or on its skip."""
    a0, b0 = lane_points(crossings(LEVELS[0]["route"]))[:2]
    # The first day's guide cone stands by the kerb, out of the chase camera's line of sight.
    g = along(a0, b0, 0.3)
    rx, rz = town.right_of(*unit(b0[0] - a0[0], b0[1] - a0[1]))
    g = (g[0] + rx * 6, g[1] + rz * 6)
    sq = town.node(3, 2)
    jam = town.node(4, 3)
    return obj("Level Extras", children=[
        obj("Guide Arrow", active=False, position=vec(g[0], 4, g[1]),
            rotation=[90, yaw(a0, b0), 0], scale=[2, 2, 2],
            components=[mesh("cone", "#38C172")]),
        # On the square's corner pavement, clear of both streets.
        obj("Choir", active=False, children=figures((sq[0], sq[1] + 12), (1, 0), 6,
                                                    out=10.5)),
        obj("Opening Parade", children=[
            obj(f"Float {k}", position=vec(sq[0] - 10 + 7 * k, 1.2, sq[1] + 3.6),
                scale=[2.2, 2.4, 5], components=[mesh("box", c)])
            for k, c in enumerate(["#E85D75", "#5DB7E8", "#F2C230"])]),
        obj("Rush Hour Jam", children=[
            obj(f"Car {k}", position=vec(jam[0] + 3.6, 0.8, jam[1] - 20 + 6 * k),
                scale=[1.9, 1.5, 4.4], components=[mesh("box", c)])
            for k, c in enumerate(["#8E44AD", "#2980B9", "#7F8C8D"])]),
        obj("Rehearsal", children=figures((sq[0], sq[1] + 20), (1, 0), 4, out=10)),
    ])


def scene():
    parks = [obj(f"Park {i + 1}") for i in range(len(LEVELS))]
    levels, records, cuts = [], [], []
    for i, spec in enumerate(LEVELS):
        root, record, opening, ending, park = level(i, spec)
        levels.append(root)
        records.append(record)
        cuts += [opening, ending]
        parks[i] = park
    park_paths = [f"/Park Spots/{p['name']}" for p in parks]
    buses = [garage.bus(spec, world_edge.back_on_road(*town.EDGE), park_paths)
             for spec in garage.GARAGE]
    for spec, bus in zip(garage.GARAGE, buses):
        # Seen through the side windows: heads and shoulders over the window sills.
        bus["children"].append(props.seats("Passengers", SEATS, spec["length"], y=2.05,
                                           colors=PEOPLE_COLORS))
    bus_paths = [garage.bus_path(spec) for spec in garage.GARAGE]
    opening_props = []
    for i in range(len(LEVELS)):
        # On the pavement beside the first street, clear of the crossing behind it.
        a, b = lane_points(crossings(LEVELS[i]["route"]))[:2]
        right = town.right_of(*unit(b[0] - a[0], b[1] - a[1]))
        opening_props.append(obj(f"Opening Props {i + 1}",
                                 children=figures(along(a, b, 0.3), right, 3)))
    manager = obj("GameManager", components=[comp("GameManager",
        bgMusic="/Music",
        vehicleCam="/Main Camera",
        trafficManager="/Traffic/Manager",
        trafficSpawn="/Traffic/Spawner",
        players=bus_paths,
        mainCam="/Main Camera#Camera",
        cityModeLevelInfo=records,
        showObjects=[f"/Level Extras/{n}" for n in
                     ("Guide Arrow", "Choir", "Opening Parade", "Rush Hour Jam", "Rehearsal")],
        skipObject=[f"/Skip Props/{p['name']}" for p in opening_props])])
    camera = follow_camera(vec(0, 10, -20), height=7.5, distance=15, pitch=17)
    music = level_music("city-music")
    return {"objects": [
        manager, camera, music, hud.hud(bus_paths), hud.route_marker(), traffic(), extras(),
        world_edge.edge(*town.EDGE),
        obj("Buses", children=buses),
        obj("Park Spots", children=parks),
        obj("Levels", children=levels),
        obj("Cut-scenes", children=cuts),
        obj("Skip Props", children=opening_props),
        props.town_life("Town Life"),
    ]}
