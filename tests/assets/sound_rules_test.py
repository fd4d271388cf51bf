#!/usr/bin/env python3
"""The house sound check catches the faults it is there for: a loop whose seam clicks, a loop
with silence at an end, a sound the mixer has to resample; a clean loop passes. Each case is a
small WAV written here and measured as the game's mixer loads it (tools/pnassets/soundcheck.py)."""

import math
import os
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))
sys.dont_write_bytecode = True

from pnassets import sound, soundcheck  # noqa: E402


def tone(seconds, cycles_per_second, rate=44100, amp=0.1):
    n = int(seconds * rate)
    return [amp * math.sin(2 * math.pi * cycles_per_second * i / rate) for i in range(n)]


def problems(samples, rate=44100):
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "case.wav")
        sound.write_wav(path, samples, rate)
        return soundcheck.check(soundcheck.measure(path, loop=True))


def main():
    cases = [
        # name, samples, rate, the words one problem must contain (None: no problem at all)
        ("clean loop", tone(1.0, 441), 44100, None),  # 441 whole cycles: runs on into its start
        ("clicking seam", tone(1.0, 441)[: 44100 - 25], 44100, "seam clicks"),  # cut mid-cycle
        ("silent end", tone(1.0, 441) + [0.0] * 4410, 44100, "ends with 100 ms of silence"),
        ("silent start", [0.0] * 3528 + tone(1.0, 441), 44100, "starts with 80 ms of silence"),
        ("resampled", tone(1.0, 441, 22050), 22050, "made at 22050 Hz"),
    ]
    failed = 0
    for name, samples, rate, words in cases:
        found = problems(samples, rate)
        ok = not found if words is None else any(words in p for p in found)
        print("%-14s %s  %s" % (name, "ok  " if ok else "FAIL", "; ".join(found) or "no problem"))
        failed += not ok
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
