"""A small writer of binary glTF 2.0 (.glb) models from procedural geometry, with python's
standard library alone.

Geometry is built in the game's own frame (x right, y up, z forward, metres) and written in
glTF's (x to the model's left): the writer mirrors x and turns each triangle round, so any
glTF viewer or editor shows the model the way round the game does."""

import json
import math
import struct

# A material is a name, a base colour and optionally a light of its own. The renderer gives
# some names a meaning: "paint" takes the colour of the object that shows the model, names
# starting with "glow" are light cast by the model (lamp pools, headlight beams), drawn only
# in the dark.


def rgba(hex_colour, alpha=None):
    h = hex_colour.lstrip("#")
    c = [int(h[i:i + 2], 16) / 255 for i in (0, 2, 4)]
    a = int(h[6:8], 16) / 255 if len(h) == 8 else 1.0
    return c + [a if alpha is None else alpha]


class Material:
    def __init__(self, name, colour, emissive=None, alpha=None):
        self.name = name
        self.colour = rgba(colour, alpha)
        self.emissive = rgba(emissive)[:3] if emissive else None

    def to_json(self):
        m = {"name": self.name, "pbrMetallicRoughness": {
            "baseColorFactor": [round(v, 4) for v in self.colour],
            "metallicFactor": 0.0, "roughnessFactor": 0.8}}
        if self.emissive:
            m["emissiveFactor"] = [round(v, 4) for v in self.emissive]
        if self.colour[3] < 1:
            m["alphaMode"] = "BLEND"
        return m


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def norm(a):
    d = math.sqrt(dot(a, a)) or 1.0
    return (a[0] / d, a[1] / d, a[2] / d)


def rot_y(p, degrees):
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    return (p[0] * c + p[2] * s, p[1], -p[0] * s + p[2] * c)


