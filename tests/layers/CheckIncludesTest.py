#!/usr/bin/env python3
"""The include check on small trees: what it must report, with file and line, and what it must
let pass."""

import contextlib
import io
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "scripts"))
import check_includes  # noqa: E402

PLATFORM = ["platform/core", "platform/physics"]
GAME = ["state", "menu", "hud", "modes"]
APP = ["app/headless", "app"]

# A tree that keeps its layers: the game on the engine layer, the runner on the game.
CLEAN = {
    "platform/core/Log.h": "",
    "platform/physics/World.h": '#include "platform/core/Log.h"\n',
    "state/Keys.h": '#include "platform/core/Log.h"\n',
    "hud/Panel.h": '#include "state/Keys.h"\n',
    "hud/Panel.cpp": '#include "hud/Panel.h"\n#include "platform/physics/World.h"\n',
    "modes/City.h": '#include "hud/Panel.h"\n',
    "app/headless/Run.h": '#include "hud/Panel.h"\n',
    "app/Main.cpp": '#include "app/headless/Run.h"\n',
}


def faults_of(changes):
    with tempfile.TemporaryDirectory() as folder:
        src = pathlib.Path(folder)
        for name, text in {**CLEAN, **changes}.items():
            (src / name).parent.mkdir(parents=True, exist_ok=True)
            (src / name).write_text(text)
        return check_includes.check(src, [PLATFORM, GAME, APP])


