"""Pictures of the bedroom: the room, the window and its curtain, the ceiling
lamp, the bed with its quilt, the radio, the mosquitoes, the toy basket, the
tray tools, the teddy, the pacifier and the night; the radio's music notes and
its lullaby. The big pieces are drawn through sleepart.Place in design points,
so that they line up with where the scene puts them."""

import math

import sleepart as sa
from pnassets import art
from pnassets.art import circle, ellipse, path, rrect, rrect_c, smooth
from pnassets.gen import Generator
from sleepart import IS, Place

gen = Generator()
gen.deps("sleepart.py")

FLOOR_Y = 600  # design y of the line where the wall meets the floor


# ---------------------------------------------------------------- the room

@gen.picture("V5_BG.png")
def background():
    P = Place(640, 1136, 320, 568, 1)
    d = P.svg(sw=6)
    wy = P.pt(0, FLOOR_Y)[1]
    d.fill(rrect(0, 0, 640, wy, 0), d.lin([(0, "lilac.light"), (1, "lilac")]))
    # Wallpaper: little moons and stars.
    for i, y in enumerate(range(40, int(wy) - 40, 110)):
        for j, x in enumerate(range(30 + (i % 2) * 55, 640, 110)):
            if (i + j) % 2:
                art.twinkle(d, x, y, 12, "white", opacity=0.55)
            else:
                d.fill(circle(x, y, 10), "white", opacity=0.45)
                d.fill(circle(x + 5, y - 4, 9), "lilac.light", opacity=0.9)
    # Skirting board and floor boards.
    d.fill(rrect(0, wy, 640, 1136 - wy, 0), d.lin([(0, "floor"), (1, "tan")]))
    for k, y in enumerate(range(int(wy) + 70, 1136, 90)):
        d.line(path("M0 %s L640 %s" % (y, y)), "floor_line", sw=4)
        for x in range(60 + (k % 2) * 90, 640, 180):
            d.line(path("M%s %s L%s %s" % (x, y - 90, x, y)), "floor_line", sw=3)
    d.blob(rrect(-10, wy - 18, 660, 26, 0), "white", shade=False, light=False, sw=5)
    # A round rug under the bed and the basket.
    rx, ry = P.pt(330, 300)
    d.blob(ellipse(rx, ry, 330, 120), "mint.light", shade=False, light=False, sw=5)
    d.line(ellipse(rx, ry, 296, 98), "white", sw=6, opacity=0.9)
    # The window frame behind the curtain: night sky, moon and stars.
    x0, y0 = P.pt(392, 1128)
    x1, y1 = P.pt(640, 990)
    d.blob(rrect(x0 - 14, y0 - 14, x1 - x0 + 40, y1 - y0 + 28, 18), "white", shade=False, light=False)
    d.fill(rrect(x0, y0, x1 - x0 + 20, y1 - y0, 10), d.lin([(0, "navy"), (1, "night")]))
    d.blob(circle(x0 + 170, y0 + 50, 26), "butter", shade=False, sw=5)
    d.fill(circle(x0 + 182, y0 + 42, 22), "navy")
    for sx, sy in ((x0 + 40, y0 + 30), (x0 + 90, y0 + 90), (x0 + 220, y0 + 100), (x0 + 130, y0 + 20)):
        art.twinkle(d, sx, sy, 9, "butter")
    d.line(path("M%s %s L%s %s" % (x0 + 125, y0, x0 + 125, y1)), "white", sw=10)
    d.line(path("M%s %s L%s %s" % (x0, (y0 + y1) / 2, x1 + 20, (y0 + y1) / 2)), "white", sw=10)
    # The shelf under the radio, the lamp's cord from the ceiling.
    sx, sy = P.pt(573, 792)
    d.blob(rrect(sx - 90, sy, 190, 22, 8), "wood", light=False, depth=6, sw=5)
    for bx in (sx - 60, sx + 70):
        d.blob(path("M%s %s L%s %s L%s %s Z" % (bx - 10, sy + 20, bx + 10, sy + 20, bx, sy + 48)),
               "wood", shade=False, light=False, sw=5)
    cx, cy = P.pt(233, 1136)
    d.line(path("M%s %s L%s %s" % (cx, cy - 10, cx, cy + 40)), "outline", sw=6)
    # A star-shaped night light on the floor at the right, glowing softly on its little stand.
    nx, ny = 590, P.pt(0, 140)[1] + 20
    art.floor_shadow(d, nx, ny, 40, 8)
    d.fill(circle(nx, ny - 44, 46), d.rad([(0, "butter", 0.8), (0.6, "butter", 0.3), (1, "butter", 0)]))
    d.blob(rrect_c(nx, ny - 6, 44, 14, 7), "lilac", shade=False, light=False, sw=5)
    d.blob(art.star(nx, ny - 42, 30), "yellow", sw=6, depth=5)
    for sx in (-1, 1):
        d.fill(circle(nx + sx * 8, ny - 44, 3.5), "ink")
    d.line(path("M%s %s Q%s %s %s %s" % (nx - 7, ny - 35, nx, ny - 30, nx + 7, ny - 35)), "ink", sw=3)
    return d.svg()


