"""MainBgSound.mp3: a gentle music-box lullaby (our own tune) that loops
seamlessly: the ringing of the last notes carries over into the first bar."""

import math
import os

import numpy as np

from pnassets import sound
from pnassets.gen import Generator

gen = Generator()

RATE = 22050
BEAT = 60.0 / 76  # 3/4 at 76 beats a minute
BARS = 16

NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def freq(n):
    return 440.0 * 2 ** ((NOTE[n[0]] + 12 * (int(n[1]) + 1) - 69) / 12.0)


# The tune: one list of (note, beats) per bar.
MELODY = [
    [("G5", 1), ("E5", 1), ("G5", 1)], [("A5", 2), ("G5", 1)], [("E5", 1), ("D5", 1), ("C5", 1)], [("D5", 3)],
    [("G5", 1), ("E5", 1), ("G5", 1)], [("C6", 2), ("B5", 1)], [("A5", 1), ("G5", 1), ("E5", 1)], [("G5", 3)],
    [("A5", 1), ("A5", 1), ("C6", 1)], [("B5", 2), ("G5", 1)], [("A5", 1), ("G5", 1), ("E5", 1)], [("D5", 3)],
    [("E5", 1), ("G5", 1), ("C6", 1)], [("B5", 2), ("A5", 1)], [("G5", 1), ("D5", 1), ("E5", 1)], [("C5", 3)],
]
# Chord of each bar: root, then the two notes of the off-beats.
CHORDS = {
    "C": ("C4", "E4", "G4"), "F": ("F3", "A3", "C4"), "G": ("G3", "B3", "D4"), "Am": ("A3", "C4", "E4"),
}
HARMONY = ["C", "F", "C", "G", "C", "F", "Am", "G", "F", "G", "Am", "G", "C", "G", "G", "C"]

_cache = {}


def tine(f, amp):
    """One music-box note: a bright attack, partials that die away."""
    key = (f, amp)
    if key not in _cache:
        t = np.arange(int(1.8 * RATE)) / RATE
        a = np.minimum(1.0, t / 0.002)
        v = np.zeros_like(t)
        for mul, g, tau in ((1.0, 1.0, 1.3), (2.0, 0.32, 0.45), (4.07, 0.12, 0.12), (6.2, 0.05, 0.05)):
            v += g * np.exp(-t / tau) * np.sin(2 * math.pi * f * mul * t)
        _cache[key] = v * a * amp
    return _cache[key]


def add(buf, at, w):
    i = int(round(at * RATE))
    buf[i : i + len(w)] += w


def render(wav_path):
    length = BARS * 3 * BEAT
    n = int(round(length * RATE))
    buf = np.zeros(n + 3 * RATE)
    for bar, notes in enumerate(MELODY):
        t = bar * 3 * BEAT
        for name, beats in notes:
            add(buf, t, tine(freq(name), 0.9))
            t += beats * BEAT
        root, x, y = CHORDS[HARMONY[bar]]
        t0 = bar * 3 * BEAT
        add(buf, t0, tine(freq(root), 0.45))
        for k in (1, 2):
            add(buf, t0 + k * BEAT, tine(freq(x), 0.22))
            add(buf, t0 + k * BEAT + 0.02, tine(freq(y), 0.22))
    # A little room around the box, then the ringing past the end wraps round.
    tmp = os.path.dirname(wav_path)
    dry, wet = os.path.join(tmp, "dry.wav"), os.path.join(tmp, "wet.wav")
    peak = np.abs(buf).max() or 1.0
    sound.write_wav(dry, (buf / peak * 0.8).tolist(), RATE)
    sound.sox(dry, "-b", "16", wet, "reverb", 40, 50, 70, "gain", "-n", "-3", where="lullaby")
    s, _ = sound.read_wav(wet)
    out = s[:n]
    for i in range(n, len(s)):
        out[i - n] += s[i]
    sound.write_wav(wav_path, out, RATE)
    return {"level": -23, "bitrate": 56, "loop": True}


gen.synth("MainBgSound.mp3", render)
gen.run()
