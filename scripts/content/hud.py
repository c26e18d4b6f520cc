"""The city's HUD: the top bar with the clock, the fuel gauge, the speedometer, the touch
controls, the engine-start and skip buttons, and the pause, completion, failure and loading
panels."""

import world_edge
from objects import CITY_INDEX, comp, obj, vec
from scene_sounds import beeping, interface_sounds, sting, ticking
from ui import (WHITE, button, call, image, loading_panel, panel, rect, text, unfocused,
                video_button, volume_sliders)

ACCENT_GOLD = "#FFD24A"
FUEL = "/HUD/Fuel"


def hud(bus_paths, manager="/GameManager#GameManager", next_op="Next", skip_op="SkipLevel",
        scene_index=CITY_INDEX, engine_op="EngineStartBtn", instruction=None, fuel=True,
        extras=(), hints=(), finish_name="Last stop"):
    """The "HUD" object; bus_paths are the drivable buses whose speed the dial shows. A mode
    other than the city names its manager, its next and skip operations and its scene index;
    instruction holds the instruction panel's own widgets (a typed label by default), extras
    further widgets of the mode and hints labels shown with the driving controls; finish_name
    is what the guide calls the level's finish."""
    H = "/HUD"
    ui = H + "#UiManager"
    gm = manager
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
        *volume_sliders(ui, 830),
    ])
    complete = panel("Complete", [
        text("Title", rect(660, 180, 600, 90), "Level complete!", size=60, color=ACCENT_GOLD),
        text("Reward", rect(660, 290, 600, 60), "+1200 coins", size=40),
        text("Taken Label", rect(660, 370, 300, 50), "Your time", size=32),
        obj("Taken", components=[
            comp("Text", rect=rect(960, 370, 300, 50), text="", fontSize=32, color=WHITE),
            comp("TimeTakenLabel", label=f"{done}/Taken#Text")]),
        text("Total Label", rect(660, 425, 300, 50), "Time allowed", size=32),
        text("Total", rect(960, 425, 300, 50), "", size=32),
        text("Remaining Label", rect(660, 480, 300, 50), "Time left", size=32),
        text("Remaining", rect(960, 480, 300, 50), "", size=32),
        text("Best Label", rect(660, 535, 300, 50), "Best time", size=32),
        text("Best", rect(960, 535, 300, 50), "", size=32),
        button("Next", rect(660, 630, 600, 100), "Next level", [call(ui, next_op)]),
        button("Restart", rect(660, 750, 290, 90), "Replay", [call(ui, "Restart")]),
        button("Home", rect(970, 750, 290, 90), "Home", [call(ui, "Home")]),
    ])
    fail = panel("Fail", [
        text("Title", rect(660, 200, 600, 90), "Level failed", size=60, color="#E05252"),
        button("Restart", rect(660, 360, 600, 100), "Try again", [call(ui, "Restart")]),
        video_button("Skip Level", rect(660, 480, 600, 100), "Skip level (video)",
                     [call(ui, skip_op)]),
        video_button("Free Coins", rect(660, 600, 600, 100), "Free coins (video)",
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
        # H sounds it; Enter while driving must not.
        unfocused(button("Horn", rect(1500, 620, 140, 110), "Horn", [], color="#F2C23099")),
        obj("Wheel", active=False, children=[
            image("Steering Wheel", rect(60, 700, 320, 320), "#FFFFFF55", sprite="wheel"),
            image("Accelerate", rect(1680, 760, 180, 240), "#7CFF7C55", sprite="pedal"),
            image("Brake", rect(1460, 820, 180, 180), "#FF7C7C55", sprite="pedal"),
        ]),
        *hints,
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
        button("View", rect(1780, 150, 110, 80), "View",
               [call("/Main Camera#FollowCamera", "NextView")]),
    ])
    # The way to the route's next stop, beside the clock.
    guide = route_guide(f"{H}/Guide", finish_name)
    sound_components, sounds = interface_sounds(H)
    return obj("HUD", components=[
        comp("Canvas", sortingOrder=0),
        *sound_components,
        comp("UiManager",
             blackScreen=f"{H}/Black Screen", blackAnimation=f"{H}/Black Animation",
             pauseGame=f"{H}/Pause", completeGame=done, victoryPanel=f"{H}/Victory",
             FailPanel=f"{H}/Fail", instruction=f"{H}/Instruction",
             vehicleControlsCanvas=f"{H}/Controls", engStartBtn=f"{H}/Engine Start",
             **({"filling_Fuel": f"{H}/Fuel/Filling"} if fuel else {}),
             loading=f"{H}/Loading", skipButton=f"{H}/Skip",
             sadPanel=f"{H}/Sad",
             arrow=f"{H}/Controls/Arrows", steer=f"{H}/Controls/Wheel",
             Bg_Music="/Music#AudioSource", StartingSound=f"{H}/Engine Sound#AudioSource"),
    ], children=[
        top, guide, timer, controls, *([fuel_gauge()] if fuel else []), speedometer(bus_paths),
        sounds,
        obj("Engine Sound", components=[comp("AudioSource", clip="engine-start",
                                             clipLength=2.5, volume=0.6)]),
        engine_start(gm, engine_op),
        button("Skip", rect(1660, 260, 230, 90), "Skip >>", [call(gm, "Skip")],
               active=False),
        panel("Instruction", instruction or [typed(text("Text", rect(460, 400, 1000, 200), "",
                                                         size=40))]),
        image("Black Screen", rect(0, 0, 1920, 1080), "#000000FF", active=False),
        image("Black Animation", rect(0, 0, 1920, 1080), "#000000E0", active=False),
        sting(panel("Victory", [typed(text("Title", rect(560, 420, 800, 160), "Victory!",
                                           size=110, color=ACCENT_GOLD))], color="#00000000"),
              "victory", 2.6),
        sting(panel("Sad", [typed(text("Title", rect(560, 440, 800, 120), "Time is up...",
                                       size=80, color="#E05252"))], color="#00000080"),
              "failure", 2.6),
        *extras, *world_edge.notice_widgets(), pause_panel, complete, fail,
        loading_panel("Loading", scene_index, f"{H}/Loading"),
    ])


def engine_start(gm, operation):
    """The engine-start prompt, with the level's instruction over it."""
    prompt = button("Engine Start", rect(810, 800, 300, 120), "Start engine",
                    [call(gm, operation)], active=False, color="#38C172")
    prompt["children"].append(obj("Instruction", components=[
        comp("Image", rect=rect(410, 620, 1100, 150), color="#14202EE6"),
        comp("Text", rect=rect(430, 630, 1060, 130), text="", fontSize=36, color=WHITE),
        comp("InstructionText", label="/HUD/Engine Start/Instruction#Text")]))
    return prompt


def route_guide(path, finish_name="Last stop"):
    """The guide at `path` (its last part names it): an arrow along the road to the route's
    next target under "/Levels", the target's name and distance, and the route marker."""
    return obj(path.rsplit("/", 1)[1], components=[comp("GuideArrow", levels="/Levels",
                                                        finishName=finish_name,
                                                        arrow=f"{path}/Arrow",
                                                        panel=f"{path}/Back",
                                                        distanceLabel=f"{path}/Distance#Text",
                                                        marker="/Route Marker")],
               children=[
        image("Back", rect(1270, 0, 440, 110), "#14202E99"),
        obj("Arrow", components=[comp("Image", rect=rect(1284, 8, 94, 94), color="#00000000",
                                      sprite="guide")]),
        text("Distance", rect(1390, 28, 310, 54), "", size=32),
    ])


def route_marker():
    """The column of light the HUD's guide stands on the route's next stop; every scene with
    the HUD has one."""
    return obj("Route Marker", active=False, children=[
        obj("Light", position=vec(0, 6, 0), scale=[1.6, 12, 1.6],
            components=[comp("MeshRenderer", mesh="cylinder", color="#FFE06680")])])


def typed(label):
    """A label typed out behind a cursor the first time it is shown, ticking softly."""
    label["components"].append(comp("TypewriterEffect", delay=0.06, typeSound=ticking(label)))
    return label


def fuel_gauge():
    """The fuel gauge with its warning light, the two refuel buttons the fuel system shows when
    the tank runs dry, the warning for too few coins and the refuelling indicator."""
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
        video_button("Refuel Video", rect(980, 820, 380, 110), "Refuel (video)", [],
                     active=False, color="#38C172"),
        text("Not Enough Coins", rect(560, 700, 800, 80), "Not enough coins!", size=44,
             color="#E05252", active=False),
        text("Filling", rect(760, 140, 400, 60), "Filling the tank...", size=36,
             color=ACCENT_GOLD, active=False),
    ])


def speedometer(bus_paths):
    """The dial: a needle turning about its foot from 120 degrees at a standstill to -120 at
    120 km/h; the speed, and under it a word while the bus is going backwards."""
    H = "/HUD/Speedometer"
    return obj("Speedometer", components=[comp("SpeedMeter",
        targets=[f"{p}#RigidBody" for p in bus_paths],
        maxSpeed=120, minSpeedArrowAngle=120, maxSpeedArrowAngle=-120,
        speedLabel=f"{H}/Speed#Text", arrow=f"{H}/Needle")], children=[
        image("Dial", rect(1660, 400, 220, 220), "#14202ECC", sprite="dial"),
        obj("Needle", components=[comp("Image", rect=rect(1765, 420, 10, 90),
                                       color="#FF5A36FF", pivot=[0.5, 1])]),
        text("Speed", rect(1590, 630, 330, 40), "", size=28),
        obj("Reverse", components=[
            comp("Text", rect=rect(1590, 672, 330, 40), text="", fontSize=28,
                 color=ACCENT_GOLD),
            comp("ReverseLabel", targets=[f"{p}#VehicleController" for p in bus_paths],
                 label=f"{H}/Reverse#Text")]),
    ])
