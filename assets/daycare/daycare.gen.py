"""Pictures of the daycare: the nursery with its changing table, the trash bin, the
tray's icons, the tools in the child's hand and the marks on the baby (the mess on
the face, the red spots and their cream dabs, the oil). Big pieces are drawn in
design points through dayart.Place so that they sit where the scene puts them."""

import dayart as da
from dayart import IS, Place
from pnassets import art, shellart
from pnassets.art import circle, ellipse, path, rrect, rrect_c, smooth
from pnassets.baby_body import diaper
from pnassets.gen import Generator

gen = Generator()
gen.deps("dayart.py")

f = art.fmt


def line_d(P, pts, c="outline", sw=None, opacity=None, d=None):
    q = P.pts(pts)
    d.line(path("M" + " L".join("%s %s" % (f(x), f(y)) for x, y in q)), c, sw=sw, opacity=opacity)


# ---------------------------------------------------------------- background

@gen.picture("Daycare_BG.png")
def background():
    P = Place(640, 1136, 320, 568, scale=1)
    d = P.svg(sw=6)
    floor_y = 250  # design y of the skirting board
    top = P.pt(0, floor_y)[1]
    # Wall: warm peach with soft vertical stripes and little stars.
    d.fill(rrect(0, 0, 640, top, 0), d.lin([(0, "lilac.light"), (1, "wall")]))
    for x in range(0, 640, 64):
        d.fill(rrect(x, 0, 32, top, 0), "white", opacity=0.22)
    for i, (X, Y) in enumerate(((150, 1000), (250, 940), (560, 880), (40, 760), (470, 1080), (600, 1010),
                                (200, 780), (120, 880), (520, 780))):
        x, y = P.pt(X, Y)
        d.fill(art.star(x, y, 10 if i % 2 else 14), "white", opacity=0.7)
    # Bunting across the top.
    pts = [P.pt(X, 1100 - 26 * (1 - ((X - 320) / 330) ** 2)) for X in range(-10, 660, 10)]
    d.line(art.smooth(pts, closed=False), "outline", sw=4)
    flags = ("pink", "yellow", "mint", "sky", "lilac", "peach")
    for k, X in enumerate(range(20, 640, 60)):
        Y = 1100 - 26 * (1 - ((X - 320) / 330) ** 2)
        x, y = P.pt(X, Y)
        tri = art.polygon([(x - 22, y - 2), (x + 22, y - 2), (x, y + 36)])
        d.blob(tri, flags[k % len(flags)], shade=False, light=False, sw=4)
    # A round window with a cloud over the right of the room.
    wx, wy = P.pt(500, 900)
    d.blob(circle(wx, wy, 92), "white", shade=False, light=False, sw=7)
    d.fill(circle(wx, wy, 80), d.lin([(0, "sky"), (1, "sky.light")]))
    cid = d.clip(circle(wx, wy, 80))
    d.add('<g clip-path="%s">' % cid)
    d.union(art.cloud_parts(wx - 14, wy + 14, 110, 56), "white", shade=False, sw=5)
    d.fill(circle(wx + 40, wy - 40, 18), "yellow")
    d.add("</g>")
    d.line(path("M%s %s L%s %s M%s %s L%s %s" % (wx - 80, wy, wx + 80, wy, wx, wy - 80, wx, wy + 80)), "white", sw=8)
    d.line(circle(wx, wy, 86), "outline", sw=6)
    # A soft arch on the wall behind the baby, so the child's eye goes there.
    ax, ay = P.pt(334, 640)
    d.fill(ellipse(ax, ay, 250, 300), "white", opacity=0.35)
    d.line(ellipse(ax, ay, 250, 300), "white", sw=10, opacity=0.5)
    # Shelves on both walls carry the toys.
    for X0, X1, Y in ((-20, 70, 458), (-20, 160, 553), (528, 660, 414), (520, 660, 489), (548, 660, 628)):
        (x0, y0), (x1, _) = P.pt(X0, Y), P.pt(X1, Y)
        d.blob(rrect(x0, y0, x1 - x0, 16, 6), "wood", light=False, depth=5, sw=5)
        for X in (X0 + 30, X1 - 30):
            if 0 < X < 640:
                bx, by = P.pt(X, Y - 16)
                d.blob(path("M%s %s L%s %s L%s %s Z" % (bx - 8, by - 16, bx + 8, by - 16, bx - 8, by + 6)),
                       "wood.shade", shade=False, light=False, sw=4)
    # Floor: boards and a round rug.
    d.fill(rrect(0, top, 640, 1136 - top, 0), d.lin([(0, "tan"), (1, "floor")]))
    d.line(path("M0 %s L640 %s" % (top, top)), "outline", sw=6)
    d.fill(rrect(0, top - 14, 640, 14, 0), "white", opacity=0.6)
    d.line(path("M0 %s L640 %s" % (top - 14, top - 14)), "outline", sw=4)
    for Y in (200, 130, 50):
        y = P.pt(0, Y)[1]
        d.line(path("M0 %s L640 %s" % (y, y)), "floor_line", sw=4)
    rx, ry = P.pt(320, 108)
    d.blob(ellipse(rx, ry, 300, 62), "mint.light", shade=False, light=False, sw=5)
    d.line(ellipse(rx, ry, 266, 46), "white", sw=6, opacity=0.9)
    # The changing table: a white chest of drawers with a padded mat on top.
    art.floor_shadow(d, *P.pt(334, 124), 210, 20, opacity=0.16)
    chest = rrect(*P.pt(148, 350), 372, P.len(350 - 130), 22)
    d.blob(chest, "white", depth=14, light=False)
    for Y0, Y1 in ((330, 262), (250, 182)):
        (x0, y0), (x1, y1) = P.pt(168, Y0), P.pt(500, Y1)
        d.blob(rrect(x0, y0, x1 - x0, y1 - y0, 14), "sky.light", shade=False, light=False, sw=5)
        kx, ky = P.pt(334, (Y0 + Y1) / 2)
        d.blob(circle(kx, ky, 11), "pink", shade=False, light=False, sw=4)
    for X in (170, 498):
        fx, fy = P.pt(X, 130)
        d.blob(rrect_c(fx, fy + 8, 36, 20, 8), "wood", shade=False, light=False, sw=5)
    # The mat: a thick cushion with raised sides; the baby stands on it.
    mat = rrect(*P.pt(118, 404), 432, P.len(404 - 340), 30)
    d.blob(mat, "pink.light", depth=14, light_box=(140, P.pt(0, 400)[1], 160, 10), light_rot=0)
    for X in (190, 270, 350, 430, 500):
        x, y = P.pt(X, 372)
        d.fill(circle(x, y, 6), "pink", opacity=0.9)
    for X in (118, 550):
        x0, y0 = P.pt(X - 18, 430)
        d.blob(rrect(x0, y0, 36, P.len(430 - 346), 18), "pink", depth=8)
    return d.svg()


