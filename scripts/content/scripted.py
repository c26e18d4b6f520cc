"""The scripted city: two levels played as fixed sequences (City_Mode_Gameplay). Each level is a
title, a route through the town with a finish at its end, an opening cut-scene during which
passengers walk to the bus door, and an ending; the bus leaves a depot through a barrier."""

import math

import garage
import hud as level_hud
import props
import town
import world_edge
from objects import box_collider, comp, cut_scene, mesh, obj, vec
from town import along, crossings, lane_points, unit, yaw
from ui import ACCENT, WHITE, button, call, image, panel, rect, text, volume_sliders

S = "/Scripted City"
GAMEPLAY = f"{S}#City_Mode_Gameplay"
BUS = "/Bus"
BUS_LENGTH = 12.0
SEATS = 5

LEVELS = [
    dict(title="Level 1: Morning run", route=[(1, 2), (3, 2), (3, 4), (4, 4)],
         opening=55, ending=10,
         caption="The depot opens. Passengers are on their way to the first bus of the day."),
    dict(title="Level 2: Harbour shuttle", route=[(4, 1), (4, 3), (2, 3), (2, 5)],
         opening=14.3, ending=9,
         caption="Doors open: the harbour crowd climbs aboard."),
]


def route_of(nodes):
    """Waypoints over the lane of a walk of crossings, slowing for each corner; the finish
    stands at 0.6 of the last block and the route runs a little past it."""
    pts = lane_points(crossings(nodes))
    segs = list(zip(pts, pts[1:]))
    wps = []
    for s, (a, b) in enumerate(segs):
        if s == 0:
            wps.append(("WP start", along(a, b, 0.15), 0))
        last = s == len(segs) - 1
        for f in ((0.35, 0.6, 0.8) if last else (0.35, 0.65)):
            wps.append((f"WP {s} {f}", along(a, b, f), 0))
        if not last:
            wps.append((f"WP {s} end", b, 18))
    waypoints = [obj(name, position=vec(p[0], 0, p[1]),
                     components=[comp("Waypoint", speedLimitKmh=limit)] if limit else None)
                 for name, p, limit in wps]
    return segs, obj("Route", components=[comp("WaypointPath")], children=waypoints)


def door_side(a, b):
    """The kerb side of a bus heading from a to b (right-hand traffic): its right."""
    return town.right_of(*unit(b[0] - a[0], b[1] - a[1]))


def level(index, spec):
    segs, route = route_of(spec["route"])
    a, b = segs[0]
    start = along(a, b, 0.15)
    heading = yaw(a, b)
    fa, fb = segs[-1]
    finish = along(fa, fb, 0.6)
    end_heading = yaw(fa, fb)
    path = f"/Levels/Level {index + 1}"
    arrows = []
    for k, ((p, q), (_, r)) in enumerate(zip(segs, segs[1:])):
        at = along(p, q, 0.85)
        arrows.append(props.turn_arrow(f"Arrow {k + 1}", at, yaw(p, q), yaw(q, r)))
    extras = []
    if index == 1:
        # The harbour's gate swings open for the bus on the last street and shuts behind it.
        extras.append(props.swing_gate("Harbour Gate", f"{path}/Harbour Gate",
                                       along(fa, fb, 0.3), end_heading, width=12))
    content = obj(f"Level {index + 1}", active=False, children=extras + [
        route,
        obj("Finish", tag="Finish", position=vec(finish[0], 1.5, finish[1]),
            rotation=[0, end_heading, 0], components=[
                box_collider((7, 3, 6), trigger=True),
                comp("TriggerEvents", onEnter=[call(GAMEPLAY, "Final_0")]),
                mesh("box", "#38C17255")]),
        obj("Arrows", children=arrows),
        text("Title", rect(40, 30, 700, 60), spec["title"], size=40),
    ])
    return dict(content=content, start=(start, heading), finish=(finish, end_heading),
                segs=segs, path=path)


def bus():
    """The scripted levels' bus: held (kinematic) until the start button, with a sliding front
    door on its kerb side and seats that fill as passengers board."""
    spec = dict(body="#3FA7D6", stripe="#F5F5F5", length=BUS_LENGTH, height=3.2)
    body, wheels, wheel_paths = garage.chassis(spec, BUS)
    H = spec["height"]
    return obj("Bus", tag="Player", active=False, components=[
        comp("RigidBody", mass=12000, drag=0.01, isKinematic=True,
             centerOfMassOffset=[0, 1.0, 0]),
        box_collider((2.5, H - 0.4, BUS_LENGTH), center=(0, 0.5 + H / 2, 0)),
        comp("VehicleController", engineRunning=True, wheels=wheel_paths),
        world_edge.back_on_road(*town.EDGE),
        comp("AudioSource", clip="engine-idle", loop=True),
        # The door's: its "open" slides the leaf (or the model's doors) aside.
        comp("Animator"),
    ], children=body + [
        obj("Door", position=vec(1.27, 0, BUS_LENGTH / 2 - 1.2), children=[
                # The leaf slides back along the side as the door opens.
                obj("Leaf", position=vec(0.03, 1.6, 0), scale=[0.06, 2.6, 1.3], components=[
                    mesh("box", "#1D3F55"),
                    props.pose(f"{BUS}#Animator", seconds=0.8, parameter="open",
                               onOffset=[0.12, 0, -1.35])]),
            ]),
        props.seats("Seats", SEATS, BUS_LENGTH),
        *wheels,
    ])


