"""The main menu scene: menu, garage, mode choice, level selection, settings and the overlays."""

import garage
from objects import (CITY_INDEX, OFFROAD_INDEX, OPEN_WORLD_INDEX, PARKING_INDEX, SCRIPTED_INDEX,
                     build_list, comp, obj)
from scene_sounds import interface_sounds, menu_music
from ui import (ACCENT, PANEL, button, call, image, loading_panel, panel, rect, slider, text,
                video_button)

M = "/Menu"
MENU = f"{M}#Main_Menu"

LOCKED = "#5A6470"
# Dialogs that open over another panel: lighter than it, so the card stands out.
DIALOG = "#2B3D55FF"


def scene_present(index):
    return any(s["index"] == index and s.get("file") for s in build_list().values())


def loader(name, scene_index, path):
    """A loading panel. While its scene is not part of the build, the load stops with a logged
    error; the panel then says so, with no bar, and offers a way back."""
    p = loading_panel(name, scene_index, path)
    if not scene_present(scene_index):
        del p["components"][1]["fields"]["progressBar"]
        p["children"] = [
            text("Title", rect(660, 440, 600, 80), "Coming soon", size=48),
            text("Not Yet", rect(460, 540, 1000, 60), "This mode is not built yet.", size=40),
            button("Back", rect(760, 660, 400, 110), "Back", [show(path, False)]),
        ]
    return p


def with_component(o, *components):
    o["components"].extend(components)
    return o


def op(name, argument=None):
    return call(MENU, name, argument)


def show(path, on=True):
    return call(path, "SetActive", on)


def level_button(name, r, number, clicks):
    """A level button; its first child is the lock icon that the level screen switches."""
    x, y, w, h = r
    return obj(name, components=[
        comp("Image", rect=r, color=ACCENT),
        comp("Button", rect=r, onClick=clicks),
    ], children=[
        image("Lock", rect(x + w - 46, y + 6, 40, 40), LOCKED),
        text("Label", rect(x, y, w, h), str(number), size=44),
    ])


def level_screen(name, component, count, scene_index, back, skip):
    path = f"{M}/{name}"
    columns = 6 if count <= 12 else 5
    buttons = []
    for i in range(count):
        col, row = i % columns, i // columns
        r = rect(330 + col * 220, 260 + row * 200, 180, 160)
        buttons.append(level_button(f"Level {i + 1}", r, i + 1,
                                    [call(f"{path}#{component}", "LevelSelection", i)]))
    return obj(name, active=False, components=[
        comp("Image", rect=rect(0, 0, 1920, 1080), color="#14202EF2"),
        comp(component, levelButtons=[f"{path}/Buttons/Level {i + 1}" for i in range(count)],
             loading=f"{path}/Loading"),
    ], children=[
        text("Title", rect(560, 110, 800, 100), f"{name}", size=64),
        obj("Buttons", children=buttons),
        video_button("Skip", rect(1380, 900, 360, 110), "Unlock next", [op(skip)]),
        button("Back", rect(180, 900, 300, 110), "Back", back),
        loader("Loading", scene_index, f"{path}/Loading"),
    ])


def scripted_screen(name, count):
    """The scripted city's level selection (LevelSelection). Level 1 is open from the start;
    each later one opens once the level before it has been closed (the scripted city writes
    its "UnlockLevel" key at the end of that level's closing)."""
    path = f"{M}/{name}"
    selection = f"{path}#LevelSelection"
    buttons, locks = [], []
    for i in range(count):
        r = rect(560 + i * 440, 360, 360, 260)
        x, y, w, h = r
        buttons.append(obj(f"Level {i + 1}", components=[
            comp("Image", rect=r, color=ACCENT),
            comp("Button", rect=r, interactable=(i == 0),
                 onClick=[call(selection, "LevelSelect", i)]),
        ], children=[text("Label", r, f"Level {i + 1}", size=52)]))
        locks.append(image(f"Lock {i + 1}", r, "#2B3542D0", active=(i > 0), children=[
            text("Label", rect(x, y + h - 70, w, 60), "Locked", size=36)]))
    return obj(name, active=False, components=[
        comp("Image", rect=rect(0, 0, 1920, 1080), color="#14202EF2"),
        comp("LevelSelection",
             Lockbtn=[f"{path}/Locks/Lock {i + 1}" for i in range(count)],
             UnLockbtn=[f"{path}/Buttons/Level {i + 1}" for i in range(count)],
             LevelPanel=f"{path}/Buttons", LoadingPanel=f"{path}/Loading"),
    ], children=[
        text("Title", rect(560, 110, 800, 100), name, size=64),
        obj("Buttons", children=buttons),
        obj("Locks", children=locks),
        button("Back", rect(180, 900, 300, 110), "Back", [show(path, False), show(f"{M}/Mode")]),
        loader("Loading", SCRIPTED_INDEX, f"{path}/Loading"),
    ])


