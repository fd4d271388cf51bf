"""Pictures of the bath: the bathroom, the tub and its water, the tap, the
flowers and the foam, the tool panel with its six tools and the tools in the
child's hand. The big pieces are drawn in design points through bathart.Place
so that they sit where the scene puts them."""

import math

import bathart as ba
from bathart import IS, Place
from pnassets import art
from pnassets.art import circle, ellipse, path, rrect, rrect_c, smooth
from pnassets.gen import Generator

gen = Generator()
gen.deps("bathart.py")


# ---------------------------------------------------------------- background

@gen.picture("BathView_BG.png")
def background():
    d = art.Svg(640, 1136, sw=6)
    floor_y = 1136 - 300
    # Tiled wall.
    d.fill(rrect(0, 0, 640, floor_y, 0), d.lin([(0, "sky.light"), (1, "mint.light")]))
    for i, x in enumerate(range(0, 641, 80)):
        d.line(path("M%s 0 L%s %s" % (x, x, floor_y)), "white", sw=4, opacity=0.8)
    for y in range(40, floor_y, 80):
        d.line(path("M0 %s L640 %s" % (y, y)), "white", sw=4, opacity=0.8)
    for x in range(40, 640, 160):
        for y in range(80, floor_y - 100, 160):
            d.fill(circle(x, y, 7), "white", opacity=0.45)
    # A band of tiles with little fish over the floor line.
    d.blob(rrect(-10, floor_y - 64, 660, 52, 0), "sky", shade=False, light=False, sw=5)
    for k, x in enumerate(range(40, 640, 120)):
        fish = smooth([(x - 22, floor_y - 38), (x, floor_y - 50), (x + 18, floor_y - 38), (x, floor_y - 26)], k=0.7)
        d.blob(fish, "orange" if k % 2 else "yellow", shade=False, light=False, sw=4)
        d.blob(path("M%s %s L%s %s L%s %s Z" % (x - 20, floor_y - 38, x - 34, floor_y - 48, x - 34, floor_y - 28)),
               "orange" if k % 2 else "yellow", shade=False, light=False, sw=4)
        d.fill(circle(x + 6, floor_y - 41, 3), "ink")
    # Floor: warm boards.
    d.fill(rrect(0, floor_y - 12, 640, 312, 0), d.lin([(0, "tan"), (1, "floor")]))
    d.line(path("M0 %s L640 %s" % (floor_y - 12, floor_y - 12)), "outline", sw=6)
    for y in (floor_y + 60, floor_y + 150, floor_y + 250):
        d.line(path("M0 %s L640 %s" % (y, y)), "floor_line", sw=4)
    # Round bath mat under the tub.
    d.blob(ellipse(320, 1136 - 205, 300, 46), "pink.light", shade=False, light=False, sw=5)
    d.line(ellipse(320, 1136 - 205, 270, 34), "white", sw=5, opacity=0.9)
    # Towel on a rail at the left, a little shelf with bottles at the right.
    d.blob(rrect(-20, 1136 - 790, 150, 14, 7), "silver", shade=False, light=False, sw=5)
    towel = smooth([(14, 1136 - 786), (116, 1136 - 786), (122, 1136 - 640), (108, 1136 - 610), (22, 1136 - 616),
                    (10, 1136 - 650)], k=0.4)
    d.blob(towel, "pink", depth=10)
    for y in (1136 - 700, 1136 - 672):
        d.line(path("M20 %s L118 %s" % (y, y)), "white", sw=6, opacity=0.9)
    d.blob(rrect(488, 1136 - 872, 170, 20, 8), "wood", light=False, depth=5, sw=5)
    ba.shampoo_bottle(d, 520, 1136 - 912, 30, rot=0)
    d.blob(rrect_c(572, 1136 - 900, 36, 48, 12), "mint", light=False, depth=4, sw=5)
    d.blob(circle(572, 1136 - 930, 10), "teal", shade=False, light=False, sw=4)
    ba.duck(d, 616, 1136 - 896, 20, facing=-1)
    # Floating soap bubbles on the wall.
    for (x, y, r) in ((170, 250, 22), (210, 200, 12), (470, 300, 18), (440, 360, 10), (300, 150, 14),
                      (600, 480, 16), (40, 480, 12), (560, 230, 10)):
        ba.bubble(d, x, y, r, sw=3)
    return d.svg()


