"""Balloon pop: seven balloons, the sky background and the score panel.

Balloons are shown at scale 0.4 (drawn at 2.5 times their size on screen) and
rise through the whole screen, so the knot and a short string sit inside the
picture: the hit box is mostly balloon. The score panel is shown at scale 0.6
under the "Score :" caption (centre x 280) and the score (centre x 390)."""

import math

from pnassets import art
from pnassets.art import circle, ellipse, path, rrect, rrect_c, smooth
from pnassets.gen import Generator

gen = Generator()

# Balloon n's colour (the images follow BV_Baloon_%d.png).
COLOURS = ["red", "orange", "yellow", "green", "sky", "purple", "pink"]

BW, BH, BSW = 340, 560, 12


def balloon(colour):
    d = art.Svg(BW, BH, sw=BSW)
    cx, cy, rx, ry = BW / 2, 196, 150, 180
    # String first, under the knot: a gentle wave down to the bottom edge.
    d.line(path("M%s %s C%s %s %s %s %s %s" % (cx, cy + ry + 26, cx - 34, cy + ry + 90,
                                                cx + 34, cy + ry + 150, cx - 6, BH - 12)),
           "outline", sw=7)
    knot = path("M%s %s L%s %s Q%s %s %s %s Z" % (cx, cy + ry - 8, cx - 24, cy + ry + 30,
                                                  cx, cy + ry + 20, cx + 24, cy + ry + 30))
    d.blob(knot, colour, shade=False, light=False, sw=9)
    # Egg shaped: widest a little above the middle, narrowing to the knot.
    t, b = cy - ry, cy + ry
    shape = path(
        "M{cx} {t} C{r1} {t} {r} {m1} {r} {m2} C{r} {m3} {r2} {m4} {cx} {b} "
        "C{l2} {m4} {l} {m3} {l} {m2} C{l} {m1} {l1} {t} {cx} {t} Z".format(
            cx=cx, t=t, b=b, r=cx + rx, l=cx - rx, r1=cx + rx * 0.58, l1=cx - rx * 0.58, r2=cx + rx * 0.42,
            l2=cx - rx * 0.42, m1=cy - ry * 0.6, m2=cy - ry * 0.08, m3=cy + ry * 0.45, m4=cy + ry * 0.86),
        (cx - rx, t, 2 * rx, 2 * ry))
    d.blob(shape, colour, depth=rx * 0.16, light_box=(cx - rx * 0.66, cy - ry * 0.74, rx * 0.42, ry * 0.42),
           light_rot=24)
    # A second small gleam and a friendly face.
    d.fill(circle(cx - rx * 0.2, cy - ry * 0.72, 9), "white", opacity=0.9)
    for sx in (-1, 1):
        d.fill(ellipse(cx + sx * 40, cy + 6, 12, 17), "ink")
        d.fill(circle(cx + sx * 40 - 4, cy, 4.5), "white")
        d.fill(ellipse(cx + sx * 72, cy + 46, 20, 12), "blush", opacity=0.55)
    d.line(path("M%s %s Q%s %s %s %s" % (cx - 30, cy + 44, cx, cy + 74, cx + 30, cy + 44)), "ink", sw=8)
    return d.svg()


for n, c in enumerate(COLOURS, 1):
    gen.picture("BV_Baloon_%d.png" % n, lambda c=c: balloon(c))


def pop_frame(colour):
    """The moment a balloon bursts, shown where it was for a blink: a bright burst in the
    balloon's middle, torn rubber flying out in the balloon's colour and the string
    dropping. Same size as the balloon picture, so it goes at the balloon's position and
    scale (0.4)."""
    d = art.Svg(BW, BH, sw=BSW)
    cx, cy = BW / 2, 196
    # The flash: a soft round glow and a spiky burst.
    d.fill(circle(cx, cy, 150), d.rad([(0, "white", 0.95), (0.55, "butter", 0.6), (1, "butter", 0)]))
    pts = []
    for k in range(20):
        a = math.pi * 2 * k / 20 - math.pi / 2
        r = 132 if k % 2 == 0 else 70
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a) * 1.05))
    d.blob(art.polygon(pts), "butter", shade=False, sw=9, light_box=(cx - 60, cy - 90, 60, 30))
    d.blob(circle(cx, cy, 40), "white", shade=False, light=False, sw=0)
    # Torn pieces of rubber flying out between the spikes.
    for k, (a, dist, size, rot) in enumerate(((-150, 138, 34, 20), (-30, 142, 30, -35), (30, 132, 28, 50),
                                             (150, 136, 32, -15), (95, 138, 26, 70), (-95, 142, 24, 10))):
        r = math.radians(a)
        x, y = cx + dist * math.cos(r), cy + dist * math.sin(r)
        shred = smooth([(x - size, y - size * 0.3), (x - size * 0.2, y - size * 0.7), (x + size * 0.9, y - size * 0.4),
                        (x + size * 0.5, y + size * 0.2), (x + size, y + size * 0.6), (x - size * 0.6, y + size * 0.5)],
                       k=0.35)
        d.blob(shred.rotated(rot, x, y), colour, sw=7, depth=5, light=False)
    # Little speed lines round the burst.
    for a in (-120, -60, 0, 60, 120, 180):
        r = math.radians(a + 15)
        d.line(path("M%s %s L%s %s" % (cx + 150 * math.cos(r), cy + 150 * math.sin(r),
                                       cx + 162 * math.cos(r), cy + 162 * math.sin(r))), "outline", sw=8)
    # The string falling away, curled, with the knot still on it.
    d.line(path("M%s %s C%s %s %s %s %s %s" % (cx + 10, cy + 236, cx - 30, cy + 262, cx + 34, cy + 300,
                                                cx - 4, BH - 40)), "outline", sw=7)
    d.blob(ellipse(cx + 10, cy + 230, 13, 10), colour, shade=False, light=False, sw=7)
    return d.svg()


