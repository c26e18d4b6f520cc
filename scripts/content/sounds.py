"""The game's sounds, synthesised from sine waves and noise as 16-bit mono WAV files for
content/sounds/, with the SOURCES.txt that lists them. Each sound is one function below, named
after its clip, its docstring saying what it is; the game names a clip by its file name without
the extension and plays an OGG file of that name in place of the WAV, so a designer can replace
any sound without touching this module."""

import io
import math
import random
import struct
import wave

RATE = 22050
# Long music is written at half the rate: its notes lie far under the lower rate's limit, and
# a minute of it stays near a megabyte and a half.
MUSIC_RATE = 11025
TAU = 2 * math.pi
# Every file peaks 4 dB under full scale: an effect played at its full volume stays clear of
# the top, where a mix of it and the music would be bent by the limiter.
PEAK = round(32768 * 10 ** (-4 / 20))

SOUNDS = {}


def sound(f=None, *, rate=RATE):
    """Registers a sound maker under its clip's name, with the rate its samples are made at."""
    def register(make):
        SOUNDS[make.__name__.replace("_", "-")] = (make, rate)
        return make
    return register(f) if f else register


def length(seconds, rate=RATE):
    return int(seconds * rate)


def sine(t, hz):
    return math.sin(TAU * hz * t)


def square(t, hz, soft=6):
    """A square wave with its corners rounded: the first few odd harmonics."""
    return sum(math.sin(TAU * hz * k * t) / k for k in range(1, soft * 2, 2)) * 0.8


class Noise:
    """White noise through a one-pole low-pass filter: `cut` near 1 keeps only the rumble."""

    def __init__(self, seed, cut=0.0):
        self.r = random.Random(seed)
        self.cut = cut
        self.y = 0.0

    def __call__(self):
        x = self.r.uniform(-1, 1)
        self.y = self.cut * self.y + (1 - self.cut) * x
        return self.y * (1 + self.cut * 2)


def envelope(t, attack, decay):
    return min(1.0, t / attack) * math.exp(-t / decay) if attack > 0 else math.exp(-t / decay)