# ---------------------------------------------------------------- tub

TUB_C = "pink"


def rim_ring(d, P):
    outer = ba.rrect_design(P, ba.RIM)
    inner = ba.rrect_design(P, ba.OPEN)
    ring = path("%s %s" % (_rr_d(outer), _rr_d(inner)), outer.box)
    d.add(ring.el(fill=art.col("white"), fill_rule="evenodd"))
    # Soft shading on the lower rim and an outline round both edges.
    d.line(outer, "outline")
    d.line(inner, "outline")


def _rr_d(shape):
    """A rounded rect as path data (so two can make a ring)."""
    a = shape.a
    x, y, w, h, r = a["x"], a["y"], a["width"], a["height"], a["rx"]
    f = art.fmt
    return ("M%s %s H%s A%s %s 0 0 1 %s %s V%s A%s %s 0 0 1 %s %s H%s A%s %s 0 0 1 %s %s V%s A%s %s 0 0 1 %s %s Z"
            % (f(x + r), f(y), f(x + w - r), f(r), f(r), f(x + w), f(y + r), f(y + h - r), f(r), f(r), f(x + w - r),
               f(y + h), f(x + r), f(r), f(r), f(x), f(y + h - r), f(y + r), f(r), f(r), f(x + r), f(y)))


@gen.picture("V3_bathtubback.png")
def tub_back():
    P = ba.tub_place()
    d = P.svg()
    # Inside of the tub: the far wall is lighter, the floor a little darker.
    inner = ba.rrect_design(P, ba.OPEN)
    d.fill(inner, d.lin([(0, "white"), (0.55, "pink.light"), (1, "pink")]))
    x0, y0 = P.pt(ba.OPEN[0] + 40, ba.OPEN[3] - 20)
    x1, y1 = P.pt(ba.OPEN[2] - 40, ba.OPEN[1] + 110)
    d.fill(ellipse((x0 + x1) / 2, (y0 + y1) / 2 + P.len(40), (x1 - x0) / 2, (y1 - y0) / 2 * 0.5), "pink",
           opacity=0.35)
    rim_ring(d, P)
    # Highlight along the far rim.
    a, b = P.pt(150, 664), P.pt(480, 664)
    d.line(path("M%s %s L%s %s" % (a[0], a[1], b[0], b[1])), "white", sw=10, opacity=0.9)
    return d.svg()


@gen.picture("V3_bathtubtop.png")
def tub_front():
    P = ba.tub_place()
    d = P.svg()
    # Feet first, behind the basin.
    for X in (118, 516):
        fx, fy = P.pt(X, 236)
        foot = smooth([(fx - 44, fy - 30), (fx + 44, fy - 30), (fx + 56, fy + 34), (fx + 20, fy + 50),
                       (fx - 20, fy + 50), (fx - 56, fy + 34)], k=0.6)
        d.blob(foot, "yellow", depth=8)
    body = ba.tub_body(P)
    d.blob(body, TUB_C, depth=30, light_box=(P.pt(90, 470)[0], P.pt(90, 470)[1], 120, 260), light_rot=-8)
    # A row of bubbles painted on the side.
    for (X, Y, r) in ((150, 300, 20), (200, 320, 14), (420, 306, 18), (470, 290, 12), (310, 290, 16)):
        x, y = P.pt(X, Y)
        d.fill(circle(x, y, P.len(r)), "white", opacity=0.55)
        d.line(circle(x, y, P.len(r)), "white", sw=5, opacity=0.9)
    # The rim in front of the baby: only its lower part, below the waterline.
    clip_y = P.pt(0, ba.WATERLINE - 4)[1]
    cid = d.clip(rrect(0, clip_y, P.w, P.h - clip_y, 0))
    d.add('<g clip-path="%s">' % cid)
    rim_ring(d, P)
    a, b = P.pt(150, 368), P.pt(480, 368)
    d.line(path("M%s %s L%s %s" % (a[0], a[1], b[0], b[1])), "pink.light", sw=8, opacity=0.8)
    d.add("</g>")
    return d.svg()


# ---------------------------------------------------------------- water

