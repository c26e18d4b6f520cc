"""The cut-scene camera check: a camera line through a building is caught wherever along the
line it enters, a box turned with its parent is tested in its own frame, and triggers, moving
bodies and inactive objects are no walls."""

import os
import sys
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "scripts", "content"))

import camera_paths  # noqa: E402
from objects import box_collider, comp, obj, solid_box  # noqa: E402


def cut(name, *keys):
    return obj(name, components=[comp("CutScene", cameraPath=[
        {"time": t, "position": list(p), "lookAt": [0, 0, 0]} for t, p in keys])])


class CameraPathTest(unittest.TestCase):
    def test_a_line_between_clear_keys_that_crosses_a_building_fails(self):
        building = solid_box("Tower", [0, 10, 0], (10, 20, 10), "#888888")
        crossing = cut("Crossing", (0, (-30, 5, 0)), (10, (30, 5, 0)))
        over = cut("Over", (0, (-30, 25, 0)), (10, (30, 25, 0)))
        found = camera_paths.problems([crossing, over], [building])
        self.assertEqual(len(found), 1)
        self.assertIn("cut-scene Crossing", found[0])
        self.assertIn("inside Tower", found[0])
        self.assertIn("at 4.2 s", found[0], "entered 25 m along a 60 m line of 10 s, less margin")

    def test_a_box_turned_with_its_parent_is_tested_in_its_own_frame(self):
        # A wall 20 m long along x, turned a quarter: it now runs along z.
        shelter = obj("Shelter", position=[50, 0, 0], rotation=[0, 90, 0], children=[
            obj("Back", position=[0, 1.5, 0], scale=[20, 3, 0.2],
                components=[box_collider((1, 1, 1))])])
        along_z = cut("Along", (0, (50, 1.5, 8)), (1, (50, 1.5, 8.5)))
        along_x = cut("Beside", (0, (58, 1.5, 0)), (1, (58.5, 1.5, 0)))
        found = camera_paths.problems([along_z, along_x], [shelter])
        self.assertEqual(len(found), 1)
        self.assertIn("cut-scene Along", found[0])

    def test_triggers_moving_bodies_and_inactive_objects_are_no_walls(self):
        trigger = obj("Stop", components=[box_collider((10, 10, 10), trigger=True)])
        bus = obj("Bus", components=[comp("RigidBody"), box_collider((10, 10, 10))])
        gone = obj("Gone", active=False, components=[box_collider((10, 10, 10))])
        through = cut("Through", (0, (0, 0, -20)), (4, (0, 0, 20)))
        self.assertEqual(camera_paths.problems([through, trigger, bus, gone]), [])

    def test_the_generated_city_keeps_its_cameras_out_of_the_town(self):
        import city
        import town
        self.assertEqual(camera_paths.problems(city.scene()["objects"], town.environment()), [])


if __name__ == "__main__":
    unittest.main()
