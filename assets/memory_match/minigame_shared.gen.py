"""Pictures and sounds that memory match shares with other scenes (the score
panel, help and close buttons, the popup dim, the wrong-tap sound).

Each is made here only while no other source under assets/ makes it: a folder
that draws its own version simply takes the name over. Sources carrying the
marker below defer to each other by path (the first in sorted order makes it)."""

import math
import os
import re

from pnassets import art, shellart as sa, sound
from pnassets.art import circle, rrect
from pnassets.gen import Generator

MARKER = "pn-shared-if-unclaimed"
HERE = os.path.abspath(__file__)
ASSETS = os.path.dirname(os.path.dirname(HERE))

gen = Generator()


def claimed_elsewhere(name):
    """True when another source under assets/ makes `name` (and has the right to)."""
    shared_peers = []
    for root, _dirs, files in os.walk(ASSETS):
        for f in sorted(files):
            p = os.path.join(root, f)
            if p == HERE:
                continue
            stem = f[:-4] if f.endswith(".svg") else None
            if stem is not None and stem + ".png" == name:
                return True
            if f == name + ".sound" or f == name:
                return True
            if f.endswith(".gen.py") or f == "assets.cmake":
                try:
                    with open(p, encoding="utf-8") as fh:
                        text = fh.read()
                except OSError:
                    continue
                if not re.search(r"[\"']" + re.escape(name) + r"[\"']", text):
                    continue
                if MARKER in text:
                    shared_peers.append(p)
                else:
                    return True
    return any(p < HERE for p in shared_peers)


def offer(kind, name, fn):
    if claimed_elsewhere(name):
        return
    if kind == "picture":
        gen.picture(name, fn)
    elif kind == "synth":
        gen.synth(name, fn)
    else:
        gen.sound(name, fn)


def score_panel():
    # Shown at 0.6 around (320, 1073); the score labels sit at x 280 and 342.
    w, h = 400, 160
    d = art.Svg(w, h, sw=10)
    d.fill(rrect(14, 20, w - 22, h - 24, 70), "shadow", opacity=0.22)
    d.blob(rrect(8, 8, w - 22, h - 24, 70), "navy", depth=12, light=False)
    d.fill(rrect(30, 28, w - 66, h - 64, 50), "night", opacity=0.7)
    for x in (54, w - 68):
        art.twinkle(d, x, h / 2 - 4, 16, "yellow", outline="outline", sw=4)
    return d.svg()


def help_button():
    size = 150
    d = art.Svg(size, size, sw=9)
    c = size / 2
    r = size / 2 - 13
    art.round_button(d, c, c - 2, r, "green")
    d.text(c, c + r * 0.42, "?", r * 1.35, c="white", sw=9)
    return d.svg()


def close_button():
    size = 140
    d = art.Svg(size, size, sw=9)
    c = size / 2
    r = size / 2 - 13
    art.round_button(d, c, c - 2, r, "red")
    sa.cross_mark(d, c, c - 2, r * 0.95)
    return d.svg()


def wrong_tap(wav_path):
    """A wrong pair: a soft, friendly "boing". A round tone that drops a little and
    wobbles like a spring, dying away; no click, no buzz."""
    rate = 22050
    out, phase = [], 0.0
    for i in range(int(0.42 * rate)):
        t = i / rate
        f = 300 + 170 * math.exp(-t / 0.1)
        wobble = 1 + 0.07 * math.sin(2 * math.pi * 13 * t) * math.exp(-t / 0.25)
        phase += 2 * math.pi * f * wobble / rate
        env = min(1.0, t / 0.004) * math.exp(-t / 0.15)
        out.append(env * (math.sin(phase) + 0.35 * math.sin(2 * phase) + 0.1 * math.sin(3 * phase)))
    peak = max(abs(v) for v in out)
    sound.write_wav(wav_path, [v / peak * 0.8 for v in out], rate)
    return {"level": -21}

offer("picture", "ScorePanel.png", score_panel)
offer("picture", "HelpBtn.png", help_button)
offer("picture", "CloseBtn.png", close_button)
offer("picture", "Nail_Back_bg.png", sa.screen_dim)
offer("synth", "Wrong_tap.wav", wrong_tap)

gen.run()