for n, c in enumerate(COLOURS, 1):
    gen.picture("BV_Baloon_Pop_%d.png" % n, lambda c=c: pop_frame(c))


@gen.picture("BaloonPopBg.png")
def background():
    W, H = 640, 1136
    d = art.Svg(W, H, sw=8)
    sky = d.lin([(0, "#7cc6ff"), (0.55, "#b9e3ff"), (1, "#e9f7ff")])
    d.fill(rrect(0, 0, W, H, 0), sky)
    # Sun with soft rays, low on the right (the score panel and buttons are at the top).
    sx, sy = 520, 300
    for k in range(12):
        a = math.radians(k * 30)
        d.line(path("M%s %s L%s %s" % (sx + 86 * math.cos(a), sy + 86 * math.sin(a),
                                       sx + 116 * math.cos(a), sy + 116 * math.sin(a))), "orange", sw=12)
    d.blob(circle(sx, sy, 66), "yellow", depth=10)
    # Clouds at a few heights, drawn faintly so the balloons stand out.
    for (x, y, w, h, o) in ((130, 250, 210, 90, 0.95), (440, 560, 230, 96, 0.9), (150, 770, 190, 80, 0.85)):
        with d.group(opacity=o):
            d.union(art.cloud_parts(x, y, w, h), "white", sw=6, light=False, depth=8)
    # Far and near hills with a meadow at the bottom.
    far = smooth([(-40, 1136), (-40, 930), (120, 880), (300, 940), (460, 870), (680, 920), (680, 1136)], k=0.6)
    d.blob(far, "mint", sw=7, light=False, depth=14)
    near = smooth([(-40, 1136), (-40, 1010), (160, 970), (360, 1030), (540, 980), (680, 1010), (680, 1136)], k=0.6)
    d.blob(near, "green", sw=7, light=False, depth=14)
    # Little flowers in the meadow.
    for (x, y, c) in ((60, 1070, "pink"), (190, 1050, "yellow"), (300, 1090, "white"), (430, 1060, "rose"),
                      (560, 1080, "lilac"), (250, 1110, "orange"), (500, 1115, "yellow")):
        for k in range(5):
            a = math.radians(k * 72 - 90)
            d.fill(circle(x + 9 * math.cos(a), y + 9 * math.sin(a), 7), c)
        d.fill(circle(x, y, 5), "orange")
    # Two birds far away.
    for (x, y) in ((90, 430), (140, 400)):
        d.line(path("M%s %s Q%s %s %s %s Q%s %s %s %s" % (x - 16, y, x - 8, y - 10, x, y, x + 8, y - 10, x + 16, y)),
               "outline", sw=4)
    return d.svg()


@gen.picture("ScorePanel.png")
def score_panel():
    W, H = 480, 150
    d = art.Svg(W, H, sw=10)
    d.fill(rrect(14, 20, W - 22, H - 26, 56), "shadow", opacity=0.25)
    d.blob(rrect(8, 8, W - 22, H - 26, 56), "purple", depth=12,
           light_box=(40, 18, 180, 22), light_rot=0)
    inner = rrect(26, 24, W - 58, H - 60, 40)
    d.fill(inner, "navy", opacity=0.55)
    d.line(inner, "outline", sw=5)
    for x in (44, W - 48):
        art.twinkle(d, x, 28, 14, "butter")
    return d.svg()


gen.run()