@gen.picture("V3_Tub_Water.png")
def water_back():
    # Anchor (0.5, 0.1) at (331, 566): the far part of the water surface, behind the baby.
    P = Place(900, 300, 331, 566, anchor=(0.5, 0.1))
    d = P.svg(sw=7)
    surface = ba.rrect_design(P, ba.OPEN, inset=6)
    cut_y = P.pt(0, ba.WATERLINE - 10)[1]
    cid = d.clip(rrect(0, 0, P.w, cut_y, 0))
    d.add('<g clip-path="%s">' % cid)
    d.fill(surface, d.lin([(0, "sky"), (1, "sky.light")]))
    for (X0, X1, Y) in ((120, 260, 628), (330, 500, 622), (200, 330, 600), (420, 520, 596)):
        a, b = P.pt(X0, Y), P.pt(X1, Y)
        d.line(path("M%s %s Q%s %s %s %s" % (a[0], a[1], (a[0] + b[0]) / 2, a[1] - 14, b[0], b[1])), "white", sw=7,
               opacity=0.8)
    d.line(surface, "sky.shade", sw=7)
    d.add("</g>")
    return d.svg()


@gen.picture("V3_Tub_Water_Top.png")
def water_front():
    # Anchor (0.5, 0.9) at (320, 566): the near part of the water, see-through, over the baby.
    P = Place(900, 350, 320, 566, anchor=(0.5, 0.9))
    d = P.svg(sw=7)
    surface = ba.rrect_design(P, ba.OPEN, inset=6)
    region = ba.wave_path(P, 40, 600, ba.WATERLINE, 4, 7, close_to=300)
    cid = d.clip(surface)
    d.add('<g clip-path="%s">' % cid)
    d.fill(region, d.lin([(0, "sky.light", 0.75), (1, "sky", 0.8)]))
    line = ba.wave_path(P, 40, 600, ba.WATERLINE, 4, 7)
    d.line(line, "sky.shade", sw=7)
    d.line(line.moved(0, 9), "white", sw=6, opacity=0.9)
    for (X0, X1, Y) in ((110, 230, 500), (380, 520, 510), (160, 300, 430), (360, 470, 420), (250, 390, 470)):
        a, b = P.pt(X0, Y), P.pt(X1, Y)
        d.line(path("M%s %s Q%s %s %s %s" % (a[0], a[1], (a[0] + b[0]) / 2, a[1] - 12, b[0], b[1])), "white", sw=6,
               opacity=0.7)
    for (X, Y, r) in ((100, 540, 9), (120, 526, 6), (530, 540, 10), (548, 528, 6), (300, 545, 5)):
        x, y = P.pt(X, Y)
        ba.bubble(d, x, y, P.len(r), sw=4)
    d.add("</g>")
    return d.svg()


# ---------------------------------------------------------------- tap

@gen.picture("V3_Tap.png")
def tap():
    # The tub's place, widened and made taller round the same centre so that the faucet's
    # arch stays inside the picture.
    P = ba.Place(ba.TUB_W + 60, ba.TUB_H + 80, *ba.TUB_AT)
    d = P.svg()
    # A chrome faucet standing on the right end of the rim; its spout pours at (510, 646).
    base = P.pt(588, 640)
    d.blob(ellipse(base[0], base[1], P.len(26), P.len(10)), "silver", light=False, depth=4)
    pts = [P.pt(*q) for q in ((588, 640), (588, 722), (588, 746), (564, 746), (534, 746), (511, 746), (511, 722),
                               (511, 696))]
    f = art.fmt
    centre = path("M%s %s L%s %s Q%s %s %s %s L%s %s Q%s %s %s %s L%s %s" % tuple(
        f(v) for p in pts for v in p))
    w = P.len(24)
    d.line(centre, "outline", sw=w + 18)
    d.line(centre, "silver", sw=w)
    d.line(centre.moved(-w * 0.22, -w * 0.22), "white", sw=w * 0.25, opacity=0.9)
    # Down-turned spout ending in a round mouth over the tub.
    spout = rrect_c(*P.pt(511, 690), P.len(28), P.len(64), P.len(12))
    d.blob(spout, "silver", depth=6, light=False)
    mouth = P.pt(511, 656)
    d.blob(ellipse(mouth[0], mouth[1], P.len(18), P.len(7)), "grey", shade=False, light=False, sw=7)
    d.fill(ellipse(mouth[0], mouth[1], P.len(10), P.len(3.5)), "sky.shade")
    return d.svg()


