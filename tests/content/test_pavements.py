"""The pavement check: a standing figure on a street's carriageway is named wherever its place
comes from (its own position or a turned parent's), unless it stands on a stop's platform;
walkers and a bus's riders are left to their paths; the generated city keeps its people off the
streets."""

import os
import sys
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "scripts", "content"))

import pavements  # noqa: E402
import town  # noqa: E402
from objects import comp, obj, vec  # noqa: E402

STREET = town.line(3)  # a north-south street's centre line at x
KERB = town.ROAD_WIDTH / 2


class PavementTest(unittest.TestCase):
    def test_places_on_and_off_the_carriageway(self):
        cases = [
            ("in the lane", (STREET + town.LANE_OFFSET, 10), True),
            ("just inside the kerb", (STREET + KERB - 0.1, 10), True),
            ("on the pavement", (STREET + KERB + 1.5, 10), False),
            ("on a crossing of two streets", (STREET, town.line(2)), True),
            ("on a corner's pavement", (STREET + KERB + 2, town.line(2) + KERB + 2), False),
            ("on the grass beyond the town", (town.HALF + 40, 0), False),
        ]
        for name, (x, z), expected in cases:
            with self.subTest(name):
                self.assertEqual(pavements.on_carriageway(x, z), expected)

    def test_a_figure_put_in_the_street_by_its_turned_parent_is_named(self):
        # The group stands on the pavement; turned a half turn about it, its second person
        # lands 2 x 9.5 m the other way, in the far lane.
        group = obj("Group", position=vec(STREET + KERB + 1.5, 0, 10), rotation=[0, 180, 0],
                    children=[obj("Person 1", position=vec(0, 0.9, 0)),
                              obj("Person 2", position=vec(KERB + 1.5, 0.9, 0))])
        found = pavements.problems([group])
        self.assertEqual(len(found), 1)
        self.assertIn("/Group/Person 2 stands in the street", found[0])

    def test_a_figure_on_a_stop_platform_built_into_the_street_stands_on_paving(self):
        # A platform along a street turned a quarter, 3 m wide across it and 14 m along it.
        x, z = STREET + KERB - 1.5, 10
        platform = obj("Platform", children=[
            obj("Paving", position=vec(x, 0.06, z), rotation=[0, 90, 0], scale=[3, 0.1, 14])])
        on = obj("Person 1", position=vec(x + 6, 0.9, z))
        off = obj("Person 2", position=vec(x, 0.9, z + 6))
        found = pavements.problems([platform, on, off])
        self.assertEqual(len(found), 1)
        self.assertIn("Person 2", found[0])

    def test_walkers_and_riders_are_no_standing_figures(self):
        lane = vec(STREET + town.LANE_OFFSET, 0.9, 10)
        walker = obj("Person 1", position=lane, components=[comp("FollowWay")])
        bus = obj("Bus", position=lane, components=[comp("RigidBody")],
                  children=[obj("Person 2")])
        self.assertEqual(pavements.problems([walker, bus]), [])

    def test_the_generated_scenes_keep_their_people_off_the_town_streets(self):
        import city
        import openworld
        for name, scene in (("city", city.scene()), ("open world", openworld.scene())):
            with self.subTest(name):
                self.assertEqual(pavements.problems(scene["objects"]), [])


if __name__ == "__main__":
    unittest.main()