class CheckIncludesTest(unittest.TestCase):
    def test_reports_each_fault_at_its_include(self):
        cases = [
            ("the engine layer includes the game",
             {"platform/physics/World.cpp": '#include "platform/physics/World.h"\n'
                                            '#include "state/Keys.h"\n'},
             ['src/platform/physics/World.cpp:2: "state/Keys.h": the engine layer '
              "(platform/physics) may not include the game (state)"]),
            ("the same, spaced after the hash",
             {"platform/physics/World.cpp": '  #  include "state/Keys.h"\n'},
             ['src/platform/physics/World.cpp:1: "state/Keys.h": the engine layer '
              "(platform/physics) may not include the game (state)"]),
            ("the game includes the executable",
             {"rules/Stop.cpp": '#include "app/headless/Run.h"\n'},
             ['src/rules/Stop.cpp:1: "app/headless/Run.h": the game (rules) may not include '
              "the executable (app/headless)"]),
            ("a platform folder includes one above it, and so they loop",
             {"platform/core/Log.cpp": '\n#include "platform/physics/World.h"\n'},
             ['src/platform/core/Log.cpp:2: "platform/physics/World.h": platform/core is below '
              "platform/physics and may not include it",
              'src/platform/core/Log.cpp:2: "platform/physics/World.h": folders include each '
              "other (platform/core -> platform/physics -> platform/core)",
              'src/platform/physics/World.h:1: "platform/core/Log.h": folders include each '
              "other (platform/core -> platform/physics -> platform/core)"]),
            ("the runner includes the executable's own folder",
             {"app/headless/Run.cpp": '#include "app/headless/Run.h"\n#include "app/Main.h"\n',
              "app/Main.h": ""},
             ['src/app/headless/Run.cpp:2: "app/Main.h": app/headless is below app and may not '
              "include it",
              'src/app/Main.cpp:1: "app/headless/Run.h": folders include each other '
              "(app -> app/headless -> app)",
              'src/app/headless/Run.cpp:2: "app/Main.h": folders include each other '
              "(app -> app/headless -> app)"]),
            ("a loop of three game folders",
             {"state/Keys.cpp": '#include "menu/List.h"\n',
              "menu/List.h": '#include "hud/Panel.h"\n'},
             ['src/menu/List.h:1: "hud/Panel.h": menu is below hud and may not include it',
              'src/state/Keys.cpp:1: "menu/List.h": state is below menu and may not include it',
              'src/hud/Panel.h:1: "state/Keys.h": folders include each other '
              "(hud -> state -> menu -> hud)",
              'src/state/Keys.cpp:1: "menu/List.h": folders include each other '
              "(hud -> state -> menu -> hud)",
              'src/menu/List.h:1: "hud/Panel.h": folders include each other '
              "(hud -> state -> menu -> hud)"]),
            ("the HUD names a mode manager",
             {"hud/Panel.cpp": '#include "hud/Panel.h"\n#include "modes/City.h"\n'},
             ['src/hud/Panel.cpp:2: "modes/City.h": hud is below modes and may not include it',
              'src/hud/Panel.cpp:2: "modes/City.h": folders include each other '
              "(hud -> modes -> hud)",
              'src/modes/City.h:1: "hud/Panel.h": folders include each other '
              "(hud -> modes -> hud)"]),
            ("an include written from its own folder",
             {"hud/Panel.cpp": '#include "Panel.h"\n'},
             ['src/hud/Panel.cpp:1: "Panel.h" is written from its own folder; write it from '
              "src/, as the build sees it"]),
            ("an include that climbs out of its folder",
             {"hud/Panel.cpp": '#include "../state/Keys.h"\n'},
             ['src/hud/Panel.cpp:1: "../state/Keys.h" is written from its own folder; write '
              "it from src/, as the build sees it"]),
            ("a platform folder missing from the order",
             {"platform/net/Probe.cpp": '#include "platform/core/Log.h"\n'},
             ["src/platform/net: not in the declared order of its layer "
              "(src/CMakeLists.txt)"]),
            ("a game folder missing from the order",
             {"garage/Shop.cpp": '#include "state/Keys.h"\n'},
             ["src/garage: not in the declared order of its layer "
              "(src/CMakeLists.txt)"]),
        ]
        for name, changes, expected in cases:
            with self.subTest(name):
                self.assertEqual(faults_of(changes), expected)

    def test_lets_pass_what_is_not_an_edge(self):
        cases = [
            ("the clean tree", {}),
            ("a commented-out include",
             {"platform/core/Log.cpp": '// #include "hud/Panel.h"\n'}),
            ("a library's header in quotes", {"hud/Draw.cpp": '#include "imgui.h"\n'}),
        ]
        for name, changes in cases:
            with self.subTest(name):
                self.assertEqual(faults_of(changes), [])

    def test_reads_the_order_the_build_declares(self):
        cmake = (
            "busline_library(bl_core platform/core USES glm::glm)\n"
            "busline_library(bl_physics platform/physics USES bl_core PRIVATE ${BULLET})\n"
            "busline_library(busline_state state USES bl_core)\n"
            "busline_library(busline_hud hud\n"
            "                USES busline_state busline_modes bl_core)\n"
            "busline_library(busline_modes modes USES busline_hud bl_physics)\n"
            "busline_library(busline_app app/headless USES busline_modes)\n"
            "add_executable(busline app/main.cpp)\n"
            "set_property(GLOBAL APPEND PROPERTY busline_folders app)\n")
        orders, faults = check_includes.declared_orders(cmake)
        self.assertEqual(orders, [["platform/core", "platform/physics"],
                                  ["state", "hud", "modes"], ["app/headless", "app"]])
        self.assertEqual(faults, ["src/CMakeLists.txt: busline_hud (hud) uses busline_modes "
                                  "(modes), which is declared above it"])

    def test_the_real_build_declares_every_folder_in_order(self):
        src = pathlib.Path(__file__).resolve().parents[2] / "src"
        orders, faults = check_includes.declared_orders((src / "CMakeLists.txt").read_text())
        self.assertEqual(faults, [])
        self.assertEqual(orders[1][0], "state")
        self.assertEqual(orders[2][-1], "app")

    def test_exit_status_and_output(self):
        with tempfile.TemporaryDirectory() as folder:
            src = pathlib.Path(folder)
            (src / "state").mkdir()
            (src / "hud").mkdir()
            (src / "CMakeLists.txt").write_text("busline_library(busline_state state)\n"
                                                "busline_library(busline_hud hud\n"
                                                "                USES busline_state)\n")
            (src / "state/Keys.h").write_text('#include "hud/Panel.h"\n')
            (src / "hud/Panel.h").write_text('#include "state/Keys.h"\n')
            out = io.StringIO()
            with contextlib.redirect_stdout(out), contextlib.redirect_stderr(io.StringIO()):
                status = check_includes.main(["check_includes.py", str(src)])
            self.assertEqual(status, 1)
            self.assertEqual(len(out.getvalue().splitlines()), 3)

            (src / "state/Keys.h").write_text("")
            with contextlib.redirect_stdout(io.StringIO()):
                self.assertEqual(check_includes.main(["check_includes.py", str(src)]), 0)


if __name__ == "__main__":
    unittest.main()