def fade(samples, seconds=0.01, rate=RATE):
    """Fades the ends so a one-shot starts and stops, and a loop comes round, without a click."""
    n = min(length(seconds, rate), len(samples) // 2)
    for i in range(n):
        g = i / n
        samples[i] *= g
        samples[-1 - i] *= g
    return samples


def render(seconds, at, rate=RATE):
    """The samples of at(t) over the given seconds, in order (noise sources keep their state)."""
    return [at(i / rate) for i in range(length(seconds, rate))]


# Engine loops: one second, every partial a whole number of cycles long, so they loop seamlessly.
# The game raises their pitch with the revolutions and crossfades them with the load.
@sound
def engine_idle():
    """The engine at idle, a seamless loop; the game sets its pitch and volume."""
    n = Noise(1, 0.9)
    knock = Noise(11, 0.3)

    def rumble(t):
        firing = 0.5 + 0.5 * sine(t, 12)
        return (0.32 * sine(t, 36) + 0.22 * sine(t, 72) * firing + 0.1 * sine(t, 108) +
                0.06 * square(t, 24, 3) + 0.12 * n() * firing)

    out = render(1, rumble)
    # The diesel's knock, one a firing, 36 a second: what makes the idle heard on small
    # speakers, which give little of the rumble under it. A knock's ring runs on over the end
    # into the start, so the loop has no seam.
    ring = length(0.03)
    for k in range(36):
        start = length(k / 36)
        strength = 0.55 + 0.25 * sine(k / 36, 12)
        for j in range(ring):
            t = j / RATE
            body = 0.6 * knock() + 0.5 * sine(t, 310) + 0.3 * sine(t, 520)
            out[(start + j) % len(out)] += strength * body * math.exp(-t / 0.006)
    return out


@sound
def engine_load():
    """The engine under load, a seamless loop the game crossfades with the idle."""
    n = Noise(2, 0.6)

    def at(t):
        firing = 0.6 + 0.4 * sine(t, 24)
        return (0.3 * square(t, 48, 4) * firing + 0.2 * sine(t, 96) + 0.12 * sine(t, 144) +
                0.08 * sine(t, 240) + 0.16 * n())

    return render(1, at)


@sound
def engine_start():
    """The starter cranking until the engine catches."""
    n = Noise(3, 0.7)

    def at(t):
        crank = (0.5 + 0.5 * math.copysign(1, sine(t, 7))) if t < 1.6 else 0
        caught = min(1.0, max(0.0, (t - 1.5) * 3))
        whirr = 0.3 * square(t, 55 + 10 * sine(t, 7), 3) + 0.3 * n()
        return ((1 - caught) * crank * whirr * 0.8 +
                caught * (0.4 * sine(t, 36) + 0.25 * sine(t, 72) + 0.1 * n()) *
                (1 + 0.6 * math.exp(-(t - 1.6) * 3) if t > 1.6 else 1))

    return fade(render(2.5, at))


@sound
def brake_hiss():
    """The air brakes as the bus comes to a stop."""
    n = Noise(4, 0.1)
    return fade(render(1.3, lambda t: 0.55 * n() * envelope(t, 0.02, 0.45)))


def door(seed, hiss, hiss_attack, hiss_decay, thunk, thunk_hz, thunk_at, thunk_decay):
    """Air let out of the door rams, then the thunk of the leaves at the end of their travel."""
    n = Noise(seed, 0.3)

    def at(t):
        air = hiss * n() * envelope(t, hiss_attack, hiss_decay)
        end = (thunk * sine(t, thunk_hz) * envelope(max(t - thunk_at, 0), 0.005, thunk_decay)
               if t > thunk_at else 0)
        return air + end

    return fade(render(1.2, at))


@sound
def door_open():
    """The doors opening at a stop."""
    return door(5, 0.35, 0.05, 0.35, 0.5, 90, 0.7, 0.06)


@sound
def door_close():
    """The doors closing at a stop."""
    return door(6, 0.3, 0.03, 0.25, 0.6, 70, 0.55, 0.08)


@sound
def indicator():
    """The indicator's tick while the wheel is turned well over (loop)."""
    out = [0.0] * length(0.8)
    for start, hz in ((0.0, 2400), (0.4, 1900)):
        for i in range(length(0.02)):
            t = i / RATE
            out[length(start) + i] += 0.5 * sine(t, hz) * math.exp(-t / 0.006)
    return out


@sound
def reverse_beep():
    """The reversing warning (loop)."""
    return fade(render(1.0, lambda t: 0.4 * sine(t, 1000) if t < 0.45 else 0.0), 0.004)


@sound
def horn():
    """The horn (H, or the Horn button of the driving controls)."""
    return render(0.7, lambda t: 0.3 * (square(t, 330, 5) + square(t, 415, 5)) *
                  min(1, t / 0.02) * min(1, (0.7 - t) / 0.05))


@sound
def skid():
    """The tyres sliding (loop)."""
    n = Noise(7, 0.2)
    return render(1.0, lambda t: 0.3 * sine(t, 1200 + 40 * sine(t, 9)) + 0.2 * sine(t, 1800) +
                  0.2 * n())


@sound
def crash():
    """A hit; the game sets its volume by how hard it was."""
    n = Noise(8, 0.5)
    rattle = Noise(9, 0.0)

    def at(t):
        thump = 0.7 * sine(t, 50) * envelope(t, 0.003, 0.12)
        bang = 0.6 * n() * envelope(t, 0.002, 0.2)
        metal = 0.25 * (sine(t, 613) + sine(t, 947)) * envelope(t, 0.005, 0.3) * rattle()
        return thump + bang + metal

    return fade(render(1.2, at), 0.003)


@sound
def fuel_empty():
    """The engine dying on an empty tank."""

    def at(t):
        sputter = 1 if math.sin(TAU * 5 * t) > -0.3 else 0.2
        return 0.5 * square(t, 60 - 25 * t, 3) * sputter * math.exp(-t / 0.8)

    return fade(render(1.5, at))


@sound
def fuel_warning():
    """The low-fuel light coming on."""
    return fade(render(0.25, lambda t: 0.35 * sine(t, 880) * min(1, (0.25 - t) / 0.05)), 0.005)


@sound
def refuel():
    """Fuel running into the tank (loop)."""
    n = Noise(10, 0.8)
    return render(1.5, lambda t: 0.3 * n() * (0.7 + 0.3 * sine(t, 4)) +
                  0.08 * sine(t, 220 + 60 * t))


def chime(notes, gap, decay, level=0.35, total=None):
    total = total or gap * len(notes) + decay * 4
    out = [0.0] * length(total)
    for k, hz in enumerate(notes):
        start = length(gap * k)
        for i in range(length(min(decay * 5, total - gap * k))):
            t = i / RATE
            out[start + i] += level * (sine(t, hz) + 0.3 * sine(t, hz * 2)) * envelope(
                t, 0.004, decay)
    return fade(out, 0.005)


@sound
def shine():
    """A checkpoint taken."""
    return chime([1318.5, 1568.0, 2093.0], 0.1, 0.2)


@sound
def stop_chime():
    """The bell as the bus pulls into a stop."""
    return chime([880.0, 698.5], 0.35, 0.3, 0.4)


@sound
def coin():
    """Coins in."""
    return chime([1975.5, 2637.0], 0.07, 0.09, 0.3)


@sound
def reward():
    """A reward: a level's pay, an achievement."""
    return chime([523.3, 659.3, 784.0, 1046.5, 1318.5], 0.09, 0.25, 0.25)


@sound
def claim():
    """The daily reward claimed: a run up and a bright chord held under it."""
    run = chime([523.3, 659.3, 784.0, 1046.5, 1318.5, 1568.0], 0.06, 0.18, 0.25, total=1.8)
    held = chime([1046.5, 1318.5, 1568.0, 2093.0], 0.0, 0.5, 0.14, total=1.8)
    start = length(0.36)
    return [a + (held[i - start] if i >= start else 0.0) for i, a in enumerate(run)]


@sound
def boarding():
    """Passengers' footsteps and their murmur as they board the bus."""
    steps = Noise(21, 0.55)
    voices = Noise(22, 0.97)
    r = random.Random(23)
    # Footfalls of a few people out of step with each other, each a soft thud with a scuff.
    falls = sorted(r.uniform(0, 8.6) for _ in range(34))
    # The murmur: low noise shaped by a slow syllable rhythm round two voice-like tones.
    syllable = [r.uniform(0.3, 1.0) for _ in range(80)]

    def at(t):
        v = syllable[int(t * 4.5) % len(syllable)] * (0.5 + 0.5 * sine(t, 4.5))
        murmur = 0.22 * voices() * v * (1 + 0.4 * sine(t, 180) + 0.3 * sine(t, 260))
        step = 0.0
        for f in falls:
            if 0 <= t - f < 0.09:
                d = t - f
                step += (0.6 * steps() + 0.4 * sine(d, 95)) * math.exp(-d / 0.025)
        return murmur + step * 0.5

    return fade(render(9.0, at), 0.4)


def tick(seconds, level, hz, decay):
    return fade(render(seconds, lambda t: level * sine(t, hz) * math.exp(-t / decay)), 0.002)


@sound
def click():
    """A button pressed."""
    return tick(0.05, 0.45, 1500, 0.008)


@sound
def type_tick():
    """A typed character of a message."""
    return tick(0.03, 0.15, 2600, 0.004)


@sound
def victory():
    """The sting of the victory panel."""
    return chime([523.3, 659.3, 784.0, 1046.5, 784.0, 1046.5], 0.16, 0.4, 0.28, total=2.6)


@sound
def failure():
    """The sting of the time-up panel."""
    return chime([392.0, 370.0, 349.2, 261.6], 0.35, 0.45, 0.3, total=2.6)


def music(chords, beat, bass_octave=0.5, seconds=8.0, level=1.0):
    """A loop of chords, one a bar of four beats, with a plucked arpeggio and a bass note."""
    bar = beat * 4

    def at(t):
        chord = chords[int(t / bar) % len(chords)]
        pluck = math.exp(-(t % beat) / (beat * 0.5))
        note = chord[int(t / beat) % len(chord)] * 2
        pad = sum(sine(t, hz) for hz in chord) / len(chord)
        bass = sine(t, chord[0] * bass_octave) * math.exp(-(t % bar) / bar)
        return level * (0.16 * pad + 0.2 * pluck * sine(t, note) + 0.2 * bass)

    return fade(render(seconds, at), 0.02)


# Each loop is a whole number of bars, so it repeats without a seam.
NOTES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note(name):
    """The frequency of a note written as its letter and octave ("A4" is 440 Hz)."""
    return 440.0 * 2 ** ((NOTES[name[0]] + 12 * (int(name[1:]) + 1) - 69) / 12)


def song(sections, beat, rate):
    """Sections played in turn, each bars of chords with a plucked arpeggio in its own order of
    the chord's notes and, in some, a tune over them: a note a beat, or "-" to let the last one
    ring on. The tune fades over the last beat, so the loop starts again without a click."""
    bar = beat * 4
    bars = []
    for chords, order, tune in sections:
        steps = tune.split() if tune else ["-"] * (4 * len(chords))
        assert len(steps) == 4 * len(chords), "a tune has a note or a '-' for every beat"
        for k, chord in enumerate(chords):
            bars.append((chord, order, steps[4 * k:4 * k + 4]))
    # Each beat's ringing note and when it was struck.
    struck = []
    held = (None, 0.0)
    for k, (_, _, steps) in enumerate(bars):
        for b, step in enumerate(steps):
            if step != "-":
                held = (note(step), (4 * k + b) * beat)
            struck.append(held)
    total = bar * len(bars)

    def at(t):
        chord, order, _ = bars[int(t / bar)]
        b = int(t / beat)
        pluck = math.exp(-(t % beat) / (beat * 0.5))
        arpeggio = chord[order[b % 4]] * 2
        pad = sum(sine(t, hz) for hz in chord) / len(chord)
        bass = sine(t, chord[0] * 0.5) * math.exp(-(t % bar) / bar)
        out = 0.14 * pad + 0.16 * pluck * sine(t, arpeggio) + 0.2 * bass
        hz, since = struck[b]
        if hz:
            u = t - since
            out += (0.2 * (sine(u, hz) + 0.2 * sine(u, 2 * hz)) * envelope(u, 0.02, beat * 1.2) *
                    min(1.0, (total - t) / beat))
        return out

    return fade(render(total, at, rate), 0.02, rate)


C, AM, F, G = (261.6, 329.6, 392.0), (220.0, 261.6, 329.6), (174.6, 220.0, 261.6), (196.0, 246.9, 293.7)
EM, DM = (164.8, 196.0, 246.9), (146.8, 174.6, 220.0)
UP, DOWN, ROCK = (0, 1, 2, 1), (2, 1, 0, 1), (0, 2, 1, 2)


@sound(rate=MUSIC_RATE)
def menu_music():
    """The start-up screens' and the main menu's music: 64 s before it repeats (loop)."""
    return song([
        ([C, AM, F, G, C, AM, F, G], UP, None),
        ([C, AM, F, G, C, AM, DM, G], UP,
         "E5 - G5 - A5 - G5 E5 F5 - A5 - G5 - - - "
         "E5 - G5 - C6 - B5 A5 A5 - F5 - G5 - - -"),
        ([F, G, EM, AM, DM, G, C, C], DOWN,
         "A5 - C6 - B5 - D6 - G5 - B5 - A5 - - - "
         "F5 - A5 - B5 A5 G5 - E5 - D5 - C5 - - -"),
        ([AM, EM, F, C, DM, EM, F, G], ROCK,
         "C5 - E5 - B4 - E5 - C5 - A4 - G4 - - - "
         "D5 - F5 - E5 - G5 - A5 - C6 - B5 - D6 -"),
    ], 0.5, MUSIC_RATE)


@sound(rate=MUSIC_RATE)
def finish_music():
    """The calm after a parked bus: under the ending and the completion panel (loop)."""
    return song([([F, C, DM, G], DOWN, "A5 - - - G5 - - - F5 - E5 - D5 - - -")], 0.625,
                MUSIC_RATE)


@sound
def city_music():
    """The city mode's music (loop)."""
    return music([(293.7, 370.0, 440.0), (246.9, 293.7, 370.0), (196.0, 246.9, 293.7),
                  (220.0, 277.2, 329.6)], 0.5)


@sound
def parking_music():
    """The parking mode's music (loop)."""
    return music([(220.0, 261.6, 329.6), (174.6, 220.0, 261.6), (261.6, 329.6, 392.0),
                  (196.0, 246.9, 293.7)], 0.625, seconds=10.0)


@sound
def offroad_music():
    """The off-road mode's music (loop)."""
    return music([(164.8, 196.0, 246.9), (146.8, 174.6, 220.0), (130.8, 164.8, 196.0),
                  (146.8, 185.0, 220.0)], 0.4, seconds=6.4)


@sound
def openworld_music():
    """The open world's music (loop)."""
    return music([(349.2, 440.0, 523.3), (293.7, 349.2, 440.0), (233.1, 293.7, 349.2),
                  (261.6, 329.6, 392.0)], 0.5)


def wav(samples, rate=RATE):
    # How loud each sound plays is the scene's volume for it.
    peak = max(abs(s) for s in samples)
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", round(s / peak * PEAK)) for s in samples))
    return out.getvalue()


SOURCES_HEAD = """Sounds of Busline

Every file in this folder is synthesised by scripts/content/sounds.py from sine waves and noise
(Python's standard library only); no recording or outside sample is used. They are part of
Busline and carry its licence. scripts/content/make_content.py writes them and this list. To
replace a sound, put an OGG file of the same name here: the game plays it in place of the WAV,
and the generated WAV stays as it is. Each line gives a sound's name and what it is.

"""


def sources():
    return SOURCES_HEAD + "".join(f"{name:<16}{SOUNDS[name][0].__doc__}\n"
                                  for name in sorted(SOUNDS))


def files():
    """Each sound's WAV file by its path inside content/, and the list of them."""
    out = {f"sounds/{name}.wav": wav(make(), rate) for name, (make, rate) in sorted(SOUNDS.items())}
    out["sounds/SOURCES.txt"] = sources()
    return out