# ---------------------------------------------------------------- window curtain

CURTAIN = (520, 340, 519, 1076)


def curtain(stage):
    """Stage 1: open at the sides; stage 6: drawn shut over the window."""
    P = Place(*CURTAIN)
    d = P.svg()
    left, top = P.pt(378, 1150)
    right = P.pt(660, 0)[0]
    bottom = P.pt(0, 986)[1]
    mid = (left + right) / 2 + 20
    # The rail.
    d.blob(rrect(left - 6, top - 18, right - left + 12, 22, 11), "wood", shade=False, sw=6)
    f = (stage - 1) / 5.0  # 0 open .. 1 closed
    width = 70 + f * (mid - left - 70)
    for side in (-1, 1):
        if side < 0:
            x_out, x_in = left, left + width
        else:
            x_out, x_in = right, right - width
        tie_y = top + (bottom - top) * (0.62 + 0.38 * f)
        inward = x_in + (-1 if side < 0 else 1) * (1 - f) * 26
        pts = [(x_out, top), (x_in, top), (inward, tie_y * 0.5 + top * 0.5), (x_in, bottom),
               (x_out, bottom)]
        shape = smooth(pts, k=0.25)
        d.blob(shape, "pink", depth=10)
        # Folds.
        n = 3
        for k in range(1, n + 1):
            fx = x_out + (x_in - x_out) * k / (n + 1)
            d.line(path("M%s %s Q%s %s %s %s" % (fx, top + 12, fx + side * 8, (top + bottom) / 2, fx, bottom - 10)),
                   "pink.shade", sw=5)
        if stage < 6:
            d.blob(rrect_c(x_out + (x_in - x_out) * 0.5, tie_y, abs(x_in - x_out) * 0.9 + 10, 16, 8), "yellow",
                   shade=False, light=False, sw=5)
        for k in range(4):
            rx = x_out + (x_in - x_out) * (k + 0.5) / 4
            d.blob(circle(rx, top - 8, 9), "white", shade=False, light=False, sw=4)
    return d.svg()


for s in range(1, 7):
    gen.picture("V5_Window_Curtain_%d.png" % s, lambda s=s: curtain(s))


# ---------------------------------------------------------------- ceiling lamp

@gen.picture("V5_Light_off.png")
def lamp_off():
    d = art.Svg(300, 280, sw=9)
    d.line(path("M150 0 L150 70"), "outline", sw=8)
    d.blob(rrect_c(150, 74, 44, 28, 10), "wood", shade=False, light=False, sw=7)
    shade = path("M150 80 C80 80 40 150 28 206 L272 206 C260 150 220 80 150 80 Z", (28, 80, 244, 126))
    d.blob(shade, "butter", depth=14)
    d.blob(rrect(22, 196, 256, 26, 13), "yellow", shade=False, light=False, sw=7)
    for x in (70, 150, 230):
        d.blob(circle(x, 232, 10), "yellow", shade=False, light=False, sw=5)
    d.blob(ellipse(150, 222, 40, 24), "cream", shade=False, light=False, sw=7)
    return d.svg()


@gen.picture("V5_Light_on.png")
def lamp_on():
    d = art.Svg(480, 460, sw=9)
    g = d.rad([(0, "butter", 0.95), (0.45, "yellow", 0.55), (1, "yellow", 0)], cy=0.62)
    d.fill(ellipse(240, 272, 230, 170), g)
    for a in range(0, 360, 30):
        r0, r1 = 120, 170
        x0, y0 = 240 + r0 * math.cos(math.radians(a)), 282 + r0 * 0.8 * math.sin(math.radians(a))
        x1, y1 = 240 + r1 * math.cos(math.radians(a)), 282 + r1 * 0.8 * math.sin(math.radians(a))
        d.line(path("M%s %s L%s %s" % (x0, y0, x1, y1)), "white", sw=8, opacity=0.7)
    return d.svg()


# ---------------------------------------------------------------- bed

BED = (640, 1260, 210, 417)