def scene():
    shop = f"{M}/Garage"
    records = garage.bus_records(shop)
    settings = f"{M}/Settings"
    camera = obj("Showroom Camera", position=[0, 4.5, -20], rotation=[8, 0, 0],
                 components=[comp("Camera", fieldOfView=50)])
    light = obj("Sun", rotation=[50, 30, 0], components=[comp("Light", intensity=1.1)])
    # Created with the first menu and kept for the whole run, so every later city completion
    # reaches it; the copy in a reloaded menu removes itself.
    achievements = obj("Achievement Manager", components=[comp("AchievementManager")])
    sound_components, sounds = interface_sounds(M)
    return {"objects": [achievements, camera, light, obj("Menu", components=[
        comp("Canvas"),
        menu_music(),
        *sound_components,
        comp("Main_Menu",
             coinsTexts=[f"{M}/Top Bar/Coins#Text", f"{M}/Get Coins/Coins#Text"],
             Canvase=M,
             Button=f"{settings}/Buttons/Chosen",
             Steering=f"{settings}/Steering/Chosen",
             Tilt=f"{settings}/Tilt/Chosen",
             notification=f"{shop}/Not Enough Coins",
             selectbtn=f"{shop}/Select",
             buybtn=f"{shop}/Buy",
             adBtn=f"{shop}/Watch Video",
             loading=f"{shop}/Loading",
             menuPanel=f"{M}/Main",
             exitPanel=f"{M}/Exit",
             garagePanel=shop,
             settingPanel=settings,
             modePanel=f"{M}/Mode",
             levelCity=f"{M}/City Levels",
             levelPark=f"{M}/Parking Levels",
             levelOffroad=f"{M}/Off-Road Levels",
             plusPanel=f"{M}/Get Coins",
             achievementPanel=f"{M}/Achievements",
             loadingOpenMode=f"{M}/Open World Loading",
             BusData=records,
             priceText=f"{shop}/Price#Text",
             busindex=0),
    ], children=[
        sounds,
        image("Background", rect(0, 0, 1920, 1080), "#1B2A41"),
        panel("Main", active=True, color="#00000000", children=[
            text("Title", rect(560, 140, 800, 140), "Busline", size=120, color=ACCENT),
            button("Play", rect(710, 380, 500, 120), "Play",
                   [op("ButtonStart"), op("IsBusLocked")]),
            button("Settings", rect(710, 530, 500, 100), "Settings", [op("Setting_Button")]),
            button("Achievements", rect(710, 660, 500, 100), "Achievements",
                   [op("AchivePanel")]),
            button("Exit", rect(710, 790, 500, 100), "Exit", [op("Exit_Button")]),
            button("Rate Us", rect(80, 900, 300, 90), "Rate us", [op("RateUs")]),
            button("More Games", rect(400, 900, 300, 90), "More games", [op("MoreGame")]),
            button("Privacy", rect(720, 900, 300, 90), "Privacy", [op("PrivacyLink")]),
            button("Parking Title", rect(1220, 900, 300, 90), "Bus Parking",
                   [op("OtherTitle1")]),
            button("Off-Road Title", rect(1540, 900, 300, 90), "Off-Road Bus",
                   [op("OtherTitle2")]),
        ]),
        panel("Garage", color="#00000000", children=[
            garage.showroom(),
            # The keyboard starts on the first button: Select, then Buy in its place.
            button("Select", rect(760, 880, 400, 120), "Select", [op("SelectBtn")]),
            button("Buy", rect(560, 880, 380, 120), "Buy", [op("BuyBtn")], active=False),
            video_button("Watch Video", rect(980, 880, 380, 120), "Watch video to unlock",
                         [op("LoadRewardedAd")], active=False),
            button("Previous", rect(120, 470, 160, 140), "<", [op("ChangePlayerButton", -1)]),
            button("Next", rect(1640, 470, 160, 140), ">", [op("ChangePlayerButton", 1)]),
            text("Price", rect(660, 780, 600, 70), "UNLOCKED", size=48),
            button("Back", rect(120, 900, 300, 110), "Back",
                   [show(shop, False), show(f"{M}/Main")]),
            panel("Not Enough Coins", r=rect(560, 340, 800, 400), color=DIALOG, children=[
                text("Message", rect(600, 380, 720, 120), "Not enough coins", size=52),
                button("Get Coins", rect(600, 580, 340, 110), "Get coins",
                       [show(f"{shop}/Not Enough Coins", False), op("PlusCoinPanel")]),
                button("OK", rect(980, 580, 340, 110), "OK",
                       [show(f"{shop}/Not Enough Coins", False)]),
            ]),
            panel("Loading", color="#0B1220E6", children=[
                text("Title", rect(660, 480, 600, 100), "Loading...", size=56),
            ]),
        ]),
        panel("Mode", children=[
            text("Title", rect(560, 110, 800, 100), "Choose a mode", size=64),
            button("City", rect(260, 360, 320, 300), "City", [op("City")]),
            button("Parking", rect(620, 360, 320, 300), "Parking", [op("ParkingMode")]),
            button("Off-Road", rect(980, 360, 320, 300), "Off-Road", [op("OffRoadMode")]),
            button("Open World", rect(1340, 360, 320, 300), "Open World", [op("OpenMode")]),
            button("Scripted City", rect(710, 720, 500, 120), "City Story",
                   [show(f"{M}/Mode", False), show(f"{M}/City Story")]),
            button("Back", rect(180, 900, 300, 110), "Back", [op("Mode_Back_Button")]),
        ]),
        level_screen("City Levels", "LevelManager", 12, CITY_INDEX,
                     [op("City_Back")], "SkipLevel"),
        level_screen("Parking Levels", "LevelManagerParking", 12, PARKING_INDEX,
                     [show(f"{M}/Parking Levels", False), show(f"{M}/Mode")],
                     "SkipLevelParking"),
        level_screen("Off-Road Levels", "LevelManagerOffRoad", 15, OFFROAD_INDEX,
                     [show(f"{M}/Off-Road Levels", False), show(f"{M}/Mode")],
                     "SkipLevelOffRoad"),
        scripted_screen("City Story", 2),
        achievements_panel(f"{M}/Achievements", op("CloseAchivePanel")),
        # Below the top banner the menu asks for as it opens.
        obj("Top Bar", children=[
            image("Coin", rect(1480, 190, 60, 60), ACCENT),
            text("Coins", rect(1550, 190, 220, 60), "0", size=44),
            button("Plus", rect(1780, 190, 60, 60), "+", [op("PlusCoinPanel")]),
        ]),
        # It ends above the main menu's bottom row of buttons, which stays in sight.
        with_component(panel("Settings", r=rect(460, 90, 1000, 805), color=DIALOG, children=[
            text("Title", rect(560, 120, 800, 90), "Settings", size=60),
            text("Controls", rect(520, 240, 880, 60), "Controls", size=40),
            control_button("Buttons", rect(520, 310, 280, 110), "Buttons", "Button_B", True),
            control_button("Tilt", rect(820, 310, 280, 110), "Tilt", "Tilt_B", False),
            control_button("Steering", rect(1120, 310, 280, 110), "Steering wheel",
                           "Steering_B", False),
            text("Music Label", rect(520, 480, 300, 60), "Music", size=40),
            slider("Music", rect(840, 495, 540, 40), 1, [op("ChangeVolume")]),
            text("Sound Label", rect(520, 580, 300, 60), "Sound", size=40),
            slider("Sound", rect(840, 595, 540, 40), 1, [op("ChangeSoundVolume")]),
            # Auto lets the device's figures choose; the others force a level at once.
            text("Quality Label", rect(500, 640, 250, 90), "Quality", size=28),
            *[button(name, rect(770 + k * 160, 650, 150, 70), name,
                     [call(f"{settings}#QualityChoice", "Choose", k - 1)]) for k, name in
              enumerate(["Auto", "Low", "Medium", "High"])],
            # The desktop's own cap: the game's 30 frames a second, or 60.
            text("Frame Cap Label", rect(500, 725, 250, 70), "Frame cap", size=28),
            *[button(f"{fps} fps", rect(770 + k * 160, 730, 150, 60), f"{fps}",
                     [call(f"{settings}#FrameCapChoice", "Choose", fps)])
              for k, fps in enumerate([30, 60])],
            button("Window and Controls", rect(1100, 730, 320, 60), "Window, controls",
                   [show(f"{M}/Window and Controls")]),
            button("Back", rect(760, 805, 400, 80), "Back", [op("Setting_Back_Button")]),
        ]), comp("QualityChoice", label=f"{settings}/Quality Label#Text"),
            comp("FrameCapChoice", label=f"{settings}/Frame Cap Label#Text")),
        window_and_controls_panel(f"{M}/Window and Controls"),
        panel("Get Coins", r=rect(560, 240, 800, 600), color=DIALOG, children=[
            text("Title", rect(600, 280, 720, 90), "More coins", size=60),
            text("Coins", rect(600, 400, 720, 70), "0", size=52, color=ACCENT),
            video_button("Watch Video", rect(660, 520, 600, 120), "Watch a video: +1000",
                         [op("WatchAdGetCoin")]),
            button("Close", rect(760, 700, 400, 100), "Close", [op("ClosePluse")]),
        ]),
        panel("Exit", r=rect(560, 340, 800, 400), color=DIALOG, children=[
            text("Question", rect(600, 380, 720, 120), "Leave the game?", size=52),
            # No comes first, so the keyboard starts on it.
            button("No", rect(980, 580, 340, 110), "No", [op("No")]),
            button("Yes", rect(600, 580, 340, 110), "Yes", [op("Yes")]),
        ]),
        loader("Open World Loading", OPEN_WORLD_INDEX, f"{M}/Open World Loading"),
    ])]}


