"""Pictures, a particle and a sound that the bedroom shares with other rooms:
the seven toys ("DayCare_Toy_N.png" and its still copy "DayCare_Toy_N_1.png"),
the tray "Panel_try.png", the pacifier icon "panel_tool8.png", the swat burst
"Multi_germs.plist" and "item_in_bin.mp3".

Each group is produced here only while no other folder of assets/ produces it,
so that whichever room is drawn first supplies it and the names never clash."""

import os

import sleepart as sa
from pnassets import art
from pnassets.art import circle, ellipse, path, rrect, rrect_c, smooth
from pnassets.gen import Generator

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.dirname(HERE)

gen = Generator()
gen.deps("sleepart.py")


def _others_text():
    out = []
    for root, dirs, files in os.walk(ASSETS):
        if os.path.abspath(root).startswith(HERE):
            continue
        dirs[:] = [d for d in dirs if not d.startswith(".") and d != "__pycache__"]
        for f in files:
            out.append(f)
            if f.endswith((".py", ".cmake", ".svg", ".sound", ".plist")):
                try:
                    with open(os.path.join(root, f), encoding="utf-8", errors="ignore") as fh:
                        out.append(fh.read())
                except OSError:
                    pass
    return "\n".join(out)


_TEXT = _others_text()


def free(token):
    """True while no other folder mentions this name."""
    return token not in _TEXT


# ---------------------------------------------------------------- toys

TOYS = 7
W = H = 220


def toy_doc():
    return art.Svg(W, H, sw=9)


def ball(d):
    s = circle(110, 112, 86)
    d.blob(s, "red")
    cid = d.clip(s)
    d.add('<g clip-path="%s">' % cid)
    d.fill(path("M20 90 Q110 40 200 90 L200 130 Q110 80 20 130 Z"), "white")
    d.fill(path("M20 150 Q110 110 200 150 L200 180 Q110 140 20 180 Z"), "yellow")
    d.add("</g>")
    d.line(s, "outline", 9)
    art.twinkle(d, 70, 62, 12)


def duck(d):
    d.blob(ellipse(112, 150, 88, 56), "yellow")
    d.blob(circle(82, 82, 52), "yellow")
    d.blob(path("M30 80 Q6 88 18 100 Q34 104 44 96 Z"), "orange", shade=False, light=False, sw=7)
    d.fill(circle(76, 70, 9), "ink")
    d.fill(circle(73, 67, 3), "white")
    d.blob(path("M120 140 Q168 118 178 150 Q150 168 120 160 Z"), "yellow.shade", shade=False, light=False, sw=6)


def blocks(d):
    for (x, y, c, ch) in ((28, 110, "blue", "A"), (112, 110, "green", "B"), (70, 30, "orange", "C")):
        d.blob(rrect(x, y, 80, 80, 14), c)
        d.text(x + 40, y + 58, ch, 50, "white", sw=6)


def teddy_car(d):
    d.blob(rrect(22, 80, 176, 80, 30), "sky")
    d.blob(rrect(56, 40, 100, 60, 22), "sky.light", shade=False)
    d.fill(rrect(70, 52, 32, 34, 8), "white")
    d.fill(rrect(112, 52, 32, 34, 8), "white")
    for x in (60, 160):
        d.blob(circle(x, 166, 26), "ink", light=False)
        d.fill(circle(x, 166, 10), "grey")


def rattle(d):
    d.blob(rrect(96, 110, 28, 96, 14).rotated(-30, 110, 150), "lilac")
    d.blob(circle(82, 80, 62), "purple")
    d.fill(circle(62, 62, 10), "white", opacity=0.9)
    for a, b in ((82, 40), (120, 80), (82, 120), (44, 80)):
        d.fill(circle(a, b, 9), "pink")


def stacker(d):
    d.blob(rrect(100, 24, 20, 170, 10), "wood", light=False)
    for y, w, c in ((170, 170, "red"), (132, 140, "orange"), (98, 110, "yellow"), (66, 80, "green")):
        d.blob(ellipse(110, y, w / 2, 20), c)
    d.blob(circle(110, 36, 16), "blue")
    d.blob(rrect(20, 186, 180, 22, 10), "wood")