@gen.picture("V3_Tap_Btnon.png")
def tap_knob():
    # The tap's handle: a red four-lobed knob that turns (its centre is the picture's centre).
    d = art.Svg(120, 120, sw=8)
    lobes = [circle(60 + 30 * math.cos(a), 60 + 30 * math.sin(a), 19) for a in (0, math.pi / 2, math.pi, 1.5 * math.pi)]
    d.union(lobes + [circle(60, 60, 28)], "red", depth=7)
    d.blob(circle(60, 60, 17), "white", shade=False, light=False, sw=6)
    d.blob(art.heart(60, 61, 9), "rose", shade=False, light=False, sw=4)
    return d.svg()


# ---------------------------------------------------------------- flowers and foam

@gen.picture("V3_Use_Tool2.png")
def petal_flower():
    # A bath flower floating on the water, with two leaves.
    d = art.Svg(100, 90, sw=6)
    ba.leaf(d, 30, 58, 18, rot=20)
    ba.leaf(d, 72, 60, 16, rot=-25)
    ba.flower(d, 50, 44, 32, "pink", "yellow", sw=6)
    return d.svg()


@gen.picture("V3_Panel_Tool2_2.png")
def basket_flower():
    # One flower standing in the basket (shown in the basket's space, scale 1 there).
    d = art.Svg(64, 64, sw=5)
    ba.flower(d, 32, 33, 22, "rose", "yellow", sw=5)
    return d.svg()


@gen.picture("V3_Shampoo_bubles.png")
def foam():
    # A tuft of foam: a few bubbles stuck together.
    d = art.Svg(100, 86, sw=5)
    for (x, y, r) in ((34, 52, 24), (62, 46, 26), (48, 28, 18), (78, 64, 15), (18, 66, 12)):
        d.fill(circle(x, y, r + 3), "sky.shade", opacity=0.6)
    for (x, y, r) in ((34, 52, 24), (62, 46, 26), (48, 28, 18), (78, 64, 15), (18, 66, 12)):
        d.fill(circle(x, y, r), d.rad([(0, "white", 1), (0.75, "white", 1), (1, "sky.light", 1)]))
        d.fill(ellipse(x - r * 0.35, y - r * 0.38, r * 0.28, r * 0.16).rotated(-35, x - r * 0.35, y - r * 0.38),
               "sky.light", opacity=0.9)
    return d.svg()


# ---------------------------------------------------------------- panel and icons

@gen.picture("V3_Panel.png")
def panel():
    # A wooden bath caddy the tools stand in front of: a back board with a rounded top and a
    # low front lip (shown at (501, 156), so its top edge is near y 240 and its lip near y 150).
    d = art.Svg(470, 400, sw=9)
    d.fill(rrect(30, 70, 424, 180, 40), "shadow", opacity=0.18)
    d.blob(rrect(24, 58, 422, 150, 46), "tan", depth=12, light_box=(60, 72, 150, 16))
    for x in (110, 235, 360):
        d.blob(circle(x, 104, 14), "white", shade=False, light=False, sw=5)
    d.blob(rrect(12, 150, 446, 86, 34), "wood", depth=16, light_box=(40, 160, 180, 14))
    for x in (120, 235, 350):
        d.line(path("M%s 184 L%s 214" % (x, x)), "wood.shade", sw=6)
    return d.svg()


ICON = 400  # icon pictures: 400 x 400, shown at scale 0.6 round (504, 230)


def icon_place(y=230):
    return Place(ICON, ICON, 504, y)


@gen.picture("V3_Panel_Tool1.png")
def icon_duck():
    P = icon_place()
    d = P.svg()
    x, y = P.pt(470, 272)
    art.floor_shadow(d, x, P.pt(0, 236)[1], 88, 14)
    ba.duck(d, x, y, 80, facing=-1)
    return d.svg()


@gen.picture("V3_Panel_Tool1_1.png")
def icon_duckling():
    P = icon_place()
    d = P.svg()
    x, y = P.pt(566, 246)
    art.floor_shadow(d, x, P.pt(0, 222)[1], 50, 10)
    ba.duck(d, x, y, 44, c="butter", facing=-1)
    return d.svg()


BASKET_RIM = (200, 292)  # in the basket picture's pixels (the flowers' space is y-up from its bottom)


