"""The off-road levels as generated: a bus on its track never touches a fail zone, the pick-up
comes before the drop-off and neither stands on a bridge, each bridge's deck meets its track at
both ends, and no cut-scene camera goes into a hill."""

import math
import os
import sys
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "scripts", "content"))

import offroad  # noqa: E402

BUS_HALF_WIDTH = 1.4  # the widest garage bus, with its mirrors


def find(objects, name):
    return next(o for o in objects if o["name"] == name)


def box_distance(point, centre, half):
    """How far a point (x, z) is from an upright box, its centre and half sizes on x and z."""
    dx = max(abs(point[0] - centre[0]) - half[0], 0)
    dz = max(abs(point[1] - centre[1]) - half[1], 0)
    return math.hypot(dx, dz)


class OffRoadLevelsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.ground = offroad.ground()
        cls.objects = offroad.scene()["objects"]
        cls.levels = find(cls.objects, "Levels")["children"]

    def route(self, level):
        return [(w["position"][0], w["position"][2])
                for w in find(level["children"], "Route")["children"]]

    def test_a_bus_on_its_track_never_reaches_a_fail_zone(self):
        reach = offroad.TRACK_HALF_WIDTH + BUS_HALF_WIDTH
        zones = 0
        for level, spec in zip(self.levels, offroad.LEVELS):
            track = self.ground.piece(spec)
            for zone in find(level["children"], "Fail Zones").get("children", []):
                zones += 1
                size = zone["components"][0]["fields"]["size"]
                centre = (zone["position"][0], zone["position"][2])
                nearest = min(box_distance(p[:2], centre, (size[0] / 2, size[2] / 2))
                              for p in track)
                self.assertGreater(nearest, reach, f"{level['name']} {zone['name']}")
        self.assertGreater(zones, 0, "the lake levels have their water zones")

    def test_the_pick_up_comes_first_and_neither_point_stands_on_a_bridge(self):
        for level in self.levels:
            route = self.route(level)

            def along(name):
                t = find(find(level["children"], name)["children"], "Trigger")["position"]
                return min(range(len(route)), key=lambda k: math.dist(route[k], (t[0], t[2]))), t

            (pick, at_pick), (drop, at_drop) = along("Pick-up"), along("Drop-off")
            self.assertLess(pick, drop, level["name"])
            for (x, z, _), _ in self.ground.bridges:
                for t in (at_pick, at_drop):
                    self.assertGreater(math.dist((x, z), (t[0], t[2])),
                                       offroad.DECK_LENGTH / 2 + 5, level["name"])

    def test_each_bridge_deck_meets_its_track_at_both_ends(self):
        for (x, z, y), heading in self.ground.bridges:
            h = math.radians(heading)
            for end in (-1, 1):
                ex = x + math.sin(h) * end * offroad.DECK_LENGTH / 2
                ez = z + math.cos(h) * end * offroad.DECK_LENGTH / 2
                self.assertLess(abs(self.ground.sample(ex, ez) - y), 0.25, (x, z, end))
            # Under the middle of the deck the gully is deep.
            self.assertLess(self.ground.sample(x, z), y - offroad.GULLY_DEPTH + 0.01)

    def test_no_cut_scene_camera_goes_into_a_hill(self):
        paths = []

        def walk(o):
            paths.extend((o["name"], c["fields"]["cameraPath"]) for c in o.get("components", [])
                         if c["type"] == "CutScene")
            for child in o.get("children", []):
                walk(child)
        for o in self.objects:
            walk(o)
        self.assertEqual(len(paths), 3 * len(offroad.LEVELS), "opening, pick-up and drop-off")
        for name, keys in paths:
            for a, b in zip(keys, keys[1:]):
                for k in range(21):
                    x, y, z = (a["position"][i] + (b["position"][i] - a["position"][i]) * k / 20
                               for i in range(3))
                    self.assertGreater(y - self.ground.sample(x, z), 1, f"{name} at {a['time']} s")


if __name__ == "__main__":
    unittest.main()
