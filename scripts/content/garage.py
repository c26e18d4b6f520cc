"""The garage: the buses a player can own, what each costs, the drivable bus the city scene
spawns for each and the turntable model the menu's garage shows."""

from hud import FUEL
from objects import box_collider, comp, mesh, obj, vec
from scene_sounds import bus_sounds, vehicle_sounds
from ui import rect, text

GARAGE = [
    dict(name="City Bus", body="#F2C230", stripe="#2E5E9E", length=12.0, height=3.2),
    dict(name="Coach", body="#E8ECEF", stripe="#C0392B", length=12.5, height=3.6),
    dict(name="Electric Bus", body="#5FBF7F", stripe="#1F4E3D", length=11.5, height=3.1),
    dict(name="Articulated", body="#D9534F", stripe="#F5F5F5", length=13.5, height=3.2),
]

# In the order of GARAGE; a completion pays 1200 coins, so each bus costs a few completions
# more than the one before it.
PRICES = [0, 2400, 4800, 7200]


def bus_path(spec):
    """Where the city scene keeps the drivable bus."""
    return f"/Buses/{spec['name']}"


def chassis(spec, base):
    """The shape of a drivable bus whose scene path is `base`: its body parts, its six wheel
    objects (standing where the wheel centres are, the origin at road level) and the paths of
    those wheels for its vehicle controller."""
    L, H = spec["length"], spec["height"]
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
    return body, wheels, [f"{base}/Wheel {k}" for k in range(len(spots))]


def bus(spec, world, park_spots=None, rules=None, crash=True):
    """A drivable garage bus: body, wheels, vehicle controller, the bus's own sounds, its
    BackOnRoad watch `world` (world_edge.back_on_road) and,
    unless rules names the mode's own components, the city bus script and the fuel system.
    Without crash its sounds leave hits to the mode's rules. Its origin is at road level; the
    wheel objects stand where the wheel centres are."""
    L, H = spec["length"], spec["height"]
    name = spec["name"]
    base = bus_path(spec)
    body, wheels, wheel_paths = chassis(spec, base)
    sounds = [bus_sounds(crash)]
    if rules is None:
        rules = city_rules(base, park_spots)
        sounds += [
            obj("Fuel Empty", components=[comp("AudioSource", clip="fuel-empty",
                                               clipLength=1.5, volume=0.45)]),
            obj("Refuel", components=[comp("AudioSource", clip="refuel", loop=True)]),
        ]
    return obj(name, tag="Player", active=False, components=[
        comp("RigidBody", mass=12000, drag=0.01, centerOfMassOffset=[0, 1.0, 0]),
        box_collider((2.5, H - 0.4, L), center=(0, 0.5 + H / 2, 0)),
        comp("VehicleController", engineRunning=False, wheels=wheel_paths),
        comp("Animator"),
        vehicle_sounds(base, "/HUD/Controls/Horn#Button", crash),
        world,
        *rules,
    ], children=body + wheels + sounds)


def city_rules(base, park_spots):
    """The city bus's script and its fuel system."""
    return [
        comp("Player_Script", player_Position=park_spots),
        comp("AdvancedFuelSystem",
             fuelSlider=f"{FUEL}/Gauge#Slider", fuelFillImage=f"{FUEL}/Fill#Image",
             lowFuelLight=f"{FUEL}/Low Fuel Light",
             fuelEmptySound=f"{base}/Fuel Empty#AudioSource",
             refuelSound=f"{base}/Refuel#AudioSource",
             coinRefuelButton=f"{FUEL}/Refuel Coins#Button",
             adRefuelButton=f"{FUEL}/Refuel Video#Button",
             notEnoughCoinsWarning=f"{FUEL}/Not Enough Coins"),
    ]


def showroom_model(spec, active):
    """The garage's model of one bus: the city bus's shape on a turntable, with its name."""
    L, H = spec["length"], spec["height"]
    return obj(spec["name"], position=[0, 0, 0], rotation=[0, 35, 0], active=active, children=[
        obj("Turntable", position=[0, 0.1, 0], scale=[9, 0.2, 15],
            components=[mesh("cylinder", "#2B3542")]),
        obj("Body", position=[0, 0.7 + H / 2, 0], scale=[2.5, H, L],
            components=[mesh("box", spec["body"])]),
        obj("Stripe", position=[0, 1.5, 0], scale=[2.52, 0.35, L * 0.98],
            components=[mesh("box", spec["stripe"])]),
        obj("Windows", position=[0, 0.7 + H * 0.72, 0.3], scale=[2.54, H * 0.32, L * 0.9],
            components=[mesh("box", "#26323DCC")]),
        text("Name", rect(660, 170, 600, 70), spec["name"], size=52),
    ])


def showroom():
    """The turntable models of the garage panel; the first bus stands on show."""
    return obj("Showroom", children=[showroom_model(b, i == 0) for i, b in enumerate(GARAGE)])


def bus_records(path):
    """The menu's record of each bus: its model under the garage panel at path, its name, whether
    it starts locked and its price."""
    return [dict(busModel=f"{path}/Showroom/{b['name']}", busName=b["name"],
                 isBusLocked=0 if i == 0 else 1, busPrice=PRICES[i])
            for i, b in enumerate(GARAGE)]