def basket(d, cx, cy, rx):
    body = path("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
        cx - rx, cy, cx - rx * 0.9, cy + 110, cx + rx * 0.9, cy + 110, cx + rx, cy,
        cx + rx * 0.5, cy + 26, cx - rx * 0.5, cy + 26, cx - rx, cy), (cx - rx, cy, 2 * rx, 100))
    handle = path("M%s %s C%s %s %s %s %s %s" % (cx - rx * 0.8, cy, cx - rx * 0.7, cy - 170, cx + rx * 0.7, cy - 170,
                                               cx + rx * 0.8, cy))
    d.line(handle, "outline", sw=26)
    d.line(handle, "wood", sw=14)
    d.blob(ellipse(cx, cy, rx, 26), "wood.shade", shade=False, light=False)
    d.blob(body, "wood", depth=14, light_box=(cx - rx * 0.7, cy + 20, rx * 0.5, 20))
    for k in range(1, 4):
        yy = cy + 22 * k
        w = rx * (0.96 - 0.08 * k)
        d.line(path("M%s %s Q%s %s %s %s" % (cx - w, yy, cx, yy + 26, cx + w, yy)), "wood.shade", sw=6)
    d.blob(rrect_c(cx, cy + 46, 70, 30, 12), "rose", shade=False, light=False, sw=6)
    d.blob(art.heart(cx, cy + 46, 10), "white", shade=False, light=False, sw=4)


@gen.picture("V3_Panel_Tool2.png")
def icon_basket():
    d = art.Svg(ICON, ICON, sw=9)
    basket(d, BASKET_RIM[0], BASKET_RIM[1], 170)
    return d.svg()


@gen.picture("V3_Panel_Tool2_1.png")
def icon_basket_mat():
    # A few loose flowers beside the basket on the caddy.
    P = icon_place()
    d = P.svg(sw=7)
    for (X, Y, c, r) in ((582, 210, "lilac", 20), (596, 236, "pink", 16), (570, 246, "butter", 14)):
        x, y = P.pt(X, Y)
        ba.flower(d, x, y, P.len(r), c, "yellow", sw=6)
    return d.svg()


@gen.picture("V3_Panel_Tool3.png")
def icon_soap():
    P = icon_place(244)
    d = P.svg()
    x, y = P.pt(457, 204)
    ba.soap_bar(d, x, y, 76, rot=-8)
    return d.svg()


@gen.picture("V3_Panel_Tool3_1.png")
def icon_soap_dish():
    P = icon_place()
    d = P.svg()
    x, y = P.pt(458, 176)
    x += 8
    dish = path("M%s %s C%s %s %s %s %s %s Z" % (x - 112, y - 10, x - 94, y + 50, x + 94, y + 50, x + 112, y - 10),
                (x - 112, y - 10, 224, 45))
    d.blob(ellipse(x, y - 10, 112, 20), "sky.shade", shade=False, light=False)
    d.blob(dish, "sky", depth=10)
    return d.svg()


@gen.picture("V3_Panel_Tool3_2.png")
def icon_soap_bubbles():
    P = icon_place()
    d = P.svg(sw=6)
    for (X, Y, r) in ((520, 240, 16), (540, 266, 10), (400, 236, 12), (556, 216, 8)):
        x, y = P.pt(X, Y)
        ba.bubble(d, x, y, P.len(r), sw=5)
    return d.svg()


@gen.picture("V3_Panel_Tool4.png")
def icon_shower():
    P = icon_place()
    d = P.svg()
    head = P.pt(430, 196)
    grip = P.pt(488, 176)
    # Lying on the caddy: head at the left, handle to the right, hose coiled behind.
    with d.group("rotate(-70 %s %s)" % head):
        ba.hand_shower(d, head, (head[0], head[1] + 150), (head[0] + 40, head[1] + 290), 44)
    return d.svg()


@gen.picture("V3_Panel_Tool4_1.png")
def icon_shower_hook():
    d = art.Svg(120, 120, sw=8)
    d.blob(rrect_c(60, 60, 40, 70, 16), "silver", depth=6)
    d.blob(circle(60, 44, 10), "grey", shade=False, light=False, sw=5)
    return d.svg()


@gen.picture("V3_Panel_Tool5.png")
def icon_shampoo():
    P = icon_place()
    d = P.svg()
    x, y = P.pt(468, 252)
    art.floor_shadow(d, x, P.pt(0, 176)[1], 70, 12)
    ba.shampoo_bottle(d, x, y + 10, 82)
    return d.svg()