def bed_back():
    P = Place(*BED)
    d = P.svg()
    x0, _ = P.pt(24, 0)
    x1, _ = P.pt(396, 0)
    _, htop = P.pt(0, 788)
    _, hbot = P.pt(0, 600)
    # Headboard with a moon cut-out.
    head = path("M%s %s L%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        x0, hbot, x0, htop + 60, x0, htop, (x0 + x1) / 2, htop - 10, x1, htop, x1, htop + 60),
        (x0, htop - 10, x1 - x0, hbot - htop))
    d.add(path("M%s %s L%s %s L%s %s L%s %s Z" % (x0, hbot, x0, htop + 60, x1, htop + 60, x1, hbot)).el(fill="none"))
    d.blob(rrect(x0, htop, x1 - x0, hbot - htop + 40, 60), "sky", depth=16)
    mx, my = P.pt(210, 735)
    d.blob(circle(mx, my, 34), "butter", shade=False, sw=6)
    d.fill(circle(mx + 16, my - 10, 28), "sky")
    # Mattress.
    _, mtop = P.pt(0, 640)
    _, mbot = P.pt(0, 95)
    d.blob(rrect(x0 + 10, mtop, x1 - x0 - 20, mbot - mtop, 46), "white", depth=14)
    # Pillow.
    px, py = P.pt(232, 585)
    d.blob(rrect_c(px, py, 470, 170, 70), "cream", depth=12)
    d.line(path("M%s %s Q%s %s %s %s" % (px - 170, py, px, py + 20, px + 170, py)), "cream.shade", sw=5)
    return d.svg()


def bed_front():
    P = Place(*BED)
    d = P.svg()
    x0, _ = P.pt(22, 0)
    x1, _ = P.pt(398, 0)
    _, ftop = P.pt(0, 170)
    _, fbot = P.pt(0, 48)
    # Side rails and the footboard with hearts.
    for x in (x0, x1 - 30):
        d.blob(rrect(x, P.pt(0, 640)[1], 30, fbot - P.pt(0, 640)[1], 14), "sky", light=False, depth=6)
    d.blob(rrect(x0, ftop, x1 - x0, fbot - ftop, 40), "sky", depth=16)
    for k in range(3):
        hx = x0 + (x1 - x0) * (k + 1) / 4
        d.blob(art.heart(hx, (ftop + fbot) / 2, 44), "pink", shade=False, sw=6)
    for x in (x0 + 26, x1 - 26):
        d.blob(circle(x, ftop + 4, 26), "yellow", shade=False, sw=6)
    return d.svg()


gen.picture("V5_bed_back.png", bed_back)
gen.picture("V5_bed_up.png", bed_front)

# ---------------------------------------------------------------- quilt

QUILT = (720, 690, 222, 333)
QUILT_TOP = {1: 262, 2: 300, 3: 360, 4: 418}  # design y of the quilt's top edge


def quilt(stage):
    P = Place(*QUILT)
    d = P.svg()
    x0, _ = P.pt(22, 0)
    x1, _ = P.pt(428, 0)
    _, top = P.pt(0, QUILT_TOP[stage])
    _, bot = P.pt(0, 140)
    body = rrect(x0, top, x1 - x0, bot - top, 40)
    d.blob(body, "lilac", depth=14)
    cid = d.clip(body)
    d.add('<g clip-path="%s">' % cid)
    for k, y in enumerate(range(int(top) + 30, int(bot), 70)):
        for x in range(int(x0) + 30 + (k % 2) * 40, int(x1), 80):
            art.twinkle(d, x, y, 13, "white", opacity=0.85)
    d.add("</g>")
    d.line(body, "outline", 9)
    # The turned-down edge.
    d.blob(rrect(x0 - 6, top - 10, x1 - x0 + 12, 56, 28), "white", shade=False, sw=8)
    return d.svg()


for s in range(1, 5):
    gen.picture("V5_Use_Bed_%d.png" % s, lambda s=s: quilt(s))


# ---------------------------------------------------------------- radio

RADIO = (240, 210)


@gen.picture("V5_Radio_1.png")
def radio():
    d = art.Svg(*RADIO, sw=8)
    d.line(path("M70 60 L44 14"), "outline", sw=7)
    d.blob(circle(44, 14, 7), "red", shade=False, light=False, sw=5)
    d.blob(rrect(14, 56, 212, 140, 34), "coral", depth=12)
    d.blob(circle(84, 128, 50), "cream", shade=False, sw=7)
    for r in (16, 30, 42):
        d.line(circle(84, 128, r), "tan", sw=4)
    d.blob(rrect(150, 80, 58, 28, 10), "butter", shade=False, light=False, sw=6)
    d.line(path("M162 86 L162 102 M176 86 L176 102 M190 86 L190 102"), "outline", sw=3)
    return d.svg()