# ---------------------------------------------------------------- the bin

def bin_body(P, inset=0):
    """The bin's outline from the rim down (design points)."""
    mx, my = da.BIN_MOUTH
    rx = da.BIN_RX + 4 - inset
    pts = [(mx - rx, my), (mx - rx * 0.82, da.BIN_BOTTOM + 16), (mx - rx * 0.7, da.BIN_BOTTOM),
           (mx + rx * 0.7, da.BIN_BOTTOM), (mx + rx * 0.82, da.BIN_BOTTOM + 16), (mx + rx, my)]
    return smooth(P.pts(pts), k=0.25)


def rim(P, scale=1.0):
    mx, my = da.BIN_MOUTH
    x, y = P.pt(mx, my)
    return ellipse(x, y, P.len(da.BIN_RX * scale), P.len(da.BIN_RY * scale))


@gen.picture("Trash_Bin_Back.png")
def bin_back():
    # The whole bin and its dark inside; the front (drawn over the falling diaper) repeats the body.
    P = da.bin_place()
    d = P.svg()
    d.blob(bin_body(P), "mint", depth=22)
    outer = rim(P)
    d.blob(outer, "mint.light", shade=False, light=False)
    d.fill(rim(P, 0.84), d.lin([(0, "mint.deep"), (1, "teal.deep")]))
    d.line(rim(P, 0.84), "outline", sw=6)
    return d.svg()