class Mesh:
    """Triangles grouped by material; every triangle is turned to face along its normal."""

    def __init__(self):
        self.parts = {}  # material -> (positions, normals, indices)

    def empty(self):
        return not self.parts

    def _part(self, mat):
        return self.parts.setdefault(mat, ([], [], []))

    def poly(self, mat, points, normal=None):
        """A flat convex polygon; its normal, when not given, is the points' own winding."""
        pos, nor, idx = self._part(mat)
        n = norm(normal or cross(sub(points[1], points[0]), sub(points[2], points[0])))
        base = len(pos)
        pos.extend(points)
        nor.extend([n] * len(points))
        for k in range(1, len(points) - 1):
            a, b, c = points[0], points[k], points[k + 1]
            tri = (base, base + k, base + k + 1)
            if dot(cross(sub(b, a), sub(c, a)), n) < 0:
                tri = (tri[0], tri[2], tri[1])
            idx.extend(tri)

    def smooth(self, mat, rows, normals):
        """A grid of points (rows of equal length) with a normal at each point."""
        pos, nor, idx = self._part(mat)
        base = len(pos)
        width = len(rows[0])
        for r, row in enumerate(rows):
            pos.extend(row)
            nor.extend(normals[r])
        for r in range(len(rows) - 1):
            for c in range(width - 1):
                a, b = base + r * width + c, base + r * width + c + 1
                d, e = a + width, b + width
                for tri in ((a, b, e), (a, e, d)):
                    p = [pos[i] for i in tri]
                    n = [nor[i] for i in tri]
                    avg = (sum(v[0] for v in n), sum(v[1] for v in n), sum(v[2] for v in n))
                    face = cross(sub(p[1], p[0]), sub(p[2], p[0]))
                    if dot(face, face) < 1e-14:
                        continue
                    idx.extend(tri if dot(face, avg) >= 0 else (tri[0], tri[2], tri[1]))

    def box(self, mat, centre, size, yaw=0.0, faces="xXyYzZ"):
        """An axis box (turned by yaw degrees about its centre); faces lists the sides kept:
        x/X the left/right, y/Y the bottom/top, z/Z the back/front."""
        cx, cy, cz = centre
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        def p(x, y, z):
            q = rot_y((x, y, z), yaw)
            return (cx + q[0], cy + q[1], cz + q[2])
        sides = {
            "x": ((-1, 0, 0), [p(-hx, -hy, -hz), p(-hx, hy, -hz), p(-hx, hy, hz), p(-hx, -hy, hz)]),
            "X": ((1, 0, 0), [p(hx, -hy, -hz), p(hx, hy, -hz), p(hx, hy, hz), p(hx, -hy, hz)]),
            "y": ((0, -1, 0), [p(-hx, -hy, -hz), p(hx, -hy, -hz), p(hx, -hy, hz), p(-hx, -hy, hz)]),
            "Y": ((0, 1, 0), [p(-hx, hy, -hz), p(hx, hy, -hz), p(hx, hy, hz), p(-hx, hy, hz)]),
            "z": ((0, 0, -1), [p(-hx, -hy, -hz), p(hx, -hy, -hz), p(hx, hy, -hz), p(-hx, hy, -hz)]),
            "Z": ((0, 0, 1), [p(-hx, -hy, hz), p(hx, -hy, hz), p(hx, hy, hz), p(-hx, hy, hz)]),
        }
        for f in faces:
            n, pts = sides[f]
            self.poly(mat, pts, rot_y(n, yaw))

    def cylinder(self, mat, centre, radius, length, axis="y", sides=12, caps=True, radius2=None):
        """A cylinder (or a cone frustum to radius2) along an axis through its centre."""
        r2 = radius if radius2 is None else radius2
        def place(u, v, w):  # u, v across the axis, w along it
            if axis == "x":
                return (centre[0] + w, centre[1] + u, centre[2] + v)
            if axis == "z":
                return (centre[0] + u, centre[1] + v, centre[2] + w)
            return (centre[0] + u, centre[1] + w, centre[2] + v)
        ring0, ring1, n0 = [], [], []
        slope = (radius - r2) / length
        for k in range(sides + 1):
            a = 2 * math.pi * k / sides
            c, s = math.cos(a), math.sin(a)
            ring0.append(place(radius * c, radius * s, -length / 2))
            ring1.append(place(r2 * c, r2 * s, length / 2))
            o = place(c, s, slope)
            n0.append(norm(sub(o, centre)))
        self.smooth(mat, [ring0, ring1], [n0, n0])
        if caps:
            for ring, w, r in ((ring0, -length / 2, radius), (ring1, length / 2, r2)):
                if r > 0:
                    n = sub(place(0, 0, w * 2), place(0, 0, 0))
                    self.poly(mat, ring[:-1][::-1], n)

    def ellipsoid(self, mat, centre, radii, slices=10, stacks=6):
        rows, normals = [], []
        for j in range(stacks + 1):
            b = math.pi * (j / stacks - 0.5)
            row, nrow = [], []
            for k in range(slices + 1):
                a = 2 * math.pi * k / slices
                d = (math.cos(b) * math.cos(a), math.sin(b), math.cos(b) * math.sin(a))
                row.append((centre[0] + radii[0] * d[0], centre[1] + radii[1] * d[1],
                            centre[2] + radii[2] * d[2]))
                nrow.append(norm((d[0] / radii[0], d[1] / radii[1], d[2] / radii[2])))
            rows.append(row)
            normals.append(nrow)
        self.smooth(mat, rows, normals)


class Node:
    def __init__(self, name, mesh=None, translation=(0, 0, 0), yaw=0.0, children=None,
                 extras=None):
        self.name = name
        self.mesh = mesh
        self.translation = translation
        self.yaw = yaw
        self.children = children or []
        self.extras = extras