def radio_switch(on):
    d = art.Svg(*RADIO, sw=8)
    d.blob(circle(180, 152, 24), "green" if on else "red", sw=7)
    if on:
        d.fill(path("M172 140 L192 152 L172 164 Z"), "white")
    else:
        d.fill(rrect_c(180, 152, 18, 18, 3), "white")
    return d.svg()


# The switch starts at "press to play" and shows "playing" once the child has pressed it.
gen.picture("V5_Radio_On.png", lambda: radio_switch(False))
gen.picture("V5_Radio_off.png", lambda: radio_switch(True))


# ---------------------------------------------------------------- mosquitoes

def mosquito(wings_up):
    d = art.Svg(170, 140, sw=7)
    wy = 44 if wings_up else 58
    for dx, r in ((-8, 0), (22, 0)):
        d.blob(ellipse(80 + dx, wy, 26, 36 if wings_up else 30).rotated(-20 if dx < 0 else 20), "sky.light",
               shade=False, sw=5)
    for k in range(3):
        x = 62 + k * 22
        d.line(path("M%s 96 L%s 128" % (x, x - 10)), "outline", sw=5)
    d.blob(ellipse(96, 92, 42, 22), "grey", sw=7)
    for x in (84, 100):
        d.line(path("M%s 74 L%s 110" % (x, x - 4)), "outline", sw=4)
    d.blob(circle(46, 84, 22), "grey", sw=7)
    d.fill(circle(40, 80, 8), "white")
    d.fill(circle(38, 80, 4.5), "ink")
    d.line(path("M26 92 L4 110"), "outline", sw=5)
    return d.svg()


gen.picture("V5_mosquito1.png", lambda: mosquito(True))
gen.picture("V5_mosquito2.png", lambda: mosquito(False))


# ---------------------------------------------------------------- toy basket (scale 0.3)

BASKET = (540, 420)


@gen.picture("V5_Toy_Basket_Back.png")
def basket_back():
    d = art.Svg(*BASKET, sw=14)
    art.floor_shadow(d, 270, 392, 250, 26)
    d.blob(ellipse(270, 180, 250, 70), "wood", shade=False, light=False)
    d.fill(ellipse(270, 186, 218, 50), "wood.deep")
    return d.svg()


@gen.picture("V5_Toy_Basket_Front.png")
def basket_front():
    d = art.Svg(*BASKET, sw=14)
    body = path("M20 200 Q270 280 520 200 L480 380 Q270 420 60 380 Z", (20, 200, 500, 220))
    d.blob(body, "wood", depth=20)
    cid = d.clip(body)
    d.add('<g clip-path="%s">' % cid)
    for y in (250, 300, 350):
        d.line(path("M0 %s Q270 %s 540 %s" % (y, y + 60, y)), "wood.shade", sw=10)
    for x in range(60, 520, 60):
        d.line(path("M%s 220 L%s 400" % (x, x + (270 - x) * 0.1)), "wood.light", sw=6, opacity=0.8)
    d.add("</g>")
    d.line(body, "outline", 14)
    d.line(path("M20 200 Q270 280 520 200"), "outline", 30)
    d.line(path("M20 200 Q270 280 520 200"), "tan", 14)
    return d.svg()


# ---------------------------------------------------------------- tray tools

def sparkles(w, h):
    """The companion of a tray tool, drawn over it: sparkles round its edge that say "take me"."""
    d = art.Svg(w, h, sw=9)
    for fx, fy, r in ((0.1, 0.16, 20), (0.9, 0.22, 15), (0.86, 0.86, 20), (0.12, 0.8, 13), (0.52, 0.06, 11)):
        art.twinkle(d, w * fx, max(h * fy, r + 4), r, "butter", outline="outline", sw=4)
    return d.svg()


@gen.picture("V5_PanelTool1.png")
def sheet_icon():
    d = art.Svg(220, 180, sw=9)
    d.blob(rrect(16, 70, 188, 90, 24), "lilac", depth=10)
    d.blob(rrect(26, 30, 168, 60, 22), "white", shade=False)
    for x in (60, 110, 160):
        art.twinkle(d, x, 118, 12, "white")
    return d.svg()


@gen.picture("V5_PanelTool2.png")
def teddy_icon():
    d = art.Svg(200, 220, sw=9)
    sa.teddy(d, 100, 110, 0.92)
    return d.svg()


gen.picture("V5_PanelTool1_1.png", lambda: sparkles(250, 210))
gen.picture("V5_PanelTool2_1.png", lambda: sparkles(240, 250))