# The window sizes the desktop offers (WindowChoice has the same list).
WINDOW_SIZES = [(1280, 720), (1600, 900), (1920, 1080)]


def window_and_controls_panel(path):
    """The desktop's own settings over the settings panel: fullscreen or a window of one of the
    offered sizes, kept in the save, and what the keys and the controller's buttons do."""
    choice = f"{path}#WindowChoice"
    return with_component(panel("Window and Controls", r=rect(160, 60, 1600, 960), color=DIALOG,
                                 children=[
        text("Title", rect(560, 80, 800, 80), "Window and controls", size=52),
        text("Display Label", rect(200, 180, 420, 110), "Display\nFullscreen", size=34),
        button("Fullscreen", rect(660, 180, 300, 70), "Fullscreen",
               [call(choice, "ChooseFullscreen", 1)]),
        button("Windowed", rect(990, 180, 300, 70), "Window", [call(choice, "ChooseFullscreen", 0)]),
        *[button(f"Window {w}", rect(660 + k * 330, 270, 300, 60), f"{w} x {h}",
                 [call(choice, "ChooseSize", w)]) for k, (w, h) in enumerate(WINDOW_SIZES)],
        # A driving key is changed by picking its button, then pressing the new key.
        text("Rebind Prompt", rect(200, 350, 1520, 50), "", size=30),
        *[button(f"Rebind {name}", rect(200 + k * 310, 410, 290, 60), name,
                 [call(f"{path}#ControlsList", "Rebind", k)]) for k, name in
          enumerate(["Accelerate", "Brake", "Steer left", "Steer right", "Hand brake"])],
        # Both lists are centred on their rectangles: heights in the ratio of their lines
        # keep their first lines level.
        text("Keyboard", rect(220, 490, 840, 430), "Keyboard", size=28),
        text("Gamepad", rect(1080, 495, 640, 300), "Controller", size=28),
        button("Back", rect(760, 930, 400, 70), "Back", [show(path, False)]),
    ]), comp("WindowChoice", label=f"{path}/Display Label#Text"),
        comp("ControlsList", keyboard=f"{path}/Keyboard#Text", gamepad=f"{path}/Gamepad#Text",
             prompt=f"{path}/Rebind Prompt#Text"))


