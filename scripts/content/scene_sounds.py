"""The sound sources the scenes carry: the bus's own sounds, the HUD's clicks, coins and
stings, the warning light's beep and the typed text's tick. The clips are the files that
sounds.py makes for content/sounds/."""

from objects import comp, obj, vec


def source(clip, length, volume=1.0, loop=False, **fields):
    return comp("AudioSource", clip=clip, clipLength=length, volume=volume, loop=loop, **fields)


# The bus's sounds, by the VehicleSounds field that plays each: object name, clip, seconds,
# volume, loops.
BUS_SOUNDS = [
    ("engineIdle", "Engine Idle", "engine-idle", 1.0, 1.0, True),
    ("engineLoad", "Engine Load", "engine-load", 1.0, 1.0, True),
    ("brakeHiss", "Brake Hiss", "brake-hiss", 1.3, 0.6, False),
    ("reverseBeep", "Reverse Beep", "reverse-beep", 1.0, 0.35, True),
    ("indicator", "Indicator", "indicator", 0.8, 0.5, True),
    ("skid", "Skid", "skid", 1.0, 0.6, True),
    ("crash", "Crash", "crash", 1.2, 0.8, False),
    ("horn", "Horn", "horn", 0.7, 0.4, False),
    ("stopChime", "Stop Chime", "stop-chime", 1.9, 0.6, False),
    ("doorOpen", "Door Open", "door-open", 1.2, 0.6, False),
    ("doorClose", "Door Close", "door-close", 1.2, 0.6, False),
]


def bus_sounds_of(crash):
    return [s for s in BUS_SOUNDS if crash or s[0] != "crash"]


def vehicle_sounds(base, horn_button, crash=True):
    """The VehicleSounds component of the bus at path base, whose own animator moves its doors;
    without crash it plays no hits."""
    fields = {field: f"{base}/Sounds/{name}#AudioSource"
              for field, name, *_ in bus_sounds_of(crash)}
    return comp("VehicleSounds", hornButton=horn_button, engineVolume=0.55,
                doors=f"{base}#Animator", **fields)


def bus_sounds(crash=True):
    """The bus's sounds, heard from where it is (the follow camera keeps it near)."""
    return obj("Sounds", position=vec(0, 1.2, 0), children=[
        obj(name, components=[source(clip, length, volume, loop, spatialBlend=1,
                                     minDistance=20, maxDistance=250)])
        for _, name, clip, length, volume, loop in bus_sounds_of(crash)])


def interface_sounds(path):
    """Clicks for the buttons under the object at path, coins and rewards as the balance grows:
    the components for that object, and its "Sounds" child."""
    components = [
        comp("ClickSound", source=f"{path}/Sounds/Click#AudioSource"),
        comp("CoinSound", coinSound=f"{path}/Sounds/Coin#AudioSource",
             rewardSound=f"{path}/Sounds/Reward#AudioSource"),
    ]
    child = obj("Sounds", children=[
        obj("Click", components=[source("click", 0.05, 0.6)]),
        obj("Coin", components=[source("coin", 0.5, 0.7)]),
        obj("Reward", components=[source("reward", 1.45, 0.7)]),
    ])
    return components, child


def menu_music():
    """The tune of the start-up screens and the main menu; each screen's source takes it over
    where the last one left it."""
    return comp("AudioSource", clip="menu-music", loop=True, playOnAwake=True, volume=0.5,
                music=True)


def screen_sounds(path, claim=False):
    """A start-up screen's sounds: clicks for the buttons under the object at path and, with
    claim, the jingle of a claimed reward as the balance grows; the components for that object,
    its "Sounds" child, and the menu's tune on an object of its own."""
    components = [comp("ClickSound", source=f"{path}/Sounds/Click#AudioSource")]
    sounds = [obj("Click", components=[source("click", 0.05, 0.6)])]
    if claim:
        jingle = f"{path}/Sounds/Claim#AudioSource"
        components.append(comp("CoinSound", coinSound=jingle, rewardSound=jingle))
        sounds.append(obj("Claim", components=[source("claim", 1.8, 0.7)]))
    return components, obj("Sounds", children=sounds), obj("Music", components=[menu_music()])


def finish_music():
    """The calm tune after a parked bus, from its ending to the completion panel."""
    return comp("AudioSource", clip="finish-music", loop=True, playOnAwake=True, volume=0.3,
                music=True)


def sting(panel_obj, clip, length):
    """A panel that plays its sting each time it shows."""
    panel_obj["components"].append(source(clip, length, 0.8, playOnAwake=True))
    return panel_obj


def beeping(light):
    """A warning light that beeps each time it comes on."""
    light["components"].append(source("fuel-warning", 0.25, 0.5, playOnAwake=True))
    return light


def ticking(label):
    """The source and clip a typed label ticks with, one tick a character."""
    label["components"].append(source("type-tick", 0.03, 0.2))
    return "type-tick"
