"""The egg course's pictures: the bowl (back, front) and what goes into it (egg, water, salt, the
mix as it is stirred), the egg, the water jug and its pour, the salt shaker, the spoon and the
spoonfuls. Each picture is drawn in design points where the scene shows it (feedart)."""

import math

import feedart as fa
from pnassets import art
from pnassets.art import Place, circle, ellipse, path, rrect, smooth
from pnassets.gen import Generator

gen = Generator()
gen.deps("feedart.py")

BOWL_C = "sky"
CX = fa.BOWL_AT[0]


# ---------------------------------------------------------------- the bowl

@gen.picture("Eating_Bowl_Back.png")
def bowl_back():
    # The inside of the bowl, seen through its opening; the front picture covers the rest.
    P = fa.bowl_place()
    d = P.svg()
    rim = fa.design_ellipse(P, CX, fa.RIM_Y, fa.RIM_RX, fa.RIM_RY)
    d.fill(rim, d.lin([(0, "sky.shade"), (0.55, "sky.light"), (1, "white")]))
    d.line(rim, "outline", sw=22)
    d.line(rim, "white", sw=9)
    return d.svg()


@gen.picture("Eating_Bowl_Front.png")
def bowl_front():
    P = fa.bowl_place()
    d = P.svg()
    art.floor_shadow(d, *P.pt(CX + 6, fa.BASE_Y + 2), P.len(84), P.len(10), opacity=0.2)
    body = fa.bowl_body(P)
    d.blob(body, BOWL_C, depth=P.len(12), light_box=(*P.pt(CX - 86, fa.RIM_Y - 14), P.len(40), P.len(30)),
           light_rot=-30)
    # A white band with little hearts round the middle.
    cid = d.clip(body)
    band = fa.design_rrect(P, CX - 140, 392, CX + 140, 412, 0)
    hearts = "".join(art.heart(*P.pt(CX + dx, 402), P.len(6)).el(fill=art.col("rose")) for dx in (-66, -22, 22, 66))
    d.add('<g clip-path="%s">%s%s</g>' % (cid, band.el(fill=art.col("white"), opacity=0.95), hearts))
    # The front of the rim's lip over the contents.
    x0, y0 = P.pt(CX - fa.RIM_RX, fa.RIM_Y)
    x1, y1 = P.pt(CX + fa.RIM_RX, fa.RIM_Y)
    lip = path("M%s %s A%s %s 0 0 0 %s %s" % (art.fmt(x0), art.fmt(y0), art.fmt(P.len(fa.RIM_RX)),
                                             art.fmt(P.len(fa.RIM_RY)), art.fmt(x1), art.fmt(y1)))
    d.line(lip, "outline", sw=22)
    d.line(lip, "white", sw=9)
    d.line(body)
    return d.svg()


@gen.picture("Eagg_4.png")
def egg_in_bowl():
    # The cracked egg at the bottom of the bowl (the same frame as the bowl).
    P = fa.bowl_place()
    d = P.svg()
    x, y = P.pt(CX + 2, 452)
    fa.fried_egg(d, x, y, P.len(34), sw=7)
    return d.svg()


MIX_PX = (380, 124)


def surface_place():
    return Place(MIX_PX[0], MIX_PX[1], CX, fa.MIX_Y)


def surface(P):
    return fa.design_ellipse(P, CX, fa.MIX_Y, 97, 20)


@gen.picture("Bowl_Water.png")
def water():
    P = surface_place()
    d = P.svg(sw=6)
    s = surface(P)
    d.fill(s, "sky", opacity=0.45)
    cid = d.clip(s)
    ripples = "".join(fa.design_ellipse(P, CX + dx, fa.MIX_Y + dy, rx, ry).el(
        fill="none", stroke=art.col("white"), stroke_width=5, opacity=0.85)
        for dx, dy, rx, ry in ((-30, 4, 30, 6), (34, -2, 22, 5)))
    d.add('<g clip-path="%s">%s</g>' % (cid, ripples))
    d.line(s, "sky.shade", sw=6)
    return d.svg()


