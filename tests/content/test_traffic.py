"""The traffic as the generated scenes have it: every spawner draws its cars with car models that
are in the content folder, of more than one kind, so no scene's traffic is plain boxes."""

import glob
import json
import os
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CONTENT = os.path.join(ROOT, "content")


def spawners(o):
    for c in o.get("components", []):
        if c["type"] == "TrafficSpawner":
            yield o["name"], c.get("fields", {})
    for child in o.get("children", []):
        yield from spawners(child)


class TrafficTest(unittest.TestCase):
    def test_every_spawner_draws_its_cars_with_several_car_models_of_the_content(self):
        seen = 0
        for path in sorted(glob.glob(os.path.join(CONTENT, "scenes", "*.json"))):
            with open(path) as f:
                objects = json.load(f)["objects"]
            for o in objects:
                for name, fields in spawners(o):
                    seen += 1
                    with self.subTest(scene=os.path.basename(path), spawner=name):
                        kinds = fields.get("models", [])
                        self.assertGreater(len(set(kinds)), 1, "cars drawn as boxes or one kind")
                        for kind in kinds:
                            self.assertTrue(kind.startswith("car-"), kind)
                            self.assertTrue(os.path.isfile(
                                os.path.join(CONTENT, "models", f"{kind}.glb")), kind)
        self.assertGreater(seen, 0, "no scene has traffic")


if __name__ == "__main__":
    unittest.main()
