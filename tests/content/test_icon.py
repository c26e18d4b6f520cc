"""The desktop icon: each PNG is a valid image of its size whose corners are see-through and
whose middle shows the bus in several colours; the SVG is well-formed and draws every shape."""

import os
import struct
import sys
import unittest
import xml.etree.ElementTree as ET
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "scripts", "content"))

import icon  # noqa: E402


def decode(data):
    """Width, height and rows of RGBA tuples of an 8-bit RGBA PNG without filters, as icon.py
    writes it; the chunks' checksums are checked on the way."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    at, idat, header = 8, b"", None
    while at < len(data):
        length, = struct.unpack(">I", data[at:at + 4])
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        crc, = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        assert crc == zlib.crc32(kind + body) & 0xFFFFFFFF, kind
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour_type = header[:4]
    assert (depth, colour_type) == (8, 6), header
    raw = zlib.decompress(idat)
    rows, stride = [], 1 + 4 * width
    for y in range(height):
        line = raw[y * stride:(y + 1) * stride]
        assert line[0] == 0
        rows.append([tuple(line[1 + 4 * x:5 + 4 * x]) for x in range(width)])
    return width, height, rows


class IconTest(unittest.TestCase):
    def test_each_png_is_its_size_with_clear_corners_and_a_colourful_bus(self):
        for size in icon.SIZES:
            width, height, rows = decode(icon.png(size))
            self.assertEqual((width, height), (size, size))
            self.assertEqual(rows[0][0][3], 0, f"{size}: the rounded corner is see-through")
            self.assertEqual(rows[size // 2][size // 2][3], 255, f"{size}: the middle is solid")
            colours = {p[:3] for row in rows for p in row if p[3] == 255}
            self.assertGreaterEqual(len(colours), 8, f"{size}: {len(colours)} colours")

    def test_the_svg_draws_every_shape(self):
        root = ET.fromstring(icon.svg())
        self.assertEqual(root.get("viewBox"), "0 0 256 256")
        drawn = [e for e in root.iter() if e.tag.endswith(("rect", "circle")) and e.get("fill")]
        self.assertEqual(len(drawn), len(icon.SHAPES))


if __name__ == "__main__":
    unittest.main()