@gen.picture("Trash_Bin_Front.png")
def bin_front():
    P = da.bin_place()
    d = P.svg()
    mx, my = da.BIN_MOUTH
    body = bin_body(P)
    # The body below the rim's near half: clip away what lies inside the opening.
    x, y = P.pt(mx, my)
    rx, ry = P.len(da.BIN_RX * 0.84), P.len(da.BIN_RY * 0.84)
    opening = path("M0 0 H%s V%s H0 Z M%s %s A%s %s 0 0 0 %s %s A%s %s 0 0 0 %s %s Z" % (
        P.w, P.h, f(x - rx), f(y), f(rx), f(ry), f(x + rx), f(y), f(rx), f(ry), f(x - rx), f(y)))
    d.add('<g clip-path="%s">' % d.clip(opening.moved(0, 0)))
    keep = rrect(0, y, P.w, P.h - y, 0)
    d.add('<g clip-path="%s">' % d.clip(keep))
    d.blob(body, "mint", depth=22, light_box=(P.pt(40, 270)[0], P.pt(40, 270)[1], 40, 220), light_rot=-4)
    # White stripes and a heart on the front.
    for Y in (236, 120):
        (x0, y0), (x1, _) = P.pt(mx - 100, Y), P.pt(mx + 100, Y)
        d.fill(rrect(x0, y0, x1 - x0, P.len(14), 0), "white", opacity=0.7, clip_path=d.clip(body))
    hx, hy = P.pt(mx, 178)
    d.blob(art.heart(hx, hy, 34), "pink", depth=5, sw=6)
    d.line(body)
    d.add("</g>")
    # The rim's near half, in front of whatever falls in.
    lip = path("M%s %s A%s %s 0 0 0 %s %s L%s %s A%s %s 0 0 1 %s %s Z" % (
        f(x - P.len(da.BIN_RX)), f(y), f(P.len(da.BIN_RX)), f(P.len(da.BIN_RY)), f(x + P.len(da.BIN_RX)), f(y),
        f(x + rx), f(y), f(rx), f(ry), f(x - rx), f(y)),
        (x - P.len(da.BIN_RX), y, 2 * P.len(da.BIN_RX), P.len(da.BIN_RY)))
    d.blob(lip, "mint.light", shade=False, light=False, sw=7)
    d.add("</g>")
    return d.svg()


@gen.picture("Trash_Bin_Shadow.png")
def bin_shadow():
    d = art.Svg(420, 110, sw=0)
    d.fill(ellipse(210, 55, 190, 36), d.rad([(0, "shadow", 0.3), (0.7, "shadow", 0.2), (1, "shadow", 0)]))
    return d.svg()


# ---------------------------------------------------------------- diapers

def diaper_picture(kind, units_px, pad=16):
    """One of the baby's own diaper drawings, at `units_px` pixels per skeleton unit."""
    x0, y0, x1, y1 = -176, 4, 176, 264
    w, h = (x1 - x0) * units_px + 2 * pad, (y1 - y0) * units_px + 2 * pad
    d = art.Svg(int(round(w)), int(round(h)), sw=9)
    with d.group(transform="translate(%s %s) scale(%s) translate(%s %s)" % (f(pad), f(pad), f(units_px),
                                                                           f(-x0), f(y1))):
        diaper(d, kind)
    return d.svg()


# Both in-hand diapers are shown at scale 0.3, at three quarters of their size on the baby.
IN_HAND_PX = 0.75 * da.BABY_S / 0.3

gen.picture("Use_diper.png", lambda: diaper_picture("soiled", IN_HAND_PX))
gen.picture("Use_Clean_diper.png", lambda: diaper_picture("open", IN_HAND_PX))


# ---------------------------------------------------------------- tray icons (about 150 points each)

ICON = 250


def icon_doc():
    return art.Svg(ICON, ICON, sw=9)


@gen.picture("Panel_Diper.png")
def diaper_icon():
    d = icon_doc()
    art.floor_shadow(d, 125, 200, 96, 14)
    # A clean diaper, folded, with a little stack behind it.
    with d.group(transform="translate(125 122) scale(0.6) translate(0 134)"):
        diaper(d, "closed")
    return d.svg()


