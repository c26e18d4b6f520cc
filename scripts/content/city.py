"""The city scene: the level HUD, the managers, the garage buses, the traffic and twelve
levels, each a route of its own through the town."""

import math

import town
from town import comp, mesh, obj, vec, box_collider

CITY_INDEX = 4
MENU_INDEX = 3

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


def crossings(route):
    """Expands straight runs into single blocks."""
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
        x, z = town.node(*n)
        offs = []
        if k > 0:
            px, pz = town.node(*nodes[k - 1])
            offs.append(town.right_of(*unit(x - px, z - pz)))
        if k + 1 < len(nodes):
            nx, nz = town.node(*nodes[k + 1])
            offs.append(town.right_of(*unit(nx - x, nz - z)))
        ox = sum(o[0] for o in offs) * town.LANE_OFFSET
        oz = sum(o[1] for o in offs) * town.LANE_OFFSET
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
    return town.yaw_of(b[0] - a[0], b[1] - a[1])


def ref(*parts):
    return "/" + "/".join(parts)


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
            stop_objs.append(bus_stop(f"Stop {len(stop_objs) + 1}", p, heading, (rx, rz)))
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
                arrows.append(obj(f"Arrow {len(arrows) + 1}", tag="arrow",
                                  position=vec(p[0], 1.2, p[1]),
                                  rotation=[90, yaw(*nxt), 0], scale=[1.5, 1.5, 1.5],
                                  components=[mesh("cone", "#FFC21A"),
                                              box_collider((2, 2, 2), trigger=True)]))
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
    children.append(bus_stop("Terminus", finish_at, heading, (rx, rz)))
    children.append(finish)

    # Checkpoints make a chain: each one switches on the next.
    cp_objs = []
    for k, (name, p, h) in enumerate(checkpoints):
        nxt = ref(*L, "Checkpoints", checkpoints[k + 1][0]) if k + 1 < len(checkpoints) else None
        fields = {"effect": ref(*L, "Checkpoints", name, "Sparkle"),
                  "shineSound": ref(*L, "Checkpoints", name, "Shine") + "#AudioSource"}
        if nxt:
            fields["objectToActive"] = nxt
        cp_objs.append(obj(name, active=(k == 0), position=vec(p[0], 2, p[1]),
                           rotation=[0, h, 0], components=[
                               box_collider((8, 4, 3), trigger=True),
                               comp("CheckPoint", **fields)],
                           children=[
                               obj("Ring", scale=[7, 0.3, 0.3],
                                   position=vec(0, 2, 0), components=[mesh("box", "#FFD84A")]),
                               obj("Sparkle", active=False, scale=[2, 2, 2],
                                   components=[mesh("sphere", "#FFF3A0")]),
                               obj("Shine", components=[comp("AudioSource", clip="shine",
                                                             clipLength=1.2)]),
                           ]))

    pick = []
    pickup_index = {0: 0, 11: 1}.get(index)
    if pickup is not None and pickup_index is not None:
        a, b = segs[pickup]
        p = along(a, b, 0.4)
        h = yaw(a, b)
        rx, rz = town.right_of(*unit(b[0] - a[0], b[1] - a[1]))
        spot = along(a, b, 0.6)
        base = [*L, "Pick-up"]

        def slot(path):
            out = [None, None]
            out[pickup_index] = path
            return out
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
            bus_stop("Shelter", p, h, (rx, rz)),
            obj("Waiting", children=figures(p, (rx, rz), 5)),
            obj("Bus Spot", position=vec(spot[0], 0.2, spot[1]), rotation=[0, h, 0]),
            cut_scene("Boarding", "The passengers climb aboard.",
                      [(0, (p[0] + rx * 14, 4, p[1] + rz * 14), (p[0], 1.5, p[1])),
                       (18, (p[0] + rx * 10 - 8, 6, p[1] + rz * 10), (spot[0], 1.5, spot[1]))],
                      children=figures(spot, (rx, rz), 5, walking=True)),
        ]))

    route = obj("Route", components=[comp("WaypointPath")], children=waypoints)
    level_root = obj(root, active=False, children=[
        route,
        *children,
        obj("Stops", children=stop_objs),
        obj("Checkpoints", children=cp_objs),
        obj("Arrows", children=arrows),
        obj("People", children=people),
        *pick,
    ])

    # Cut-scenes: the opening flies along the route, the ending circles the last stop.
    keys, t = [], 0.0
    step = max(1.0, 40.0 / max(1, len(pts) - 1))
    for k, p in enumerate(pts):
        look = pts[min(k + 1, len(pts) - 1)]
        keys.append((t, (p[0] - 25, 45, p[1] - 25), (look[0], 0, look[1])))
        t += step
    opening = cut_scene(f"Opening {index + 1}", f"{spec['name']}. {spec['intro']}", keys)
    fx, fz = finish_at
    ending = cut_scene(f"Ending {index + 1}", "All passengers delivered. Well driven!", [
        (0, (fx + 20, 8, fz + 20), (fx, 1, fz)),
        (9, (fx - 20, 10, fz + 20), (fx, 1, fz)),
        (18, (fx - 20, 14, fz - 20), (fx, 1, fz)),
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


def bus_stop(name, p, heading, right):
    rx, rz = right
    kx, kz = p[0] + rx * (town.ROAD_WIDTH / 2 + 1.5), p[1] + rz * (town.ROAD_WIDTH / 2 + 1.5)
    return obj(name, children=[
        obj("Lock", tag="Lock", position=vec(p[0], 2, p[1]), rotation=[0, heading, 0],
            components=[box_collider((6, 4, 12), trigger=True), comp("Animator")],
            children=[obj("Bay", position=vec(0, -1.97, 0), scale=[3.2, 0.02, 12],
                          components=[mesh("box", "#D9C44A")])]),
        obj("Shelter", position=vec(kx, 0, kz), rotation=[0, heading, 0], children=[
            obj("Roof", position=vec(0, 2.8, 0), scale=[2, 0.15, 5],
                components=[mesh("box", town.COLORS["shelter"])]),
            obj("Back", position=vec(0.9, 1.4, 0), scale=[0.1, 2.8, 5],
                components=[mesh("box", town.COLORS["glass"]), box_collider((1, 1, 1))]),
            obj("Sign", position=vec(-0.8, 2.2, 2.8), scale=[0.1, 4.4, 0.1],
                components=[mesh("cylinder", town.COLORS["kerb"])]),
        ]),
    ])


def figures(p, right, count, walking=False):
    rx, rz = right
    out = []
    colors = ["#D94F4F", "#4F7FD9", "#E0A040", "#6CB86C", "#A070C0", "#404040"]
    for k in range(count):
        d = town.ROAD_WIDTH / 2 + 2.5 + (k % 2) * 0.8
        s = (k - count / 2) * 0.9
        fx = p[0] + rx * d + rz * s
        fz = p[1] + rz * d - rx * s
        out.append(obj(f"Person {k + 1}", position=vec(fx, 0.9, fz), scale=[0.5, 0.9, 0.5],
                       components=[mesh("capsule", colors[k % len(colors)])]))
    return out


def street_people(name, walkers, p, heading, right):
    rx, rz = right
    group = obj("Walkers", active=False, children=figures(p, (-rx, -rz), 4, walking=True))
    return obj(name, children=[
        obj("Trigger", position=vec(p[0], 2, p[1]), rotation=[0, heading, 0], components=[
            box_collider((7, 4, 3), trigger=True),
            comp("StreetPeopleTrigger", walkPeople=walkers)]),
        group,
    ])


def cut_scene(name, caption, keys, children=None):
    return obj(name, active=False, components=[comp("CutScene", caption=caption, cameraPath=[
        {"time": t, "position": vec(*pos), "lookAt": vec(*look)} for (t, pos, look) in keys])],
        children=children)


def hud(menu_index=MENU_INDEX):
    from ui import button, call, image, loading_panel, panel, rect, slider, text
    H = "/HUD"
    ui = H + "#UiManager"
    gm = "/GameManager#GameManager"
    done = f"{H}/Complete"
    pause_panel = panel("Pause", [
        text("Title", rect(760, 160, 400, 80), "Paused", size=56),
        button("Resume", rect(760, 280, 400, 90), "Resume", [call(ui, "Resume")]),
        button("Restart", rect(760, 390, 400, 90), "Restart", [call(ui, "Restart")]),
        button("Home", rect(760, 500, 400, 90), "Home", [call(ui, "Home")]),
        button("Controls", rect(760, 610, 400, 90), "Change controls",
               [call(ui, "ControlChange")]),
        button("Steering", rect(560, 720, 390, 80), "Steering wheel", [call(ui, "Steering")]),
        button("Arrows", rect(970, 720, 390, 80), "Arrow buttons", [call(ui, "Arrow")]),
        text("Music Label", rect(560, 830, 300, 50), "Music", size=30),
        slider("Music", rect(860, 840, 500, 30), 1, [call(ui, "ChangeVolume")]),
        text("Sound Label", rect(560, 900, 300, 50), "Sound", size=30),
        slider("Sound", rect(860, 910, 500, 30), 1, [call(ui, "ChangeVolumeSound")]),
    ])
    complete = panel("Complete", [
        text("Title", rect(660, 180, 600, 90), "Level complete!", size=60, color=ACCENT_GOLD),
        text("Reward", rect(660, 290, 600, 60), "+1200 coins", size=40),
        text("Total Label", rect(660, 380, 300, 50), "Level time", size=32),
        text("Total", rect(960, 380, 300, 50), "", size=32),
        text("Remaining Label", rect(660, 440, 300, 50), "Time left", size=32),
        text("Remaining", rect(960, 440, 300, 50), "", size=32),
        text("Best Label", rect(660, 500, 300, 50), "Best time", size=32),
        text("Best", rect(960, 500, 300, 50), "", size=32),
        button("Next", rect(660, 620, 600, 100), "Next level", [call(ui, "Next")]),
        button("Restart", rect(660, 740, 290, 90), "Replay", [call(ui, "Restart")]),
        button("Home", rect(970, 740, 290, 90), "Home", [call(ui, "Home")]),
    ])
    fail = panel("Fail", [
        text("Title", rect(660, 200, 600, 90), "Level failed", size=60, color="#E05252"),
        button("Restart", rect(660, 360, 600, 100), "Try again", [call(ui, "Restart")]),
        button("Skip Level", rect(660, 480, 600, 100), "Skip level (video)",
               [call(ui, "SkipLevel")]),
        button("Free Coins", rect(660, 600, 600, 100), "Free coins (video)",
               [call(ui, "CoinAddFree")]),
        button("Home", rect(660, 720, 600, 100), "Home", [call(ui, "Home")]),
    ])
    controls = obj("Controls", active=False, components=[comp("Canvas", sortingOrder=1)],
                   children=[
        obj("Arrows", children=[
            image("Left", rect(60, 800, 200, 200), "#FFFFFF55", sprite="arrow-left"),
            image("Right", rect(300, 800, 200, 200), "#FFFFFF55", sprite="arrow-right"),
            image("Accelerate", rect(1680, 760, 180, 240), "#7CFF7C55", sprite="pedal"),
            image("Brake", rect(1460, 820, 180, 180), "#FF7C7C55", sprite="pedal"),
        ]),
        button("Horn", rect(1500, 620, 140, 110), "Horn", [], color="#F2C23099"),
        obj("Wheel", active=False, children=[
            image("Steering Wheel", rect(60, 700, 320, 320), "#FFFFFF55", sprite="wheel"),
            image("Accelerate", rect(1680, 760, 180, 240), "#7CFF7C55", sprite="pedal"),
            image("Brake", rect(1460, 820, 180, 180), "#FF7C7C55", sprite="pedal"),
        ]),
    ])
    timer = obj("Timer", components=[comp("TimeManager",
        remainingTimeText=f"{H}/Top Bar/Remaining#Text",
        totalTimeText=f"{H}/Top Bar/Total#Text",
        bestTimeText=f"{H}/Top Bar/Best#Text",
        completionPanel=done,
        completionTotalTimeText=f"{done}/Total#Text",
        completionRemainingTimeText=f"{done}/Remaining#Text",
        completionBestTimeText=f"{done}/Best#Text",
        totalLevelTime=300)])
    top = obj("Top Bar", children=[
        image("Back", rect(660, 0, 600, 110), "#14202E99"),
        text("Remaining", rect(860, 10, 200, 60), "05:00", size=52),
        text("Total Label", rect(680, 70, 120, 30), "Total", size=22),
        text("Total", rect(760, 70, 120, 30), "", size=22),
        text("Best Label", rect(1040, 70, 120, 30), "Best", size=22),
        text("Best", rect(1100, 70, 140, 30), "", size=22),
        button("Pause", rect(1780, 20, 110, 110), "II", [call(ui, "Pause")]),
    ])
    return obj("HUD", components=[
        comp("Canvas", sortingOrder=0),
        comp("ClickSound", source=f"{H}/Sounds/Click#AudioSource"),
        comp("CoinSound", coinSound=f"{H}/Sounds/Coin#AudioSource",
             rewardSound=f"{H}/Sounds/Reward#AudioSource"),
        comp("UiManager",
             blackScreen=f"{H}/Black Screen", blackAnimation=f"{H}/Black Animation",
             pauseGame=f"{H}/Pause", completeGame=done, victoryPanel=f"{H}/Victory",
             FailPanel=f"{H}/Fail", instruction=f"{H}/Instruction",
             vehicleControlsCanvas=f"{H}/Controls", engStartBtn=f"{H}/Engine Start",
             filling_Fuel=f"{H}/Fuel/Filling", loading=f"{H}/Loading", skipButton=f"{H}/Skip", sadPanel=f"{H}/Sad",
             arrow=f"{H}/Controls/Arrows", steer=f"{H}/Controls/Wheel",
             Bg_Music="/Music#AudioSource", StartingSound=f"{H}/Engine Sound#AudioSource"),
    ], children=[
        top, timer, controls, fuel_gauge(), speedometer(), hud_sounds(),
        obj("Engine Sound", components=[comp("AudioSource", clip="engine-start",
                                             clipLength=2.5, volume=0.6)]),
        button("Engine Start", rect(810, 800, 300, 120), "Start engine",
               [call(gm, "EngineStartBtn")], active=False, color="#38C172"),
        button("Skip", rect(1660, 960, 220, 90), "Skip >>", [call(gm, "Skip")],
               active=False),
        panel("Instruction", [typed(text("Text", rect(460, 400, 1000, 200), "", size=40))]),
        image("Black Screen", rect(0, 0, 1920, 1080), "#000000FF", active=False),
        image("Black Animation", rect(0, 0, 1920, 1080), "#000000E0", active=False),
        sting(panel("Victory", [typed(text("Title", rect(560, 420, 800, 160), "Victory!",
                                           size=110, color=ACCENT_GOLD))], color="#00000000"),
              "victory", 2.6),
        sting(panel("Sad", [typed(text("Title", rect(560, 440, 800, 120), "Time is up...",
                                       size=80, color="#E05252"))], color="#00000080"),
              "failure", 2.6),
        pause_panel, complete, fail,
        loading_panel("Loading", CITY_INDEX, f"{H}/Loading"),
    ])


ACCENT_GOLD = "#FFD24A"
FUEL = "/HUD/Fuel"


def typed(label):
    """A label typed out behind a cursor the first time it is shown, ticking softly."""
    label["components"] += [comp("AudioSource", clip="type-tick", volume=0.2, clipLength=0.03),
                            comp("TypewriterEffect", delay=0.06, typeSound="type-tick")]
    return label


def sting(panel_obj, clip, length):
    """A panel that plays its sting each time it shows."""
    panel_obj["components"].append(comp("AudioSource", clip=clip, clipLength=length,
                                        playOnAwake=True, volume=0.8))
    return panel_obj


def hud_sounds():
    """The interface's own sounds: button clicks, coins and the reward of a completion."""
    return obj("Sounds", children=[
        obj("Click", components=[comp("AudioSource", clip="click", clipLength=0.05,
                                      volume=0.6)]),
        obj("Coin", components=[comp("AudioSource", clip="coin", clipLength=0.5, volume=0.7)]),
        obj("Reward", components=[comp("AudioSource", clip="reward", clipLength=1.45,
                                       volume=0.7)]),
    ])


def fuel_gauge():
    """The fuel gauge with its warning light, the two refuel buttons the fuel system shows when
    the tank runs dry, the warning for too few coins and the refuelling indicator."""
    from ui import button, image, rect, text
    return obj("Fuel", children=[
        image("Back", rect(30, 20, 420, 110), "#14202E99"),
        text("Label", rect(50, 30, 120, 40), "Fuel", size=28),
        obj("Gauge", components=[comp("Slider", rect=rect(50, 80, 300, 28), value=1,
                                       minValue=0, maxValue=1, interactable=False)]),
        image("Fill", rect(50, 80, 300, 28), "#00FF00FF"),
        beeping(image("Low Fuel Light", rect(370, 60, 60, 60), "#FF3030FF", active=False,
                      sprite="fuel-light")),
        button("Refuel Coins", rect(560, 820, 380, 110), "Refuel (2500 coins)", [],
               active=False, color="#2E86AB"),
        button("Refuel Video", rect(980, 820, 380, 110), "Refuel (video)", [], active=False,
               color="#38C172"),
        text("Not Enough Coins", rect(560, 700, 800, 80), "Not enough coins!", size=44,
             color="#E05252", active=False),
        text("Filling", rect(760, 140, 400, 60), "Filling the tank...", size=36,
             color=ACCENT_GOLD, active=False),
    ])


def beeping(light):
    """The warning light beeps each time it comes on."""
    light["components"].append(comp("AudioSource", clip="fuel-warning", clipLength=0.25,
                                    playOnAwake=True, volume=0.5))
    return light


def speedometer():
    """The dial: a needle turning from 120 degrees at a standstill to -120 at 120 km/h."""
    from ui import image, rect, text
    H = "/HUD/Speedometer"
    return obj("Speedometer", components=[comp("SpeedMeter",
        targets=[f"/Buses/{b['name']}#RigidBody" for b in GARAGE],
        maxSpeed=120, minSpeedArrowAngle=120, maxSpeedArrowAngle=-120,
        speedLabel=f"{H}/Speed#Text", arrow=f"{H}/Needle")], children=[
        image("Dial", rect(1640, 560, 240, 240), "#14202ECC", sprite="dial"),
        image("Needle", rect(1755, 580, 10, 100), "#FF5A36FF"),
        text("Speed", rect(1600, 810, 320, 40), "", size=28),
    ])


GARAGE = [
    dict(name="City Bus", body="#F2C230", stripe="#2E5E9E", length=12.0, height=3.2),
    dict(name="Coach", body="#E8ECEF", stripe="#C0392B", length=12.5, height=3.6),
    dict(name="Electric Bus", body="#5FBF7F", stripe="#1F4E3D", length=11.5, height=3.1),
    dict(name="Articulated", body="#D9534F", stripe="#F5F5F5", length=13.5, height=3.2),
]


def bus(index, spec, park_spots):
    """A drivable garage bus: body, wheels, vehicle controller and the city bus script. Its
    origin is at road level; the wheel objects stand where the wheel centres are."""
    L, H = spec["length"], spec["height"]
    name = spec["name"]
    y = 0.38
    front, rear = L / 2 - 2.7, -L / 2 + 3.3
    spots = [(-1.05, front), (1.05, front), (-1.1, rear), (-0.8, rear), (0.8, rear), (1.1, rear)]
    wheels = [obj(f"Wheel {k}", position=vec(x, y, z), children=[
        obj("Tyre", rotation=[0, 0, 90], scale=[1.0, 0.3, 1.0],
            components=[mesh("cylinder", "#1E1E1E")])]) for k, (x, z) in enumerate(spots)]
    body = [
        obj("Body", position=vec(0, 0.5 + H / 2, 0), scale=[2.5, H, L],
            components=[mesh("box", spec["body"])]),
        obj("Stripe", position=vec(0, 1.3, 0), scale=[2.52, 0.35, L * 0.98],
            components=[mesh("box", spec["stripe"])]),
        obj("Windows", position=vec(0, 0.5 + H * 0.72, 0.3), scale=[2.54, H * 0.32, L * 0.9],
            components=[mesh("box", "#26323DCC")]),
        obj("Windscreen", position=vec(0, 0.5 + H * 0.6, L / 2 + 0.01),
            scale=[2.3, H * 0.55, 0.05], components=[mesh("box", "#2D3E4ECC")]),
    ]
    base = f"/Buses/{name}"
    return obj(name, tag="Player", active=False, components=[
        comp("RigidBody", mass=12000, drag=0.01, centerOfMassOffset=[0, 1.0, 0]),
        box_collider((2.5, H - 0.4, L), center=(0, 0.5 + H / 2, 0)),
        comp("VehicleController", engineRunning=False,
             wheels=[f"{base}/Wheel {k}" for k in range(len(spots))]),
        comp("Animator"),
        comp("Player_Script", player_Position=park_spots),
        comp("VehicleSounds", **{k: f"{base}/Sounds/{n}#AudioSource" for k, n in (
            ("engineIdle", "Engine Idle"), ("engineLoad", "Engine Load"),
            ("brakeHiss", "Brake Hiss"), ("reverseBeep", "Reverse Beep"),
            ("indicator", "Indicator"), ("skid", "Skid"), ("crash", "Crash"), ("horn", "Horn"),
            ("stopChime", "Stop Chime"), ("doorOpen", "Door Open"),
            ("doorClose", "Door Close"))},
             hornButton="/HUD/Controls/Horn#Button", engineVolume=0.45),
        comp("AdvancedFuelSystem",
             fuelSlider=f"{FUEL}/Gauge#Slider", fuelFillImage=f"{FUEL}/Fill#Image",
             lowFuelLight=f"{FUEL}/Low Fuel Light",
             fuelEmptySound=f"{base}/Fuel Empty#AudioSource",
             refuelSound=f"{base}/Refuel#AudioSource",
             coinRefuelButton=f"{FUEL}/Refuel Coins#Button",
             adRefuelButton=f"{FUEL}/Refuel Video#Button",
             notEnoughCoinsWarning=f"{FUEL}/Not Enough Coins"),
    ], children=body + wheels + [
        obj("Fuel Empty", components=[comp("AudioSource", clip="fuel-empty", clipLength=1.5)]),
        obj("Refuel", components=[comp("AudioSource", clip="refuel", loop=True)]),
        bus_sounds(),
    ])


def bus_sound(name, clip, length, volume=1.0, loop=False):
    """A sound the bus makes, heard from where it is (the follow camera keeps it near)."""
    return obj(name, components=[comp("AudioSource", clip=clip, clipLength=length,
                                      volume=volume, loop=loop, spatialBlend=1,
                                      minDistance=20, maxDistance=250)])


def bus_sounds():
    return obj("Sounds", position=vec(0, 1.2, 0), children=[
        bus_sound("Engine Idle", "engine-idle", 1.0, loop=True),
        bus_sound("Engine Load", "engine-load", 1.0, loop=True),
        bus_sound("Brake Hiss", "brake-hiss", 1.3, 0.6),
        bus_sound("Reverse Beep", "reverse-beep", 1.0, 0.35, loop=True),
        bus_sound("Indicator", "indicator", 0.8, 0.5, loop=True),
        bus_sound("Skid", "skid", 1.0, 0.6, loop=True),
        bus_sound("Crash", "crash", 1.2, 0.9),
        bus_sound("Horn", "horn", 0.7, 0.4),
        bus_sound("Stop Chime", "stop-chime", 1.9, 0.6),
        bus_sound("Door Open", "door-open", 1.2, 0.6),
        bus_sound("Door Close", "door-close", 1.2, 0.6),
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
    g = along(a0, b0, 0.3)
    sq = town.node(3, 2)
    jam = town.node(4, 3)
    return obj("Level Extras", children=[
        obj("Guide Arrow", active=False, position=vec(g[0], 6, g[1]),
            rotation=[90, yaw(a0, b0), 0], scale=[3, 3, 3],
            components=[mesh("cone", "#38C172")]),
        obj("Choir", active=False, children=figures((sq[0], sq[1]), (1, 0), 6)),
        obj("Opening Parade", children=[
            obj(f"Float {k}", position=vec(sq[0] - 10 + 7 * k, 1.2, sq[1] + 3.6),
                scale=[2.2, 2.4, 5], components=[mesh("box", c)])
            for k, c in enumerate(["#E85D75", "#5DB7E8", "#F2C230"])]),
        obj("Rush Hour Jam", children=[
            obj(f"Car {k}", position=vec(jam[0] + 3.6, 0.8, jam[1] - 20 + 6 * k),
                scale=[1.9, 1.5, 4.4], components=[mesh("box", c)])
            for k, c in enumerate(["#8E44AD", "#2980B9", "#7F8C8D"])]),
        obj("Rehearsal", children=figures((sq[0], sq[1] + 6), (0, 1), 4)),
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
    buses = [bus(i, spec, park_paths) for i, spec in enumerate(GARAGE)]
    props = []
    for i in range(len(LEVELS)):
        start = lane_points(crossings(LEVELS[i]["route"]))[0]
        props.append(obj(f"Opening Props {i + 1}", children=figures(start, (1, 0), 3)))
    manager = obj("GameManager", components=[comp("GameManager",
        bgMusic="/Music",
        vehicleCam="/Main Camera",
        trafficManager="/Traffic/Manager",
        trafficSpawn="/Traffic/Spawner",
        players=[f"/Buses/{b['name']}" for b in buses],
        mainCam="/Main Camera#Camera",
        cityModeLevelInfo=records,
        showObjects=[f"/Level Extras/{n}" for n in
                     ("Guide Arrow", "Choir", "Opening Parade", "Rush Hour Jam", "Rehearsal")],
        skipObject=[f"/Skip Props/{p['name']}" for p in props])])
    camera = obj("Main Camera", position=vec(0, 10, -20), components=[
        comp("Camera", enabled=False),
        comp("AudioListener"),
        comp("FollowCamera", height=5.5, distance=15, pitch=12)])
    music = obj("Music", components=[comp("AudioSource", clip="city-music", loop=True,
                                          playOnAwake=True, volume=0.35, music=True)])
    return {"objects": [
        manager, camera, music, hud(), traffic(), extras(),
        obj("Buses", children=buses),
        obj("Park Spots", children=parks),
        obj("Levels", children=levels),
        obj("Cut-scenes", children=cuts),
        obj("Skip Props", children=props),
    ]}