def mix(stage):
    """The egg mix as it is stirred: streaks of yolk in water (1) to a smooth custard (4)."""
    P = surface_place()
    d = P.svg(sw=6)
    s = surface(P)
    base = {1: "butter", 2: "butter", 3: "yellow", 4: "yellow"}[stage]
    d.fill(s, base, opacity={1: 0.75, 2: 0.9, 3: 1.0, 4: 1.0}[stage])
    cid = d.clip(s)
    swirls = []
    n = {1: 4, 2: 3, 3: 2, 4: 0}[stage]
    for k in range(n):
        rx = 80 - k * 18
        swirls.append(path("M%s %s A%s %s 0 0 1 %s %s" % (
            *(art.fmt(v) for v in P.pt(CX - rx, fa.MIX_Y + k * 2)), art.fmt(P.len(rx)), art.fmt(P.len(rx * 0.2)),
            *(art.fmt(v) for v in P.pt(CX + rx * 0.8, fa.MIX_Y - 4 + k * 3)))).el(
            fill="none", stroke=art.col("orange" if stage < 3 else "orange.light"), stroke_width=9 - k,
            stroke_linecap="round", opacity=0.9))
    if stage == 1:
        swirls.append(fa.design_ellipse(P, CX + 10, fa.MIX_Y - 2, 18, 8).el(fill=art.col("orange")))
    swirls.append(fa.design_ellipse(P, CX - 44, fa.MIX_Y + 7, 22, 5).el(fill=art.col("white"), opacity=0.7))
    d.add('<g clip-path="%s">%s</g>' % (cid, "".join(swirls)))
    d.line(s, "orange.shade" if stage > 1 else "sky.shade", sw=6)
    return d.svg()


for _k in (1, 2, 3, 4):
    gen.picture("Use_Bowl_Mix%d.png" % _k, lambda k=_k: mix(k))


@gen.picture("Bowl_Salt.png")
def salt_in_bowl():
    # Salt grains on the water; the picture sits 31 points above the mix surface.
    P = Place(300, 200, CX, 483)
    d = P.svg(sw=4)
    x, y = P.pt(CX + 6, fa.MIX_Y + 2)
    fa.salt_grains(d, x, y, P.len(96), P.len(16), n=30, seed=5, r=4.2)
    return d.svg()


# ---------------------------------------------------------------- the egg

EGG_PX = (200, 260)  # shown at scale 0.4


def egg_doc():
    return art.Svg(EGG_PX[0], EGG_PX[1], sw=12)


def egg_body(d, cx, cy, crack=False):
    shape = fa.egg_shape(cx, cy, 62, 80)
    d.blob(shape, "white", depth=14, light_box=(cx - 40, cy - 60, 30, 40), shade_c="cream.shade")
    if crack:
        zig = [(cx - 58, cy - 6), (cx - 36, cy - 20), (cx - 18, cy + 2), (cx + 2, cy - 18), (cx + 22, cy + 2),
               (cx + 40, cy - 16), (cx + 60, cy - 2)]
        d.line(path(fa.poly_d(zig, closed=False)), "outline", sw=8)


@gen.picture("Eagg_1.png")
def egg():
    d = egg_doc()
    egg_body(d, 100, 130)
    return d.svg()


@gen.picture("Eagg_2.png")
def egg_cracked():
    d = egg_doc()
    egg_body(d, 100, 130, crack=True)
    return d.svg()


@gen.picture("Eagg_3.png")
def egg_broken():
    # The shell opens in two halves and the egg drops out between them.
    d = egg_doc()
    cx, cy = 100, 136
    top = smooth([(cx - 60, cy - 10), (cx - 50, cy - 62), (cx, cy - 84), (cx + 46, cy - 64), (cx + 58, cy - 20),
                  (cx + 40, cy - 34), (cx + 20, cy - 14), (cx, cy - 34), (cx - 20, cy - 12), (cx - 40, cy - 30)],
                 k=0.35).rotated(-24, cx - 40, cy - 20).moved(-6, -14)
    bottom = smooth([(cx - 60, cy + 14), (cx - 40, cy - 4), (cx - 20, cy + 14), (cx, cy - 6), (cx + 20, cy + 12),
                     (cx + 40, cy - 6), (cx + 60, cy + 10), (cx + 52, cy + 58), (cx, cy + 82), (cx - 50, cy + 58)],
                    k=0.35).rotated(20, cx + 40, cy + 20).moved(6, 16)
    d.fill(ellipse(cx, cy + 8, 30, 40), "white", opacity=0.95)
    d.line(ellipse(cx, cy + 8, 30, 40), "outline", sw=7)
    d.blob(circle(cx + 2, cy + 20, 20), "orange", sw=7, depth=4, light_box=(cx - 10, cy + 6, 10, 8))
    d.blob(top, "white", depth=10, light=False, shade_c="cream.shade")
    d.blob(bottom, "white", depth=10, light=False, shade_c="cream.shade")
    return d.svg()