@gen.picture("panel_tool2.png")
def tissue_icon():
    d = icon_doc()
    art.floor_shadow(d, 125, 206, 100, 14)
    box = rrect_c(125, 150, 190, 100, 22)
    d.blob(box, "pink", depth=12)
    d.blob(ellipse(125, 108, 60, 14), "pink.deep", shade=False, light=False, sw=6)
    d.fill(art.heart(84, 158, 14), "white")
    d.fill(art.heart(166, 158, 14), "white")
    tissue = smooth([(96, 110), (90, 70), (104, 38), (126, 30), (150, 46), (146, 76), (160, 106)], k=0.5)
    d.blob(tissue, "white", depth=6, light=False)
    d.line(path("M112 60 Q124 74 134 60"), "grey", sw=4)
    return d.svg()


def tilted_tube(d):
    with d.group(transform="rotate(-62 125 125)"):
        da.tube(d, 125, 125, 0.78)


# Icons drawn by one helper each: (floor shadow centre y, its half width), then the drawing.
SIMPLE_ICONS = {
    "panel_tool3.png": ((212, 96), tilted_tube),
    "panel_tool4.png": ((214, 70), lambda d: da.powder_bottle(d, 125, 118, 0.88)),
    "panel_tool5.png": ((216, 66), lambda d: da.oil_bottle(d, 125, 112, 0.88)),
    "panel_tool7.png": ((190, 104), lambda d: da.comb(d, 125, 128, 0.78, rot=-14)),
}


def simple_icon(shadow, draw):
    d = icon_doc()
    art.floor_shadow(d, 125, shadow[0], shadow[1], 12)
    draw(d)
    return d.svg()


for _name, (_shadow, _draw) in SIMPLE_ICONS.items():
    gen.picture(_name, lambda s=_shadow, f=_draw: simple_icon(s, f))


@gen.picture("panel_tool9.png")
def dryer_icon():
    d = icon_doc()
    art.floor_shadow(d, 125, 214, 100, 12)
    d.add('<g transform="translate(24 34) scale(0.62)">')
    da.dryer_parts(d, 20, 110, 1.0, "body")
    da.dryer_parts(d, 20, 110, 1.0, "top")
    d.add("</g>")
    return d.svg()


@gen.picture("panel_tool10.png")
def cutter_icon():
    d = icon_doc()
    art.floor_shadow(d, 125, 178, 100, 12)
    da.clipper(d, 220, 130, 0.82, rot=-14)
    return d.svg()


# ---------------------------------------------------------------- the towel (also the feeding room's)

@gen.picture("panel_tool6.png")
def towel_icon():
    d = icon_doc()
    art.floor_shadow(d, 125, 200, 104, 14)
    da.towel(d, 125, 132, 0.95, c="sky")
    d.blob(rrect_c(125, 76, 170, 36, 16), "sky.light", light=False, depth=6)
    return d.svg()


@gen.picture("Daycare_Use_Tool6.png")
def towel_in_hand():
    # Held up by one corner, the towel hangs in soft folds: about 150 points wide on screen.
    d = art.Svg(270, 250, sw=9)
    hang = smooth([(60, 26), (150, 18), (236, 44), (248, 132), (240, 222), (190, 210), (136, 226), (82, 212),
                   (28, 222), (22, 130), (34, 56)], k=0.45)
    d.blob(hang, "sky", depth=16, light_box=(44, 40, 60, 120), light_rot=-8)
    cid = d.clip(hang)
    d.add('<g clip-path="%s">' % cid)
    d.fill(rrect(0, 168, 270, 20, 0), "white", opacity=0.9)
    d.fill(rrect(0, 192, 270, 8, 0), "pink", opacity=0.9)
    for x0 in (94, 164):
        d.line(path("M%s 30 Q%s 120 %s 220" % (x0, x0 - 14, x0 + 4)), "sky.shade", sw=7, opacity=0.7)
    d.add("</g>")
    d.line(hang)
    for x in range(40, 240, 18):
        d.line(path("M%s %s L%s %s" % (x, 214, x, 232)), "outline", sw=4, opacity=0.55)
    return d.svg()


# ---------------------------------------------------------------- tools in the hand