def star_toy(d):
    d.blob(art.star(110, 116, 96, inner=0.5), "yellow")
    d.fill(circle(88, 112, 8), "ink")
    d.fill(circle(132, 112, 8), "ink")
    d.line(path("M92 140 Q110 156 128 140"), "ink", sw=6)
    d.fill(circle(78, 132, 9), "blush", opacity=0.8)
    d.fill(circle(142, 132, 9), "blush", opacity=0.8)


TOY_DRAW = [ball, duck, blocks, teddy_car, rattle, stacker, star_toy]


def toy(n):
    d = toy_doc()
    art.floor_shadow(d, 110, 196, 80, 14)
    TOY_DRAW[n - 1](d)
    return d.svg()


def toy_still(n):
    """The copy that stays put: a soft glow under the toy, so it reads as its spot."""
    d = toy_doc()
    d.fill(ellipse(110, 118, 104, 100), d.rad([(0, "butter", 0.9), (0.7, "butter", 0.5), (1, "butter", 0)]))
    TOY_DRAW[n - 1](d)
    return d.svg()


if free("DayCare_Toy_"):
    for n in range(1, TOYS + 1):
        gen.picture("DayCare_Toy_%d.png" % n, lambda n=n: toy(n))
        gen.picture("DayCare_Toy_%d_1.png" % n, lambda n=n: toy_still(n))


# ---------------------------------------------------------------- tray and pacifier icon

# The rooms lay their tools about 50 points left of where they put the tray and 10 to 50 points
# above it (the daycare, the doctor, the bedroom and the kitchen alike). So the tray is drawn that
# far left of its picture's centre, 85 px (51 points at the scale of 0.6; 670 px make a whole 402
# points) with a clear margin on its right, and its floor's middle about 15 points above it.
TRAY_SHIFT = 85
TRAY_RAISE = 20


def tray():
    """The tool tray that slides in from the right: a wooden tray with a pale floor, wide enough
    for the longest tools of every room to lie on it, with a thick outline so that it reads
    against any floor."""
    w, h = 500, 300
    d = art.Svg(w + 2 * TRAY_SHIFT, h, sw=11)
    y = -TRAY_RAISE
    art.floor_shadow(d, w / 2, y + 272, 232, 20, opacity=0.22)
    d.blob(rrect(10, y + 54, w - 20, 214, 60), "wood", depth=20, light_box=(40, y + 62, 160, 14))
    d.blob(rrect(38, y + 78, w - 76, 150, 44), "tan.light", shade=False, light=False, sw=7)
    d.fill(rrect(38, y + 78, w - 76, 26, 13), "tan", opacity=0.45)
    for x in (w / 2 - 150, w / 2, w / 2 + 150):
        d.fill(circle(x, y + 248, 7), "wood.deep")
    return d.svg()


if free("Panel_try"):
    gen.picture("Panel_try.png", tray)


def pacifier_icon():
    d = art.Svg(200, 200, sw=9)
    d.fill(circle(100, 100, 90), "white", opacity=0.0)
    sa.pacifier(d, 100, 104, 1.0)
    return d.svg()


if free("panel_tool8"):
    gen.picture("panel_tool8.png", pacifier_icon)

# ---------------------------------------------------------------- swat burst and the bin

if free("Multi_germs"):
    gen.file("Multi_germs.plist", sa.plist(
        "A swatted bug: a quick puff of green and yellow dots with a few stars, gone in a second.",
        duration=0.25, maxParticles=60, particleLifespan=0.7, particleLifespanVariance=0.2, angle=90.0,
        angleVariance=180.0, speed=220.0, speedVariance=80.0, gravityy=-300.0, startParticleSize=34.0,
        startParticleSizeVariance=12.0, finishParticleSize=10.0, textureFileName="particle_star.png",
        **sa.colour("startColor", 0.6, 0.9, 0.4, 1.0), **sa.colour("finishColor", 1.0, 0.95, 0.5, 0.0),
        startColorVarianceRed=0.3, startColorVarianceGreen=0.1))

if free("item_in_bin"):
    gen.sound("item_in_bin.mp3", "\n".join([
        "# A toy drops into the basket: a soft wicker knock, a rustle and a little bounce.",
        "level -21",
        "layer | synth 0.1 sine 480-260 | fade q 0.002 0.1 0.08",
        "layer gain -4 | synth 0.09 pinknoise | sinc 700-2600 | fade q 0.002 0.09 0.08",
        "layer at 0.14 gain -8 | synth 0.07 sine 540-340 | fade q 0.002 0.07 0.06",
    ]))

gen.run()