def door_walk(stand, heading, right):
    """From a stop beside the road to the door of a bus standing at `stand` facing `heading`."""
    rx, rz = right
    fx, fz = unit(*_dir(heading))
    door = (stand[0] + fx * (BUS_LENGTH / 2 - 1.2) + rx * 1.6,
            stand[1] + fz * (BUS_LENGTH / 2 - 1.2) + rz * 1.6)
    kerb = (door[0] + rx * 4.5, door[1] + rz * 4.5)
    return kerb, door


def _dir(heading):
    h = math.radians(heading)
    return (math.sin(h), math.cos(h))


def opening_people(index, info):
    """The opening's passengers: in level 1 they come along the pavement and reach the door
    about when it opens (46 s); in level 2 the door is open from the start."""
    (stand, heading) = info["start"]
    a, b = info["segs"][0]
    right = door_side(a, b)
    kerb, door = door_walk(stand, heading, right)
    fx, fz = _dir(heading)
    if index == 0:
        # 60 m back along the pavement at 1.3 m/s, then across to the door.
        far = (kerb[0] - fx * 58, kerb[1] - fz * 58)
        walk = [far, kerb, door]
    else:
        walk = [kerb, door]
    name = "Boarding"
    cut = f"/Cut-scenes/Opening {index + 1}"
    return props.boarding(name, f"{cut}/{name}", walk, f"{BUS}/Seats", SEATS)


def depot(info):
    """The bus depot of level 1: a yard behind the start with a barrier the bus leaves by."""
    (stand, heading) = info["start"]
    fx, fz = _dir(heading)
    gate_at = (stand[0] + fx * 12, stand[1] + fz * 12)
    path = "/Depot/Exit Gate"
    rx, rz = town.right_of(fx, fz)
    # Across from the kerb, where the passengers come from.
    shed_at = (stand[0] - fx * 4 - rx * 10, stand[1] - fz * 4 - rz * 10)
    return obj("Depot", children=[
        props.barrier_gate("Exit Gate", path, gate_at, heading, width=8),
        obj("Shed", position=vec(shed_at[0], 3, shed_at[1]), rotation=[0, heading, 0],
            scale=[8, 6, 20], components=[mesh("box", "#8C7B6B"), box_collider((1, 1, 1))]),
    ])


