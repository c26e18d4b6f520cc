#!/usr/bin/env python3
"""Writes the generated part of content/: the town template, the city scene, the main menu and
the start-up scenes and the sounds. Edit the modules beside this script, run it, and commit its
output; the hand-written files in content/ (build.json, settings.json, demo.scn) are left alone.

    scripts/content/make_content.py                write the generated files into content/
    scripts/content/make_content.py --check        write them into a temporary folder and compare
                                                   with content/; exit 1 naming each file that
                                                   differs or is missing
    scripts/content/make_content.py --content DIR  write into (or check) DIR instead

The modules, one for each thing built:
    objects.py  scene objects and components as the scene files spell them; the build indices
    town.py     the town's streets, buildings and trees, and the lanes that routes follow
    ui.py       widgets on the 1920 x 1080 canvas
    hud.py      the city's HUD
    garage.py   the buses: drivable ones for the city, turntable models and prices for the menu
    city.py     the city scene and its twelve levels
    menu.py     the main menu scene
    parking.py  the parking scene and its twelve levels
    offroad.py  the off-road scene, its fifteen levels, and the "Terrain" template with its
                generated heightfield grid
    openworld.py the open world: the town grown into a map with a ring highway, a village, a
                harbour and works, its stops, fuel stations and start points
    props.py    gates, self-animating props, walkers and boarding passengers for any scene
    scripted.py the scripted city scene and its two levels
    startup.py  the start-up scene: splash, title, the ad, consent and analytics services and the
                internet lock's spawner; the lock's overlay template
    profile_screen.py  the profile screen
    daily_reward.py    the daily-reward screen
    camera_paths.py  the check that no cut-scene camera passes through a building; the
                generator writes nothing while one does
    models.py   the models (buses, people, cars, street furniture, buildings) as .glb files;
                glb.py writes them
    looks.py    how the laid-out scenes are drawn: models in place of plain shapes (the buses
                in the city, on the parking ground and in the story city too), street
                furniture, the garage's showroom, each city level's time of day and weather
    scene_sounds.py  the sound sources the scenes carry
    sounds.py   the sound files in content/sounds/ and the list of them
    icon.py     the game's icon for the desktop, scalable and in the hicolor sizes

Adding a module takes one import and one write line in `generate`, as parking's:

    import parking
    ...
    write("scenes/parking.json", looks.dress_parking(parking.scene()))

`write` takes a path inside content/ and the file's data: a dict or list is written as JSON the
way the scene loader reads it, a str as UTF-8 text, bytes as they are (sounds, models).
"""

import argparse
import json
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import camera_paths  # noqa: E402
import city  # noqa: E402
import daily_reward  # noqa: E402
import icon  # noqa: E402
import looks  # noqa: E402
import menu  # noqa: E402
import models  # noqa: E402
import offroad  # noqa: E402
import openworld  # noqa: E402
import parking  # noqa: E402
import profile_screen  # noqa: E402
import scripted  # noqa: E402
import sounds  # noqa: E402
import startup  # noqa: E402
import town  # noqa: E402

CONTENT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                        "content"))


def generate(write):
    environment = town.environment()
    city_scene, parking_scene, scripted_scene = city.scene(), parking.scene(), scripted.scene()
    open_scene = openworld.scene()
    # All four load the town template: their cut-scene cameras must keep out of it and of their
    # own solid objects (checked on the layout, before its shapes are drawn as models).
    bad = [p for scene in (city_scene, parking_scene, scripted_scene, open_scene)
           for p in camera_paths.problems(scene["objects"], environment)]
    if bad:
        raise ValueError("cut-scene cameras go through buildings:\n  " + "\n  ".join(bad))
    for relative, glb in models.files():
        write(relative, glb)
    write("resources/mirva envir.json", {"objects": looks.dress_town(environment)})
    write("scenes/city.json", looks.dress_city(city_scene))
    write("scenes/menu.json", looks.dress_menu(menu.scene()))
    write("scenes/parking.json", looks.dress_parking(parking_scene))
    write("scenes/offroad.json", looks.dress_offroad(offroad.scene()))
    write("resources/Terrain.json", {"objects": looks.dress(offroad.terrain())})
    write(offroad.GRID_FILE, offroad.grid())
    write(offroad.SURFACE_FILE, offroad.surface())
    write("scenes/scripted.json", looks.dress_scripted(scripted_scene))
    write("scenes/openworld.json", looks.dress_openworld(open_scene))
    write("scenes/startup.json", startup.scene())
    write("resources/Prefabs/InternetLockUI.json", startup.internet_lock_ui())
    write("scenes/profile.json", profile_screen.scene())
    write("scenes/daily_reward.json", daily_reward.scene())
    for relative, data in sounds.files().items():
        write(relative, data)
    for relative, data in icon.files():
        write(relative, data)


