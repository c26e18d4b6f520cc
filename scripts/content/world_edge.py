"""The edge of a scene's drivable world, the same in every mode: a grass bank and a rock ridge
rising all round the map, an unseen wall behind them that no bus passes, and the bus's
BackOnRoad watch over the same rectangle, with the fade and the notice it shows on the HUD."""

from objects import box_collider, comp, obj, solid_box, vec
from ui import image, rect, text

BANK = (10.0, 3.0)    # depth and height of the grass bank at the edge
RIDGE = (12.0, 9.0)   # depth and height of the rock ridge behind it
RIDGE_COLOURS = ["#86A563", "#9C9584", "#79995A", "#ABA390"]
WALL = 4.0            # depth of the unseen wall behind the ridge
WALL_HEIGHT = 80.0
# Beyond this distance past the edge a bus has left the world, whatever it climbed over.
OUTSIDE = BANK[0] + RIDGE[0] + WALL + 4
FLOOR_BELOW = 8.0     # how far under the lowest ground a falling bus counts as fallen

HUD = "/HUD"
FADE = f"{HUD}/Back On Road Fade"
NOTICE = f"{HUD}/Back On Road"


def edge(x0, z0, x1, z1, low=0.0, high=0.0):
    """The "World Edge" object round the rectangle x0..x1, z0..z1, standing on ground between
    low and high metres, so that it rises above the highest ground along the edge."""
    w, d = x1 - x0, z1 - z0
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    reach = 2 * OUTSIDE
    sides = [("North", (cx, z1), (0, 1), w + reach), ("South", (cx, z0), (0, -1), w + reach),
             ("East", (x1, cz), (1, 0), d + reach), ("West", (x0, cz), (-1, 0), d + reach)]
    parts = []
    for name, (px, pz), (nx, nz), length in sides:
        def at(out, depth, height, bottom=low):
            size = (depth if nx else length, height + (high - bottom), length if nx else depth)
            return vec(px + nx * (out + depth / 2), bottom + size[1] / 2,
                       pz + nz * (out + depth / 2)), size
        bank_at, bank = at(0, *BANK)
        wall_at, wall = at(BANK[0] + RIDGE[0], WALL, WALL_HEIGHT, low - 20)
        parts += [solid_box(f"{name} Bank", bank_at, bank, "#6E9A55"),
                  *ridge(name, (px, pz), (nx, nz), length, low, high),
                  obj(f"{name} Wall", position=wall_at, components=[box_collider(wall)])]
    return obj("World Edge", children=parts)


def ridge(name, at, normal, length, low, high):
    """The ridge along one side: crests of a few heights and colours, so that the edge reads
    as hills rather than a wall."""
    (px, pz), (nx, nz) = at, normal
    depth, height = RIDGE
    count = max(1, round(length / 60))
    piece = length / count
    crests = []
    for k in range(count):
        rise = height + (k * 7) % 5 - 2 + (high - low)
        along = -length / 2 + piece * (k + 0.5)
        out = BANK[0] + depth / 2
        size = (depth if nx else piece + 1, rise, piece + 1 if nx else depth)
        crests.append(solid_box(
            f"{name} Ridge {k + 1}",
            vec(px + nx * out + (0 if nx else along), low + rise / 2,
                pz + nz * out + (along if nx else 0)),
            size, RIDGE_COLOURS[k % len(RIDGE_COLOURS)]))
    return crests


def back_on_road(x0, z0, x1, z1, low=0.0):
    """The BackOnRoad watch of a bus in a world edged by edge(x0, z0, x1, z1, low, ...)."""
    return comp("BackOnRoad",
                worldMin=vec(x0 - OUTSIDE, low - FLOOR_BELOW, z0 - OUTSIDE),
                worldMax=vec(x1 + OUTSIDE, 1000, z1 + OUTSIDE),
                drivingControls=f"{HUD}/Controls", fade=FADE, notice=NOTICE,
                noticeLabel=f"{NOTICE}/Text#Text")


def notice_widgets():
    """The HUD's fade and notice of a bus put back; both start hidden."""
    return [
        image("Back On Road Fade", rect(0, 0, 1920, 1080), "#000000FF", active=False),
        obj("Back On Road", active=False, children=[
            image("Back", rect(610, 150, 700, 110), "#14202ECC"),
            text("Text", rect(610, 170, 700, 70), "", size=56, color="#FFD24A"),
        ]),
    ]
