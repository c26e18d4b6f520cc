"""The game's icon: a yellow city bus on a road under a blue sky, in a rounded square. One list
of shapes makes both the scalable SVG and the PNGs of the hicolor sizes, so they look alike."""

import math
import struct
import zlib

SIZES = (48, 128, 256)

# On a 256-unit square. ("box", x0, y0, x1, y1, corner radius, colour) or
# ("disc", centre x, centre y, radius, colour); later shapes are drawn over earlier ones.
SHAPES = [
    ("box", 8, 8, 248, 248, 44, "#3a8fd6"),
    ("box", 8, 196, 248, 248, 0, "#4a4f57"),
    ("box", 8, 240, 248, 248, 0, "#3a8fd6"),
    ("box", 40, 218, 84, 226, 3, "#f2f2f2"),
    ("box", 106, 218, 150, 226, 3, "#f2f2f2"),
    ("box", 172, 218, 216, 226, 3, "#f2f2f2"),
    ("box", 26, 64, 230, 196, 22, "#f5b921"),
    ("box", 40, 80, 90, 126, 8, "#1d3557"),
    ("box", 100, 80, 150, 126, 8, "#1d3557"),
    ("box", 160, 80, 216, 126, 8, "#1d3557"),
    ("box", 26, 144, 230, 156, 0, "#e4572e"),
    ("disc", 212, 172, 9, "#fff3b0"),
    ("disc", 74, 196, 24, "#222222"),
    ("disc", 182, 196, 24, "#222222"),
    ("disc", 74, 196, 10, "#b8bec6"),
    ("disc", 182, 196, 10, "#b8bec6"),
]

# The road's two bottom corners follow the rounded square: the strip is clipped to it.
CLIP = SHAPES[0]


def svg():
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" '
             'viewBox="0 0 256 256">',
             '<clipPath id="tile"><rect x="8" y="8" width="240" height="240" rx="44"/></clipPath>',
             '<g clip-path="url(#tile)">']
    for shape in SHAPES:
        if shape[0] == "box":
            _, x0, y0, x1, y1, r, colour = shape
            parts.append(f'<rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" '
                         f'rx="{r}" fill="{colour}"/>')
        else:
            _, cx, cy, r, colour = shape
            parts.append(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{colour}"/>')
    parts += ["</g>", "</svg>", ""]
    return "\n".join(parts)


def distance(shape, x, y):
    """Signed distance in units from the point to the shape's edge, negative inside."""
    if shape[0] == "disc":
        _, cx, cy, r, _ = shape
        return math.hypot(x - cx, y - cy) - r
    _, x0, y0, x1, y1, r, _ = shape
    qx = abs(x - (x0 + x1) / 2) - ((x1 - x0) / 2 - r)
    qy = abs(y - (y0 + y1) / 2) - ((y1 - y0) / 2 - r)
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def bounds(shape):
    if shape[0] == "disc":
        _, cx, cy, r, _ = shape
        return cx - r, cy - r, cx + r, cy + r
    return shape[1:5]


def rgb(colour):
    return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))


def png(size):
    """The icon at size x size pixels, anti-aliased by each pixel's distance to each edge."""
    scale = 256 / size
    pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]
    for shape in SHAPES:
        colour = rgb(shape[-1])
        x0, y0, x1, y1 = bounds(shape)
        for py in range(max(0, int(y0 / scale) - 1), min(size, int(y1 / scale) + 2)):
            for px in range(max(0, int(x0 / scale) - 1), min(size, int(x1 / scale) + 2)):
                x, y = (px + 0.5) * scale, (py + 0.5) * scale
                d = max(distance(shape, x, y), distance(CLIP, x, y)) / scale
                cover = min(1.0, max(0.0, 0.5 - d))
                if cover == 0:
                    continue
                p = pixels[py * size + px]
                for c in range(3):
                    p[c] = p[c] * (1 - cover) + colour[c] / 255 * cover
                p[3] = p[3] * (1 - cover) + cover
    raw = bytearray()
    for py in range(size):
        raw.append(0)
        for px in range(size):
            r, g, b, a = pixels[py * size + px]
            # The colours above are blended over transparent black: undo it for straight alpha.
            raw += bytes(round(min(1.0, v / a if a else 0) * 255) for v in (r, g, b))
            raw.append(round(a * 255))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def files():
    """(path inside content/, data) of the icon in each size and the scalable one."""
    out = [("icons/busline.svg", svg())]
    out += [(f"icons/busline-{size}.png", png(size)) for size in SIZES]
    return out