def encode(data):
    if isinstance(data, bytes):
        return data
    if isinstance(data, str):
        return data.encode("utf-8")
    return (json.dumps(data, indent=1) + "\n").encode("utf-8")


def write_all(root, build=generate):
    """Writes every generated file under root; returns their paths relative to it."""
    written = []

    def write(relative, data):
        # Two modules writing one file would leave only the later one's output.
        if relative in written:
            raise ValueError(f"{relative} is written twice")
        path = os.path.join(root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(encode(data))
        written.append(relative)

    build(write)
    return written


def first_difference(committed, generated):
    """Line number and both lines where two texts first differ."""
    old, new = committed.splitlines(), generated.splitlines()
    for n, (a, b) in enumerate(zip(old, new), start=1):
        if a != b:
            return n, a, b
    n = min(len(old), len(new)) + 1
    return n, (old[n - 1] if n <= len(old) else "(end of file)"), \
        (new[n - 1] if n <= len(new) else "(end of file)")


def differences(generated_root, content_root, relatives):
    """One message for each generated file that content_root lacks or holds otherwise."""
    out = []
    for relative in relatives:
        committed_path = os.path.join(content_root, relative)
        with open(os.path.join(generated_root, relative), "rb") as f:
            generated = f.read()
        if not os.path.isfile(committed_path):
            out.append(f"{relative}: missing")
            continue
        with open(committed_path, "rb") as f:
            committed = f.read()
        if committed == generated:
            continue
        try:
            n, a, b = first_difference(committed.decode("utf-8"), generated.decode("utf-8"))
            out.append(f"{relative}: differs from the generated file, first at line {n}\n"
                       f"    in content:   {a.strip()[:120]}\n"
                       f"    generated:    {b.strip()[:120]}")
        except UnicodeDecodeError:
            out.append(f"{relative}: differs from the generated file "
                       f"({len(committed)} bytes in content, {len(generated)} generated)")
    return out


def check(content_root, build=generate):
    """Generates into a temporary folder and compares with content_root; returns the messages."""
    with tempfile.TemporaryDirectory(prefix="busline-content-") as scratch:
        relatives = write_all(scratch, build)
        return differences(scratch, content_root, relatives)


def main(argv=None):
    parser = argparse.ArgumentParser(description="Writes or checks Busline's generated content.")
    parser.add_argument("--check", action="store_true",
                        help="compare the generated files with the content folder, write nothing")
    parser.add_argument("--content", default=CONTENT,
                        help="the content folder (default: %(default)s)")
    args = parser.parse_args(argv)
    try:
        if not args.check:
            for relative in write_all(args.content):
                print(f"wrote {os.path.join(args.content, relative)}")
            return 0
        problems = check(args.content)
    except ValueError as e:
        print(f"make_content: {e}", file=sys.stderr)
        return 1
    if not problems:
        print(f"generated content in {args.content} is up to date")
        return 0
    print(f"{len(problems)} generated file(s) in {args.content} do not match the generator:")
    for p in problems:
        print("  " + p)
    print("Edit the generator modules rather than their output, then run "
          "scripts/content/make_content.py and commit what it writes.")
    return 1


if __name__ == "__main__":
    sys.exit(main())