# ---------------------------------------------------------------- the water jug

JUG_PX = (567, 700)
JUG_HOME = (532, 279)
JUG_POUR = (629, 763)
# The jug in its own points round its body's centre (y up), drawn at JUG_SIZE: body, spout,
# handle. The finger holds the handle, 86 right of and 17 above the body's centre; the spout is
# about 150 to the left of the finger.
JUG_SIZE = 0.85
JUG_BODY_DX, JUG_BODY_DY = -86, -17


def jug_outline():
    return [(-58, -75), (58, -75), (62, -40), (56, 30), (50, 68), (30, 76), (-40, 76), (-62, 80), (-78, 84),
            (-70, 66), (-56, 52), (-60, 20), (-64, -40)]


def draw_jug(d, P, cx, cy, angle, water=0.55):
    """The jug with its body's centre at design (cx, cy), turned `angle` degrees to the left."""
    x, y = P.pt(cx, cy)
    k = JUG_SIZE / P.s
    g = "translate(%s %s) rotate(%s) scale(%s %s)" % (art.fmt(x), art.fmt(y), art.fmt(-angle), art.fmt(k),
                                                      art.fmt(-k))
    sw = 5.4 / JUG_SIZE
    body = smooth(jug_outline(), k=0.45)
    handle = path("M52 40 C92 42 92 -40 54 -36")
    d.add('<g transform="%s">' % g)
    d.line(handle, "outline", sw=14 + 2 * sw)
    d.line(handle, "white", sw=14)
    d.fill(body, "white", opacity=0.92)
    # Water inside, level with the ground whatever the jug's tilt.
    cid = d.clip(smooth(jug_outline(), k=0.45))
    level = -75 + 150 * water
    water_rect = rrect(-200, -200, 400, 200 + level, 0).rotated(-angle, 0, 0)
    d.add('<g clip-path="%s">%s</g>' % (cid, water_rect.el(fill=art.col("sky"), opacity=0.85)))
    d.fill(rrect(-46, -56, 14, 92, 7), "white", opacity=0.8)
    d.line(body, "outline", sw=sw)
    d.line(path("M-40 60 L40 60"), "sky.shade", sw=sw * 0.6)
    d.add("</g>")


def jug_doc():
    return art.Svg(JUG_PX[0], JUG_PX[1], sw=9)


def jug_pour_place():
    return Place(JUG_PX[0], JUG_PX[1], *JUG_POUR, anchor=(1.0, 0.8))


# Body centre and tilt of the three jug frames, in the pour place's design points.
JUG_FRAMES = {
    1: (JUG_POUR[0] + JUG_BODY_DX, JUG_POUR[1] + JUG_BODY_DY, 0),
    2: (520, 696, 35),
    3: (497, 650, 70),
}


def jug(n):
    P = jug_pour_place()
    d = jug_doc()
    cx, cy, a = JUG_FRAMES[n]
    draw_jug(d, P, cx, cy, a)
    return d.svg()


for _n in (1, 2, 3):
    gen.picture("Use_Water_Jug_%d.png" % _n, lambda n=_n: jug(n))


def spout_point():
    cx, cy, a = JUG_FRAMES[3]
    sx, sy = -78 * JUG_SIZE, 84 * JUG_SIZE
    r = math.radians(a)
    return (cx + sx * math.cos(r) - sy * math.sin(r), cy + sx * math.sin(r) + sy * math.cos(r))


def pour(stage):
    """The water falling from the tilted jug's spout into the bowl (5 starting, 6 and 7 full)."""
    P = jug_pour_place()
    d = jug_doc()
    sx, sy = spout_point()
    end_y = {5: 540, 6: 452, 7: 452}[stage]
    pts = [(sx, sy), (sx - 14, sy - 12), (sx - 30, sy - 40), (338, 520), (332, end_y)]
    if stage == 5:
        pts = [(sx, sy), (sx - 14, sy - 12), (sx - 28, sy - 40), (sx - 40, end_y)]
    stream = smooth(P.pts(pts), closed=False, k=0.6)
    w = P.len(14)
    d.line(stream, "outline", sw=w + 18)
    d.line(stream, "sky", sw=w)
    d.line(stream.moved(-w * 0.2, 0), "white", sw=w * 0.25, opacity=0.8)
    if stage == 7:
        for (X, Y, r) in ((352, 482, 5), (316, 476, 4), (360, 462, 3)):
            d.blob(fa.design_circle(P, X, Y, r), "sky.light", shade=False, light=False, sw=4)
    return d.svg()