@gen.picture("V5_Teddy.png")
def teddy():
    d = art.Svg(200, 230, sw=9)
    sa.teddy(d, 100, 118, 1.0)
    return d.svg()


@gen.picture("V5_nibbler.png")
def nibbler():
    # Drawn high in its picture: the scene puts the picture's centre a little below the mouth.
    d = art.Svg(170, 200, sw=9)
    sa.pacifier(d, 85, 70, 0.9)
    return d.svg()


# ---------------------------------------------------------------- night

@gen.picture("V5_Dark_Bg.png")
def night():
    d = art.Svg(640, 1136, sw=6)
    d.fill(rrect(0, 0, 640, 1136, 0),
           d.rad([(0, "night", 0.28), (0.55, "night", 0.55), (1, "navy.deep", 0.78)], cx=0.38, cy=0.6, r=0.75))
    for x, y, r in ((480, 90, 10), (590, 160, 7), (420, 40, 6), (560, 60, 8)):
        art.twinkle(d, x, y, r, "butter", opacity=0.8)
    return d.svg()


# ---------------------------------------------------------------- radio notes

gen.file("music_node_Multi.plist", sa.plist(
    "The radio plays: coloured music notes float up and sway away while it plays.",
    maxParticles=14, particleLifespan=2.2, particleLifespanVariance=0.4, angle=100.0, angleVariance=25.0,
    speed=70.0, speedVariance=20.0, gravityx=-10.0, tangentialAccelVariance=30.0,
    sourcePositionVariancex=20.0, sourcePositionVariancey=10.0,
    startParticleSize=40.0, startParticleSizeVariance=10.0, finishParticleSize=30.0,
    rotationStartVariance=20.0, rotationEndVariance=30.0, textureFileName="particle_note.png",
    **sa.colour("startColor", 0.95, 0.55, 0.8, 1.0), **sa.colour("finishColor", 0.6, 0.6, 1.0, 0.0),
    startColorVarianceRed=0.2, startColorVarianceGreen=0.35, startColorVarianceBlue=0.2))


# ---------------------------------------------------------------- radio lullaby

RATE = 22050
BEAT = 60.0 / 66
NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def freq(n):
    return 440.0 * 2 ** ((NOTE[n[0]] + 12 * (int(n[1]) + 1) - 69) / 12.0)


# Our own slow tune in 4/4 (note, beats), with a chord root per bar.
TUNE = [
    [("E5", 1), ("G5", 1), ("E5", 2)], [("D5", 1), ("E5", 1), ("C5", 2)],
    [("D5", 1), ("F5", 1), ("A5", 1), ("G5", 1)], [("E5", 4)],
    [("C5", 1), ("E5", 1), ("G5", 2)], [("A5", 1), ("G5", 1), ("E5", 2)],
    # The last bar turns round into the first (E5 again), so the loop's end is never a silence.
    [("F5", 1), ("E5", 1), ("D5", 1), ("B4", 1)], [("C5", 2), ("E5", 1), ("D5", 1)],
]
ROOTS = ["C3", "A2", "F2", "C3", "A2", "F2", "G2", "C3"]


def render(wav_path):
    import numpy as np

    from pnassets import sound

    bars = len(TUNE)
    n = int(round(bars * 4 * BEAT * RATE))
    buf = np.zeros(n + 4 * RATE)
    # Each note rings until it has died away (about -50 dB), not cut off while still heard.
    t = np.arange(int(3.0 * RATE)) / RATE

    def note(at, f, amp, tau):
        i0 = int(round(at * RATE))
        v = amp * np.minimum(1.0, t / 0.004) * np.exp(-t / tau)
        v *= np.sin(2 * math.pi * f * t) + 0.25 * np.sin(4 * math.pi * f * t)
        buf[i0 : i0 + len(t)] += v

    for bar, notes in enumerate(TUNE):
        t0 = bar * 4 * BEAT
        note(t0, freq(ROOTS[bar]) * 2, 0.35, 0.9)
        note(t0 + 2 * BEAT, freq(ROOTS[bar]) * 3, 0.2, 0.7)
        for name, beats in notes:
            note(t0, freq(name), 0.8, 0.5)
            t0 += beats * BEAT
    # The ringing past the end wraps round, so the loop has no seam.
    out = buf[:n].copy()
    out[: len(buf) - n] += buf[n:]
    peak = np.abs(out).max() or 1.0
    sound.write_wav(wav_path, (out / peak * 0.8).tolist(), RATE)
    return {"level": -24, "bitrate": 48, "loop": True}


gen.synth("radio_lullaby.mp3", render)

gen.run()
