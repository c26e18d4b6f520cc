#!/usr/bin/env python3
"""An off-road run that meets a fail zone ends with exit code 1 and says why: a copy of the
content in which a puddle fail zone lies across the first level's track, played by
`busline --headless --autoplay offroad 0`.

    tests/autoplay/offroad_fail_zone.py BUSLINE
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def main(busline):
    with tempfile.TemporaryDirectory(prefix="busline-offroad-") as scratch:
        content = os.path.join(scratch, "content")
        shutil.copytree(os.path.join(ROOT, "content"), content)
        path = os.path.join(content, "scenes", "offroad.json")
        with open(path) as f:
            scene = json.load(f)
        levels = next(o for o in scene["objects"] if o["name"] == "Levels")["children"]
        level = levels[0]
        route = next(c for c in level["children"] if c["name"] == "Route")["children"]
        x, y, z = route[5]["position"]
        zones = next(c for c in level["children"] if c["name"] == "Fail Zones")
        zones.setdefault("children", []).append({
            "name": "Puddle", "position": [x, y + 1, z], "components": [
                {"type": "BoxCollider", "fields": {"size": [12, 3, 4], "isTrigger": True}},
                {"type": "Fail", "fields": {"failPanel": "/HUD/Fail",
                                            "timeManager": "/HUD/Timer"}}]})
        with open(path, "w") as f:
            json.dump(scene, f)
        run = subprocess.run([busline, "--headless", "--save", ":memory:", "--content", content,
                              "--autoplay", "offroad", "0"], capture_output=True, text=True)
    out = run.stdout + run.stderr
    reason = "FAILED: the level failed (the bus entered a fail zone)"
    if run.returncode != 1 or reason not in out:
        print(out)
        print(f"expected exit 1 and '{reason}', got exit {run.returncode}", file=sys.stderr)
        return 1
    print(f"exit 1: {reason}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