@gen.picture("Daycare_Use_Tool2.png")
def tissue_in_hand():
    # A tissue pinched at the top, about 110 points wide: it wipes the face at (330, 673).
    d = art.Svg(190, 200, sw=9)
    t = smooth([(70, 20), (120, 20), (150, 70), (170, 140), (140, 180), (95, 170), (50, 182), (20, 140), (40, 70)],
               k=0.5)
    d.blob(t, "white", depth=12, light=False)
    d.line(path("M70 40 Q95 80 84 150"), "grey", sw=4)
    d.line(path("M120 40 Q108 90 120 150"), "grey", sw=4)
    d.fill(art.heart(95, 112, 12), "pink.light")
    return d.svg()


@gen.picture("Daycare_Use_Tool3.png")
def spot_tool():
    # Anchor (0.5, 0.1), turned -120 degrees: the nozzle's tip lies 139 points from the finger
    # (231 px at 0.6), i.e. the top of a 260 px picture whose anchor is 26 px above its bottom.
    d = art.Svg(120, 264, sw=8)
    da.tube(d, 60, 128, 1.0)
    return d.svg()


@gen.picture("Use_Tool3_3.png")
def cream_dab():
    # A dab of cream on a spot (scale 0.6, about 40 points).
    d = art.Svg(80, 72, sw=6)
    dab = smooth([(12, 46), (18, 24), (38, 12), (60, 18), (70, 40), (58, 60), (30, 62)], k=0.6)
    d.blob(dab, "white", depth=6, light_box=(22, 20, 20, 8))
    d.fill(circle(46, 30, 5), "white")
    return d.svg()


@gen.picture("Daycare_Use_Tool4.png")
def powder_in_hand():
    # Anchor (0.5, 0.1), turned -110 degrees: the sifter lies 121 points from the finger
    # (about 200 px up from the anchor).
    d = art.Svg(140, 250, sw=8)
    da.powder_bottle(d, 70, 130, 1.0)
    return d.svg()


# Oil: the bottle upright in the hand, tipped to pour at (396.8, 608.64), the stream from its
# mouth to the belly and the puddle that grows on the belly at (337, 535).
POUR_AT = (396.8, 608.64)
MOUTH = (362, 592)  # the tipped bottle's mouth, design points
BLOB_AT = (337, 535)


@gen.picture("Use_Tool_5_1.png")
def oil_in_hand():
    d = art.Svg(160, 260, sw=9)
    da.oil_bottle(d, 80, 128, 1.0)
    return d.svg()


@gen.picture("Use_Tool_5_4.png")
def oil_pouring():
    P = Place(260, 260, *POUR_AT)
    d = P.svg()
    mx, my = P.pt(*MOUTH)
    # The bottle tipped 120 degrees, its mouth at MOUTH: drawn upright with the mouth (pump) at
    # the top centre, then turned about the mouth.
    with d.group(transform="rotate(-118 %s %s)" % (f(mx), f(my))):
        da.oil_bottle(d, mx, my + 114 * 0.85, 0.85)
    return d.svg()


@gen.picture("Use_Tool_5_3.png")
def oil_stream():
    P = Place(260, 260, *POUR_AT)
    d = P.svg()
    a = P.pt(MOUTH[0] - 4, MOUTH[1] - 6)
    b = P.pt(BLOB_AT[0] + 3, BLOB_AT[1] + 22)
    stream = path("M%s %s Q%s %s %s %s" % (f(a[0]), f(a[1]), f(a[0] - 30), f((a[1] + b[1]) / 2), f(b[0]), f(b[1])))
    d.line(stream, "outline", sw=26)
    d.line(stream, "orange", sw=14)
    d.line(stream, "yellow", sw=6, opacity=0.9)
    d.blob(circle(b[0], b[1] + 4, 11), "orange", light=False, depth=3, sw=7)
    return d.svg()


@gen.picture("Use_Tool_5_5.png")
def oil_puddle():
    # The oil on the belly, about 120 x 70 points at 0.6.
    d = art.Svg(220, 140, sw=7)
    pud = smooth([(22, 74), (44, 34), (110, 20), (182, 36), (202, 80), (170, 112), (104, 120), (40, 108)], k=0.6)
    d.fill(pud, "orange", opacity=0.75)
    d.fill(pud.moved(6, -6), "yellow", opacity=0.8)
    d.line(pud, "orange.deep", sw=5, opacity=0.8)
    d.fill(ellipse(80, 52, 30, 10).rotated(-12), "white", opacity=0.8)
    da.sparkle(d, 150, 56, 12, opacity=0.9)
    return d.svg()


