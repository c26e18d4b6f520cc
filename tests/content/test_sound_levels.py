"""The shipped sounds' levels: every sound effect peaks under -3 dBFS, so one played at its full
volume stays clear of the top of the mix, and the menu's music runs a minute before it repeats.
Music is what the scenes' music sources play; every other sound is an effect."""

import array
import glob
import json
import math
import os
import unittest
import wave

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CONTENT = os.path.join(ROOT, "content")


def music_clips(node, out):
    if isinstance(node, dict):
        fields = node.get("fields", {})
        if node.get("type") == "AudioSource" and fields.get("music"):
            out.add(fields.get("clip", ""))
        for value in node.values():
            music_clips(value, out)
    elif isinstance(node, list):
        for value in node:
            music_clips(value, out)
    return out


def scenes_music():
    clips = set()
    for path in glob.glob(os.path.join(CONTENT, "**", "*.json"), recursive=True):
        with open(path, encoding="utf-8") as f:
            music_clips(json.load(f), clips)
    return clips


def peak_dbfs(samples, width):
    peak = max((abs(s) for s in samples), default=0)
    full = 2 ** (8 * width - 1)
    return 20 * math.log10(peak / full) if peak else -math.inf


def read(path):
    with wave.open(path) as w:
        width = w.getsampwidth()
        frames = w.readframes(w.getnframes())
        seconds = w.getnframes() / w.getframerate()
    if width == 1:  # 8-bit samples are unsigned
        samples = [b - 128 for b in frames]
    else:
        samples = array.array({2: "h", 4: "i"}[width], frames)
    return samples, width, seconds


class SoundLevels(unittest.TestCase):
    def test_every_effect_peaks_under_minus_3_dbfs(self):
        music = scenes_music()
        self.assertIn("menu-music", music)
        effects = [p for p in sorted(glob.glob(os.path.join(CONTENT, "sounds", "*.wav")))
                   if os.path.basename(p)[:-4] not in music]
        self.assertGreater(len(effects), 10)
        for path in effects:
            with self.subTest(os.path.basename(path)):
                samples, width, _ = read(path)
                self.assertLess(peak_dbfs(samples, width), -3.0)

    def test_the_peak_of_a_sample_at_full_scale_is_0_dbfs(self):
        for samples, width, expected in (([0, -32768, 5], 2, 0.0), ([0, 16384], 2, -6.02),
                                         ([-128, 0], 1, 0.0), ([0, 0], 2, -math.inf)):
            with self.subTest(samples=samples, width=width):
                self.assertAlmostEqual(peak_dbfs(samples, width), expected, places=2)

    def test_the_menu_music_runs_a_minute_before_it_repeats(self):
        _, _, seconds = read(os.path.join(CONTENT, "sounds", "menu-music.wav"))
        self.assertGreaterEqual(seconds, 60)


if __name__ == "__main__":
    unittest.main()