class Writer:
    def __init__(self):
        self.bin = bytearray()
        self.views, self.accessors, self.meshes, self.nodes, self.materials = [], [], [], [], []
        self.material_index = {}

    def _view(self, data, target):
        while len(self.bin) % 4:
            self.bin.append(0)
        self.views.append({"buffer": 0, "byteOffset": len(self.bin), "byteLength": len(data),
                           "target": target})
        self.bin.extend(data)
        return len(self.views) - 1

    def _vec3(self, values):
        data = b"".join(struct.pack("<3f", *v) for v in values)
        view = self._view(data, 34962)
        lo = [min(v[i] for v in values) for i in range(3)]
        hi = [max(v[i] for v in values) for i in range(3)]
        self.accessors.append({"bufferView": view, "componentType": 5126, "count": len(values),
                               "type": "VEC3", "min": lo, "max": hi})
        return len(self.accessors) - 1

    def _indices(self, values):
        big = max(values) > 65535
        data = struct.pack(f"<{len(values)}{'I' if big else 'H'}", *values)
        view = self._view(data, 34963)
        self.accessors.append({"bufferView": view, "componentType": 5125 if big else 5123,
                               "count": len(values), "type": "SCALAR"})
        return len(self.accessors) - 1

    def _material(self, mat):
        if id(mat) not in self.material_index:
            self.material_index[id(mat)] = len(self.materials)
            self.materials.append(mat.to_json())
        return self.material_index[id(mat)]

    def _mesh(self, name, mesh):
        prims = []
        for mat, (pos, nor, idx) in mesh.parts.items():
            if not idx:
                continue
            # Into glTF's frame: mirror x, so each triangle turns round.
            pos = [(-p[0], p[1], p[2]) for p in pos]
            nor = [(-n[0], n[1], n[2]) for n in nor]
            flipped = []
            for k in range(0, len(idx), 3):
                flipped += [idx[k], idx[k + 2], idx[k + 1]]
            prims.append({"attributes": {"POSITION": self._vec3(pos), "NORMAL": self._vec3(nor)},
                          "indices": self._indices(flipped), "material": self._material(mat)})
        self.meshes.append({"name": name, "primitives": prims})
        return len(self.meshes) - 1

    def _node(self, node):
        n = {"name": node.name}
        index = len(self.nodes)
        self.nodes.append(n)
        t = node.translation
        if any(abs(v) > 1e-9 for v in t):
            n["translation"] = [round(-t[0], 4), round(t[1], 4), round(t[2], 4)]
        if node.yaw:
            # A turn about y, mirrored with x: its angle changes sign.
            h = math.radians(-node.yaw) / 2
            n["rotation"] = [0.0, round(math.sin(h), 6), 0.0, round(math.cos(h), 6)]
        if node.mesh is not None and not node.mesh.empty():
            n["mesh"] = self._mesh(node.name, node.mesh)
        if node.extras:
            n["extras"] = node.extras
        if node.children:
            n["children"] = [self._node(c) for c in node.children]
        return index

    def encode(self, root):
        top = self._node(root)
        doc = {"asset": {"version": "2.0", "generator": "Busline make_models.py"},
               "scene": 0, "scenes": [{"nodes": [top]}], "nodes": self.nodes,
               "meshes": self.meshes, "materials": self.materials,
               "accessors": self.accessors, "bufferViews": self.views,
               "buffers": [{"byteLength": len(self.bin)}]}
        text = json.dumps(doc, separators=(",", ":")).encode()
        text += b" " * (-len(text) % 4)
        binary = bytes(self.bin) + b"\0" * (-len(self.bin) % 4)
        total = 12 + 8 + len(text) + 8 + len(binary)
        return (struct.pack("<III", 0x46546C67, 2, total) +
                struct.pack("<II", len(text), 0x4E4F534A) + text +
                struct.pack("<II", len(binary), 0x004E4942) + binary)


def encode(root):
    """The .glb file's bytes for a node tree."""
    return Writer().encode(root)