def scene():
    levels = [level(i, spec) for i, spec in enumerate(LEVELS)]
    l0, l1 = levels

    def spot(name, at):
        (p, h) = at
        return obj(name, position=vec(p[0], 0.2, p[1]), rotation=[0, h, 0])
    spare = (l0["start"][0], l0["start"][1])
    starts = obj("Bus Spots", children=[
        spot("Level 1 Start", l0["start"]), spot("Spare", spare),
        spot("Level 1 End", l0["finish"]), spot("Level 2 Start", l1["start"]),
        spot("Level 2 End", l1["finish"])])
    spots = [f"/Bus Spots/{n}" for n in
             ("Level 1 Start", "Spare", "Level 1 End", "Level 2 Start", "Level 2 End")]

    cuts = []
    for i, (info, spec) in enumerate(zip(levels, LEVELS)):
        (p, h) = info["start"]
        fx, fz = _dir(h)
        rx, rz = town.right_of(fx, fz)
        look = (p[0], 1.5, p[1])
        door = (p[0] + fx * 4 + rx * 2, 1.5, p[1] + fz * 4 + rz * 2)
        cuts.append(cut_scene(f"Opening {i + 1}", spec["caption"], [
            # High over the street ahead of the bus, where no building stands.
            (0, (p[0] + fx * 40 - rx * 3, 30, p[1] + fz * 40 - rz * 3), look),
            # Down on the pavement ahead of the bus, looking back at its door.
            (spec["opening"] * 0.5, (p[0] + rx * 6 + fx * 20, 4, p[1] + rz * 6 + fz * 20),
             door),
            (spec["opening"], (p[0] + rx * 6.5 + fx * 13, 2.6, p[1] + rz * 6.5 + fz * 13),
             door),
        ], children=[opening_people(i, info)]))
        (q, qh) = info["finish"]
        gx, gz = _dir(qh)
        sx, sz = town.right_of(gx, gz)
        # Along the street, from behind the parked bus round to the front of it.
        cuts.append(cut_scene(f"Ending {i + 1}", "Journey's end. Well driven!", [
            (0, (q[0] - gx * 22 - sx * 4, 8, q[1] - gz * 22 - sz * 4), (q[0], 1, q[1])),
            (spec["ending"], (q[0] + gx * 22 - sx * 4, 12, q[1] + gz * 22 - sz * 4),
             (q[0], 1, q[1])),
        ]))

    # The level flow's pause, as the other modes have it: the button shows with the driving
    # controls; the panel resumes, goes home and sets the volumes. The story city keeps no
    # countdown, so the flow controller makes no timer here: its clock counts the time driven.
    ui = "/HUD#UiManager"
    pause_panel = panel("Pause", [
        text("Title", rect(760, 200, 400, 80), "Paused", size=56),
        button("Resume", rect(760, 320, 400, 90), "Resume", [call(ui, "Resume")]),
        button("Home", rect(760, 430, 400, 90), "Home", [call(ui, "Home")]),
        *volume_sliders(ui, 580),
    ])
    hud = obj("HUD", components=[
        comp("Canvas", sortingOrder=0),
        comp("UiManager", pauseGame="/HUD/Pause", vehicleControlsCanvas="/HUD/Controls",
             Bg_Music="/Music#AudioSource"),
    ], children=[
        obj("Game Panel", children=[
            image("Top", rect(0, 0, 1920, 100), "#14202E66"),
        ]),
        # Under the end panel, which covers it.
        level_hud.speedometer([BUS] * len(garage.GARAGE)),
        panel("End Panel", [
            text("Title", rect(560, 300, 800, 100), "Level complete!", size=64, color=ACCENT),
            button("Next", rect(710, 560, 500, 120), "Next", [call(GAMEPLAY, "Next")]),
        ]),
        button("Start", rect(810, 800, 300, 120), "Start", [call(GAMEPLAY, "Engine_Start")],
               active=False),
        obj("Controls", active=False, components=[comp("Canvas", sortingOrder=1)], children=[
            image("Left", rect(60, 800, 200, 200), "#FFFFFF55", sprite="arrow-left"),
            image("Right", rect(300, 800, 200, 200), "#FFFFFF55", sprite="arrow-right"),
            image("Accelerate", rect(1680, 760, 180, 240), "#7CFF7C55", sprite="pedal"),
            image("Brake", rect(1460, 820, 180, 180), "#FF7C7C55", sprite="pedal"),
            button("Pause", rect(1780, 120, 110, 110), "II", [call(ui, "Pause")]),
            # The guide, the clock and the first level's hint show while the player drives,
            # and go with the controls when the closing takes the bus.
            obj("Clock", children=[
                image("Back", rect(760, 0, 400, 110), "#14202E99"),
                obj("Time", components=[
                    comp("Text", rect=rect(860, 10, 200, 60), text="", fontSize=52,
                         color=WHITE),
                    comp("DrivingClock", label="/HUD/Controls/Clock/Time#Text")]),
                text("Label", rect(760, 70, 400, 30), "Time driven", size=22),
            ]),
            level_hud.route_guide("/HUD/Controls/Guide", finish_name="Finish"),
            text("Hint", rect(560, 120, 800, 60), "Follow the arrows to the finish", size=36,
                 active=False),
        ]),
        *world_edge.notice_widgets(),
        pause_panel,
    ])
    camera = obj("Main Camera", position=vec(0, 10, -20), components=[
        comp("Camera", enabled=False),
        comp("FollowCamera", height=5.5, distance=15, pitch=12)])
    music = obj("Music", components=[comp("AudioSource", clip="city-music", loop=True,
                                          playOnAwake=True, volume=0.6)])
    gameplay = obj("Scripted City", components=[comp(
        "City_Mode_Gameplay",
        Player=BUS,
        Nature="/Nature",
        Vehicle_Camera_Control="/Main Camera",
        Vehicle_Camera="/Main Camera",
        Vehicle_Car_Controls="/HUD/Controls",
        Start_Button="/HUD/Start",
        SL_0=["/Levels/Level 1/Arrows"],
        Level_No=[l0["path"], l1["path"]],
        Cut_Scene=["/Cut-scenes/Opening 1", "/Cut-scenes/Opening 2"],
        End_Scene=["/Cut-scenes/Ending 1", "/Cut-scenes/Ending 2"],
        OpenThings=["/HUD/Controls/Hint"],
        Canvase_Panel=["/HUD/Game Panel", "/HUD/End Panel"],
        Player_Start_0=spots,
        Sky_M={"horizon": "#F6C99B", "zenith": "#4C6FA8"},
        Door=f"{BUS}#Animator",
        Back_Music="/Music#AudioSource")])
    return {"objects": [
        gameplay, camera, music, hud, bus(), starts,
        # The town, switched on by the scripted city as it starts.
        {"name": "Nature", "template": "mirva envir", "active": False},
        depot(l0), props.town_life("Surroundings"), world_edge.edge(*town.EDGE),
        obj("Levels", children=[l0["content"], l1["content"]]), level_hud.route_marker(),
        obj("Cut-scenes", children=cuts),
    ]}