for _n in (5, 6, 7):
    gen.picture("Use_Water_Jug_%d.png" % _n, lambda n=_n: pour(n))


# ---------------------------------------------------------------- the salt shaker

SALT_PX = (392, 400)
SALT_POUR = (539, 629)
# Body centre and tilt of the four shaker frames in the pour place's points; frame 4 holds the
# holes over the bowl where the salt falls (383, 527).
SALT_FRAMES = {1: (531, 632, 0), 2: (496, 613, 45), 3: (460, 594, 90), 4: (425, 575, 135)}


def draw_shaker(d, P, cx, cy, angle):
    x, y = P.pt(cx, cy)
    k = 1 / P.s
    g = "translate(%s %s) rotate(%s) scale(%s %s)" % (art.fmt(x), art.fmt(y), art.fmt(-angle), art.fmt(k),
                                                      art.fmt(-k))
    d.add('<g transform="%s">' % g)
    body = smooth([(-26, -50), (26, -50), (30, -20), (24, 18), (20, 24), (-20, 24), (-24, 18), (-30, -20)], k=0.5)
    d.fill(body, "white")
    d.fill(rrect(-30, -24, 60, 18, 0), "sky", opacity=0.9)
    d.fill(rrect(-18, -44, 9, 56, 4.5), "white")
    d.line(body, "outline", sw=5.4)
    cap = path("M-22 22 L22 22 L22 40 C22 54 -22 54 -22 40 Z", (-22, 22, 44, 32))
    d.fill(cap, "rose")
    d.fill(rrect(-14, 38, 12, 8, 4), "rose.light")
    d.line(cap, "outline", sw=5.4)
    for hx, hy in ((-8, 44), (0, 48), (8, 44)):
        d.fill(circle(hx, hy, 2.8), "outline")
    d.add("</g>")


def shaker(n):
    P = Place(SALT_PX[0], SALT_PX[1], *SALT_POUR, anchor=(0.8, 0.5))
    d = art.Svg(SALT_PX[0], SALT_PX[1], sw=9)
    draw_shaker(d, P, *SALT_FRAMES[n])
    return d.svg()


for _n in (1, 2, 3, 4):
    gen.picture("Use_Salt_%d.png" % _n, lambda n=_n: shaker(n))


# ---------------------------------------------------------------- the spoon

SPOON_PX = (336, 150)   # held at its anchor (0.9, 0.9); the spoonful sits at (69, 54) px
SPOON_BOWL = (69, 150 - 54)


@gen.picture("Eating_Use_Spoon.png")
def spoon():
    d = art.Svg(SPOON_PX[0], SPOON_PX[1], sw=8)
    bx, by = SPOON_BOWL
    neck = path("M%s %s C%s %s %s %s %s %s" % (bx + 36, by - 8, bx + 80, by - 30, bx + 120, by - 46, 196, 44))
    d.line(neck, "outline", sw=24)
    d.line(neck, "silver", sw=10)
    handle = smooth([(190, 52), (206, 36), (314, 10), (322, 20), (312, 32), (204, 60)], k=0.5)
    d.blob(handle, "mint", depth=5, light_box=(230, 22, 60, 8), sw=8)
    d.blob(circle(302, 21, 6), "white", shade=False, light=False, sw=4)
    bowl = ellipse(bx, by, 48, 28).rotated(-14, bx, by)
    d.blob(bowl, "silver", depth=6, light_box=(bx - 36, by - 20, 24, 10))
    d.fill(ellipse(bx + 2, by + 2, 36, 18).rotated(-14, bx, by), "grey", opacity=0.5)
    return d.svg()


def spoonful(c):
    d = art.Svg(96, 64, sw=6)
    mound = smooth([(10, 42), (22, 24), (40, 16), (58, 14), (78, 22), (88, 40), (70, 50), (30, 50)], k=0.6)
    d.blob(mound, c, sw=6, depth=5, light_box=(28, 20, 18, 8))
    return d.svg()


gen.picture("Spoon_Eagg.png", lambda: spoonful("yellow"))
gen.picture("Spoon_Eagg1.png", lambda: spoonful("pink"))


gen.run()
