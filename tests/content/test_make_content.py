"""The content generator's check: it passes on what the generator writes and names every file
that a hand edit, a lost file or a forgotten regeneration left different."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SCRIPT = os.path.join(ROOT, "scripts", "content", "make_content.py")
sys.path.insert(0, os.path.dirname(SCRIPT))

import make_content  # noqa: E402


def small_build(write):
    """A generator of three files, one of each kind of data."""
    write("scenes/a.json", {"objects": [{"name": "A", "position": [1, 2.5, 3]}]})
    write("notes/b.txt", "first line\nsecond line\n")
    write("sounds/c.wav", b"RIFF\x00\xff\x10")


def write_file(path, data):
    with open(path, "wb") as f:
        f.write(data)


def replace_in_file(path, old, new):
    with open(path, "rb") as f:
        data = f.read()
    write_file(path, data.replace(old, new))


class CheckTest(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.content = os.path.join(self.scratch.name, "content")
        self.fresh()

    def fresh(self):
        """The generated files as written, beside one written by hand."""
        shutil.rmtree(self.content, ignore_errors=True)
        make_content.write_all(self.content, small_build)
        write_file(os.path.join(self.content, "settings.json"), b'{"hand": "written"}\n')

    def tearDown(self):
        self.scratch.cleanup()

    def test_names_exactly_the_files_that_differ(self):
        a = os.path.join("scenes", "a.json")
        cases = [
            ("untouched", lambda c: None, []),
            ("a hand-written file edited",
             lambda c: write_file(os.path.join(c, "settings.json"), b"{}\n"), []),
            ("a value edited in a scene",
             lambda c: replace_in_file(os.path.join(c, a), b"2.5", b"2.6"),
             ["scenes/a.json: differs from the generated file, first at line 7"]),
            ("a generated file lost", lambda c: os.remove(os.path.join(c, "notes", "b.txt")),
             ["notes/b.txt: missing"]),
            ("the last newline dropped",
             lambda c: write_file(os.path.join(c, "notes", "b.txt"), b"first line\nsecond line"),
             ["notes/b.txt: differs from the generated file, first at line 3"]),
            ("a text cut short",
             lambda c: write_file(os.path.join(c, "notes", "b.txt"), b"first line\n"),
             ["notes/b.txt: differs from the generated file, first at line 2"]),
            ("binary data edited",
             lambda c: write_file(os.path.join(c, "sounds", "c.wav"), b"RIFF\x00\xff"),
             ["sounds/c.wav: differs from the generated file (6 bytes in content, 7 generated)"]),
        ]
        for name, edit, expected in cases:
            with self.subTest(name):
                self.fresh()
                edit(self.content)
                found = [m.splitlines()[0] for m in make_content.check(self.content, small_build)]
                self.assertEqual(found, expected)

    def test_a_difference_shows_both_lines(self):
        path = os.path.join(self.content, "notes", "b.txt")
        write_file(path, b"first line\nsecond lime\n")
        [message] = make_content.check(self.content, small_build)
        self.assertIn("in content:   second lime", message)
        self.assertIn("generated:    second line", message)

    def test_check_writes_nothing_into_the_content_folder(self):
        path = os.path.join(self.content, "notes", "b.txt")
        write_file(path, b"edited\n")
        os.remove(os.path.join(self.content, "sounds", "c.wav"))
        make_content.check(self.content, small_build)
        with open(path, "rb") as f:
            self.assertEqual(f.read(), b"edited\n")
        self.assertFalse(os.path.exists(os.path.join(self.content, "sounds", "c.wav")))

    def test_a_file_written_twice_is_refused(self):
        def twice(write):
            write("scenes/a.json", {})
            write("scenes/a.json", [])

        with self.assertRaisesRegex(ValueError, "scenes/a.json is written twice"):
            make_content.check(self.content, twice)


class CommandTest(unittest.TestCase):
    """The real generator, run as the test command runs it, on a copy of the content folder."""

    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.content = os.path.join(self.scratch.name, "content")
        shutil.copytree(os.path.join(ROOT, "content"), self.content)
        self.run_generator()

    def tearDown(self):
        self.scratch.cleanup()

    def run_generator(self, *flags):
        return subprocess.run([sys.executable, SCRIPT, "--content", self.content, *flags],
                              capture_output=True, text=True)

    def test_check_passes_on_fresh_output_and_fails_on_a_hand_edit(self):
        self.assertEqual(self.run_generator("--check").returncode, 0)
        replace_in_file(os.path.join(self.content, "scenes", "city.json"), b'"carLimit": 8',
                        b'"carLimit": 9')
        result = self.run_generator("--check")
        self.assertEqual(result.returncode, 1)
        self.assertIn("scenes/city.json: differs", result.stdout)
        self.assertNotIn("menu.json", result.stdout)
        self.assertIn("1 generated file(s)", result.stdout)


if __name__ == "__main__":
    unittest.main()