@gen.picture("Daycare_Use_Tool7.png")
def comb_in_hand():
    # Anchor (0.8, 0.1): the finger holds the handle near the lower right; the teeth meet the
    # hair 80 points left of and 60 above the finger (133 px left, 100 px up).
    W, H = 300, 300
    d = art.Svg(W, H, sw=9)
    ax, ay = 0.8 * W, H - 0.1 * H
    hx, hy = ax - 133, ay - 100
    # The comb lies along the line from the handle to the teeth, teeth down.
    import math
    rot = math.degrees(math.atan2(hy - ay, hx - ax)) + 180
    cx, cy = (ax + hx) / 2 + 4, (ay + hy) / 2 - 8
    da.comb(d, cx, cy, 0.82, rot=rot)
    return d.svg()


@gen.picture("Daycare_Use_Tool9.png")
def last_tool():
    # The pacifier placed on the face at (326.83, 624): the shield over the mouth at y 645.
    d = art.Svg(200, 200, sw=9)
    shellart.pacifier(d, 100, 71, 1.0)
    return d.svg()


# The dryer: anchor (0.7, 0.2); its air comes out at (19, 161) of the body (y up), 140 points
# left of and 60 above the finger.
DRY_W, DRY_H = 360, 305
NOZZLE = (19, DRY_H - 161)


@gen.picture("Use_Hair_Dry1.png")
def dryer_body():
    d = art.Svg(DRY_W, DRY_H, sw=9)
    da.dryer_parts(d, NOZZLE[0] - 2, NOZZLE[1], 1.0, "body")
    return d.svg()


@gen.picture("Use_Hair_Dry3.png")
def dryer_top():
    d = art.Svg(DRY_W, DRY_H, sw=9)
    da.dryer_parts(d, NOZZLE[0] - 2, NOZZLE[1], 1.0, "top")
    return d.svg()


# The nail cutter: anchor (0.9, 0.3); the jaws 135 points left of and 20 below the finger
# (225 px and 33 px).
CUT_W, CUT_H = 300, 210


def cutter(closed):
    d = art.Svg(CUT_W, CUT_H, sw=8)
    da.clipper(d, 0.9 * CUT_W, CUT_H - 0.3 * CUT_H, 1.0, closed=closed)
    return d.svg()


gen.picture("Use_Nailcutter_1.png", lambda: cutter(False))
gen.picture("Use_Nailcutter_2.png", lambda: cutter(True))


# ---------------------------------------------------------------- marks on the baby

@gen.picture("baby_lat.png")
def face_mess():
    # Porridge round the mouth and on a cheek, centred at (337, 667): the mouth is at (334, 645).
    P = Place(240, 200, 337, 667)
    d = P.svg(sw=6)
    for (X, Y, rx, ry, rot) in ((334, 634, 30, 14, -8), (300, 690, 22, 16, 20), (376, 662, 18, 12, -25),
                                (352, 628, 12, 9, 0)):
        x, y = P.pt(X, Y)
        s = ellipse(x, y, P.len(rx), P.len(ry)).rotated(rot)
        d.blob(s, "butter", shade=False, light=False, sw=5)
        d.fill(ellipse(x - P.len(rx) * 0.3, y - P.len(ry) * 0.2, P.len(rx) * 0.3, P.len(ry) * 0.25), "white",
               opacity=0.8)
    for (X, Y, r) in ((286, 712, 5), (392, 688, 4), (318, 622, 4)):
        x, y = P.pt(X, Y)
        d.blob(circle(x, y, P.len(r)), "butter", shade=False, light=False, sw=4)
    return d.svg()


@gen.picture("baby_red_durt.png")
def red_spot():
    # A little red bump, shown at 0.3 (about 33 points).
    d = art.Svg(110, 110, sw=10)
    d.fill(circle(55, 55, 46), "red", opacity=0.35)
    d.blob(circle(55, 55, 30), "red", depth=6, light_box=(36, 36, 16, 8), sw=8)
    d.fill(circle(47, 47, 7), "white", opacity=0.7)
    return d.svg()


gen.run()
