"""The model writer: its files are binary glTF 2.0 that a reader takes as they are, in glTF's
frame (x to the model's left), with faces still facing out."""

import json
import os
import struct
import sys
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "scripts", "content"))

import glb  # noqa: E402
import models  # noqa: E402


def chunks(data):
    """The JSON document and the binary chunk of a .glb, checking its framing on the way."""
    magic, version, total = struct.unpack("<III", data[:12])
    assert (magic, version, total) == (0x46546C67, 2, len(data)), (magic, version, total)
    json_length, json_kind = struct.unpack("<II", data[12:20])
    assert json_kind == 0x4E4F534A and json_length % 4 == 0
    doc = json.loads(data[20:20 + json_length])
    rest = data[20 + json_length:]
    bin_length, bin_kind = struct.unpack("<II", rest[:8])
    assert bin_kind == 0x004E4942 and bin_length % 4 == 0 and len(rest) == 8 + bin_length
    return doc, rest[8:]


def read(doc, blob, accessor):
    a = doc["accessors"][accessor]
    view = doc["bufferViews"][a["bufferView"]]
    width = {"VEC3": 3, "SCALAR": 1}[a["type"]]
    kind = {5126: "f", 5123: "H", 5125: "I"}[a["componentType"]]
    start = view["byteOffset"] + a.get("byteOffset", 0)
    values = struct.unpack_from(f"<{a['count'] * width}{kind}", blob, start)
    return [values[i:i + width] for i in range(0, len(values), width)] if width > 1 else values


class WriterTest(unittest.TestCase):
    def test_a_face_keeps_facing_out_in_the_mirrored_frame(self):
        # One quad facing the game's +x (the model's right), seen from there counter-clockwise.
        mesh = glb.Mesh()
        red = glb.Material("paint", "#FF0000")
        mesh.poly(red, [(1, 0, 0), (1, 0, 1), (1, 1, 1), (1, 1, 0)], (1, 0, 0))
        doc, blob = chunks(glb.encode(glb.Node("Quad", mesh, translation=(2, 0, 0))))
        self.assertEqual(doc["nodes"][0]["translation"], [-2, 0, 0])
        prim = doc["meshes"][0]["primitives"][0]
        positions = read(doc, blob, prim["attributes"]["POSITION"])
        normals = read(doc, blob, prim["attributes"]["NORMAL"])
        self.assertTrue(all(p[0] == -1 for p in positions))
        self.assertTrue(all(n == (-1, 0, 0) for n in normals))
        index = read(doc, blob, prim["indices"])
        for k in range(0, len(index), 3):
            a, b, c = (positions[i] for i in index[k:k + 3])
            # glTF's front faces wind counter-clockwise about their normal.
            cross = glb.cross(glb.sub(b, a), glb.sub(c, a))
            self.assertGreater(glb.dot(cross, normals[index[k]]), 0)
        self.assertEqual(doc["materials"][prim["material"]]["name"], "paint")

    def test_every_model_is_framed_and_indexed_within_its_positions(self):
        for relative, data in models.files():
            doc, blob = chunks(data)
            for mesh in doc["meshes"]:
                for prim in mesh["primitives"]:
                    count = doc["accessors"][prim["attributes"]["POSITION"]]["count"]
                    index = read(doc, blob, prim["indices"])
                    self.assertEqual(len(index) % 3, 0, relative)
                    self.assertLess(max(index), count, relative)

    def test_the_output_is_the_same_on_every_run(self):
        first = dict(models.files())
        self.assertEqual(first, dict(models.files()))


if __name__ == "__main__":
    unittest.main()