@gen.picture("V3_Panel_Tool5_1.png")
def icon_shampoo_cap():
    d = art.Svg(100, 100, sw=7)
    d.blob(rrect_c(50, 56, 56, 40, 12), "rose", depth=6)
    return d.svg()


@gen.picture("V3_Panel_Tool6.png")
def icon_frog():
    P = icon_place()
    d = P.svg()
    x, y = P.pt(472, 244)
    art.floor_shadow(d, x, P.pt(0, 184)[1], 96, 14)
    ba.frog(d, x, y, 76)
    return d.svg()


@gen.picture("V3_Panel_Tool6_1.png")
def icon_lily_pad():
    d = art.Svg(160, 100, sw=7)
    pad = path("M80 50 L150 40 C150 80 110 92 80 92 C40 92 10 78 10 52 C10 22 50 10 80 10 C110 10 140 20 148 34 Z",
               (10, 10, 140, 82))
    d.blob(pad, "green", depth=8)
    return d.svg()


# ---------------------------------------------------------------- tools in the hand

@gen.picture("V3_Use_Tool1_1.png")
def hand_duck():
    d = art.Svg(200, 180, sw=9)
    ba.duck(d, 100, 96, 80, facing=-1)
    return d.svg()


@gen.picture("V3_Use_Tool1_2.png")
def swimming_duck():
    d = art.Svg(240, 200, sw=9)
    ba.duck(d, 120, 104, 80, facing=-1, ring=True)
    return d.svg()


@gen.picture("V3_Use_Tool1_3.png")
def swimming_duckling():
    # The duckling swims behind the big duck: it sits to the right inside a picture centred on
    # the big duck (both are shown at the same point; mirroring keeps it behind).
    d = art.Svg(440, 200, sw=9)
    ba.duck(d, 370, 124, 46, c="butter", facing=-1, ring=True)
    return d.svg()


@gen.picture("V3_Use_Tool3.png")
def hand_soap():
    d = art.Svg(170, 130, sw=9)
    ba.soap_bar(d, 85, 66, 62, rot=-8)
    ba.bubble(d, 140, 28, 12, sw=5)
    ba.bubble(d, 28, 30, 9, sw=5)
    return d.svg()


@gen.picture("V3_Use_Tool4.png")
def hand_shower_use():
    # Held at (26, 500) px (anchor 0.1, 0.5); the spray leaves the head at (46, 218).
    d = art.Svg(260, 1000, sw=9)
    ba.hand_shower(d, (60, 222), (44, 500), (190, 960), 72)
    return d.svg()


@gen.picture("V3_Use_Tool5_1.png")
def hand_shampoo():
    # Tipped over the head, cap up and to the right: the drop leaves the cap.
    d = art.Svg(300, 320, sw=9)
    ba.shampoo_bottle(d, 150, 175, 80, rot=40)
    return d.svg()


@gen.picture("V3_Use_Tool5_2.png")
def hand_shampoo_squeeze():
    d = art.Svg(300, 320, sw=9)
    ba.shampoo_bottle(d, 150, 175, 80, rot=40, squeezed=True)
    for (x, y, r) in ((262, 30, 10), (282, 52, 7), (246, 14, 6)):
        d.blob(circle(x, y, r), "lilac.light", shade=False, light=False, sw=5)
    return d.svg()


@gen.picture("V3_Shampoo_drop.png")
def shampoo_drop():
    d = art.Svg(60, 76, sw=6)
    drop = smooth([(30, 6), (46, 36), (48, 52), (30, 70), (12, 52), (14, 36)], k=0.75)
    d.blob(drop, "lilac", depth=6, light_box=(18, 30, 10, 16))
    return d.svg()


@gen.picture("V3_UseTool6_1.png")
def frog_leap():
    d = art.Svg(250, 270, sw=9)
    ba.frog(d, 125, 112, 80, leaping=True)
    return d.svg()


@gen.picture("V3_UseTool6_2.png")
def frog_landed():
    d = art.Svg(260, 220, sw=9)
    ba.water_ring(d, 130, 176, 118, 26)
    ba.frog(d, 130, 112, 80)
    return d.svg()


gen.run()