def control_button(name, r, label, operation, chosen):
    """A control-scheme button with the mark that shows it is the chosen one."""
    x, y, w, h = r
    return obj(name, components=[
        comp("Image", rect=r, color=ACCENT),
        comp("Button", rect=r, onClick=[op(operation)]),
    ], children=[
        text("Label", r, label, size=32),
        image("Chosen", rect(x, y + h - 12, w, 12), "#FFFFFF", active=chosen),
    ])


# The five milestones: what each asks for and what it pays.
MILESTONES = [("First route", "Complete 1 city level", 250),
              ("Regular driver", "Complete 3 city levels", 500),
              ("Known face", "Complete 5 city levels", 1000),
              ("Timetable keeper", "Complete 7 city levels", 1250),
              ("Master of the city", "Complete 9 city levels", 1500)]


def achievements_panel(path, back):
    rows = []
    for k, (title, goal, coins) in enumerate(MILESTONES):
        y = 230 + k * 130
        rows.append(obj(f"Row {k + 1}", children=[
            image("Back", rect(360, y, 1200, 110), "#1E2C3DCC"),
            text("Title", rect(390, y + 8, 700, 50), title, size=40),
            text("Goal", rect(390, y + 58, 700, 40), goal, size=28),
            button("Claim", rect(1260, y + 15, 270, 80), f"Claim {coins}", []),
        ]))
    fields = {("claim" if k == 0 else f"claim{k + 1}"): f"{path}/Row {k + 1}/Claim#Button"
              for k in range(len(MILESTONES))}
    return obj("Achievements", active=False, components=[
        comp("Image", rect=rect(0, 0, 1920, 1080), color=PANEL),
        comp("Achievement", **fields),
    ], children=[
        text("Title", rect(560, 110, 800, 100), "Achievements", size=64),
        *rows,
        button("Back", rect(180, 900, 300, 110), "Back", [back]),
    ])

