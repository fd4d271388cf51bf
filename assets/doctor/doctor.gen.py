"""The doctor's room: the room, the baby scale, the tray icons and the tools in
hand (ear scope, eye drops, spray, stethoscope, thermometer, medicines, syrup
and spoon), the germs popup with its six germs, the spray mist and the room's
sounds. Sprites shown at scale 0.6 are drawn at 1/0.6 of their screen size.
Child positions that the scene gives (y up, from the picture's lower left) are
turned into SVG coordinates with H - y."""

import math

from pnassets import art
from pnassets.art import circle, ellipse, path, rrect, rrect_c, smooth
from pnassets.gen import Generator
from pnassets.particle import colour, plist

gen = Generator()


def svg(w, h, sw=9):
    return art.Svg(w, h, sw=sw)


RECESS_PAD = 14  # the back picture is this much larger on every side than its tool's picture


def recess(w, h, draw):
    """The back picture of a tray icon: the tool's own shape, a little larger, sunk into the
    tray. Under the tool it shows as a light rim with a thin edge all round it and a soft
    hollow on its lower right, so every tool sits in a slot cut to fit it and stands out from
    the tray. `draw(d)` draws the tool as its icon does, in a w x h picture."""
    W, H = w + 2 * RECESS_PAD, h + 2 * RECESS_PAD
    d = svg(W, H)
    fid = d.uid("r")
    d.defs.append(
        '<filter id="%s" filterUnits="userSpaceOnUse" x="0" y="0" width="%d" height="%d" '
        'color-interpolation-filters="sRGB">'
        # A dilation by a rectangle is one along x, then one along y: the same pixels, and a
        # kernel of 2r instead of r x r samples (the square took a fifth of a second a picture).
        '<feMorphology in="SourceAlpha" operator="dilate" radius="6 0" result="rimx"/>'
        '<feMorphology in="rimx" operator="dilate" radius="0 6" result="rim"/>'
        '<feMorphology in="SourceAlpha" operator="dilate" radius="8.5 0" result="edgex"/>'
        '<feMorphology in="edgex" operator="dilate" radius="0 8.5" result="edge"/>'
        '<feOffset in="rim" dx="4" dy="6" result="low"/>'
        '<feFlood flood-color="%s" flood-opacity="0.35"/><feComposite in2="low" operator="in" result="hollow"/>'
        '<feFlood flood-color="%s" flood-opacity="0.45"/><feComposite in2="edge" operator="in" result="line"/>'
        '<feFlood flood-color="%s" flood-opacity="0.9"/><feComposite in2="rim" operator="in" result="light"/>'
        '<feMerge><feMergeNode in="hollow"/><feMergeNode in="line"/><feMergeNode in="light"/></feMerge>'
        "</filter>" % (fid, W, H, art.col("wood.deep"), art.col("outline"), art.col("cream")))
    d.add('<g filter="url(#%s)"><g transform="translate(%s %s)">' % (fid, RECESS_PAD, RECESS_PAD))
    draw(d)
    d.add("</g></g>")
    return d.svg()


# ---------------------------------------------------------------- the room

@gen.picture("V4_BG.png")
def background():
    d = svg(640, 1136, sw=6)
    wall_bottom = 1136 - 590  # svg y of the skirting (design y 590)
    d.fill(rrect(0, 0, 640, wall_bottom, 0), d.lin([(0, "mint.light"), (1, "mint")]))
    # Soft wallpaper stripes and little plus signs.
    for x in range(0, 640, 80):
        d.fill(rrect(x, 0, 40, wall_bottom, 0), "white", opacity=0.18)
    for i, y in enumerate(range(70, wall_bottom - 40, 140)):
        for x in range(60 + (i % 2) * 80, 640, 160):
            d.fill(rrect_c(x, y, 26, 8, 4), "white", opacity=0.5)
            d.fill(rrect_c(x, y, 8, 26, 4), "white", opacity=0.5)
    # A window at the top right with a cloud.
    d.blob(rrect(436, 40, 180, 190, 22), "white", shade=False, light=False)
    d.fill(rrect(452, 56, 148, 158, 14), d.lin([(0, "sky.light"), (1, "sky")]))
    d.union(art.cloud_parts(520, 120, 90, 44), "white", shade=False, sw=5)
    d.line(path("M526 56 L526 214"), "white", sw=10)
    d.line(path("M452 135 L600 135"), "white", sw=10)
    # A first-aid cabinet with a red cross on the right wall.
    d.blob(rrect(474, 300, 140, 170, 20), "white")
    d.line(path("M544 312 L544 458"), "outline", sw=4)
    d.blob(rrect_c(544, 385, 70, 22, 8), "red", shade=False, sw=5)
    d.blob(rrect_c(544, 385, 22, 70, 8), "red", shade=False, sw=5)
    d.fill(circle(530, 400, 5), "outline")
    d.fill(circle(558, 400, 5), "outline")
    # A height chart on the left edge.
    d.blob(rrect(10, 180, 30, 340, 12), "butter", shade=False)
    for k, y in enumerate(range(200, 510, 30)):
        d.line(path("M14 %d L%d %d" % (y, 30 if k % 2 else 24, y)), "outline", sw=3)
    # Skirting board and a tiled floor.
    d.fill(rrect(0, wall_bottom, 640, 1136 - wall_bottom, 0), d.lin([(0, "sky.light"), (1, "blue.light")]))
    for y in range(wall_bottom + 60, 1136, 80):
        d.line(path("M0 %d L640 %d" % (y, y)), "white", sw=4, opacity=0.7)
    for k, y in enumerate(range(wall_bottom, 1136, 80)):
        for x in range(40 * (k % 2), 640, 80):
            d.line(path("M%d %d L%d %d" % (x, y, x, y + 80)), "white", sw=3, opacity=0.5)
    d.blob(rrect(-10, wall_bottom - 16, 660, 24, 0), "white", shade=False, light=False, sw=5)
    # A round rug where the baby sits.
    d.blob(ellipse(236, 1136 - 520, 210, 60), "pink.light", shade=False, light=False, sw=5)
    d.line(ellipse(236, 1136 - 520, 184, 46), "white", sw=5, opacity=0.9)
    waiting_corner(d)
    return d.svg()


def waiting_corner(d):
    """The front of the room, below the tray: a low shelf of toys on the left, a round rug
    with a star where the weight scale stands on the right, and a little plant in the
    corner. Kept soft and low in contrast, so that the tools and the scale stay in front."""
    # The rug under the weight scale (design (427, 150)); it stays when the scale leaves.
    d.blob(ellipse(432, 1136 - 96, 196, 50), "sky.light", shade=False, light=False, sw=5)
    d.line(ellipse(432, 1136 - 96, 170, 38), "white", sw=5, opacity=0.9)
    d.fill(art.star(432, 1136 - 96, 26), "white", opacity=0.8)
    # A low toy shelf against the left, at the front.
    x0, top, w, h = 26, 1136 - 300, 236, 236
    art.floor_shadow(d, x0 + w / 2, top + h + 8, w / 2 + 14, 12, opacity=0.14)
    d.blob(rrect(x0, top, w, h, 22), "white", depth=10)
    d.blob(rrect(x0 + 14, top + 14, w - 28, (h - 42) / 2, 12), "mint.light", shade=False, light=False, sw=5)
    d.blob(rrect(x0 + 14, top + 28 + (h - 42) / 2, w - 28, (h - 42) / 2, 12), "mint.light", shade=False,
           light=False, sw=5)
    shelf1, shelf2 = top + 14 + (h - 42) / 2, top + h - 14
    # Upper shelf: a stack of rings and two blocks.
    for k, (c, rw) in enumerate((("red", 42), ("orange", 36), ("yellow", 30), ("green", 24))):
        d.blob(ellipse(x0 + 62, shelf1 - 12 - k * 16, rw, 10), c, shade=False, sw=4)
    d.blob(rrect_c(x0 + 62, shelf1 - 78, 10, 20, 5), "wood", shade=False, light=False, sw=4)
    for bx, c in ((x0 + 150, "sky"), (x0 + 192, "pink")):
        d.blob(rrect(bx - 18, shelf1 - 38, 36, 36, 8), c, sw=4, depth=4)
        d.fill(circle(bx, shelf1 - 20, 7), "white", opacity=0.85)
    # Lower shelf: a ball and a little toy bear.
    d.blob(circle(x0 + 64, shelf2 - 34, 32), "red", sw=5, depth=5)
    d.line(path("M%s %s Q%s %s %s %s" % (x0 + 34, shelf2 - 40, x0 + 64, shelf2 - 56, x0 + 94, shelf2 - 40)),
           "white", sw=7)
    bx, by = x0 + 160, shelf2 - 36
    for sx in (-1, 1):
        d.blob(circle(bx + sx * 20, by - 30, 10), "tan", shade=False, light=False, sw=4)
    d.blob(ellipse(bx, by + 8, 30, 26), "tan", sw=4, light=False)
    d.blob(circle(bx, by - 14, 24), "tan", sw=4, light=False)
    for sx in (-1, 1):
        d.fill(circle(bx + sx * 8, by - 18, 3.5), "outline")
    d.fill(ellipse(bx, by - 8, 7, 5), "wood")
    # A plant in a pot in the right corner, behind where the scale stands.
    px, py = 604, 1136 - 150
    for (lx, ly, rot) in ((-14, -70, -24), (12, -74, 22), (0, -86, 0)):
        d.blob(ellipse(px + lx, py + ly, 14, 36).rotated(rot, px + lx, py + ly + 30), "green", sw=4, light=False)
    d.blob(path("M%s %s L%s %s L%s %s L%s %s Z" % (px - 26, py - 40, px + 26, py - 40, px + 20, py, px - 20, py),
                (px - 26, py - 40, 52, 40)), "coral", sw=4, light=False)


@gen.picture("V4_Weightscale.png")
def weight_scale():
    # Tall enough that its display (at (295, 89) from the lower left) shows below the seated
    # baby's feet; the curved pan at the top sits behind the baby's diaper.
    W, H = 420, 520
    d = svg(W, H)
    art.floor_shadow(d, W / 2, H - 18, 196, 14)
    d.blob(rrect(24, 230, 372, 276, 44), "sky")
    d.blob(rrect(150, 196, 120, 50, 12), "silver", shade=False)
    d.blob(rrect_c(295, H - 89, 150, 64, 14), "lime.light", shade=False, sw=6)
    d.blob(circle(90, H - 89, 18), "pink", sw=5)
    d.blob(circle(140, H - 89, 18), "butter", sw=5)
    art.heart(210, 330, 30)
    d.fill(art.heart(210, 330, 30), "white", opacity=0.8)
    d.blob(path("M12 150 Q210 236 408 150 Q410 196 360 204 L60 204 Q10 196 12 150 Z", (12, 150, 398, 54)), "white")
    return d.svg()


# ---------------------------------------------------------------- tools in hand

def otoscope(d, tip_x, cy, s=1.0, light=False):
    """The ear scope pointing left with its tip at (tip_x, cy): a silver cone, a round blue head
    with a window, a chunky navy handle. About 212 x 64 at s = 1."""
    x = tip_x
    if light:
        d.fill(ellipse(x - 4 * s, cy, 30 * s, 34 * s), d.rad([(0, "butter.light", 0.95), (0.6, "butter", 0.6),
                                                              (1, "butter", 0)]))
    d.blob(path("M%s %s L%s %s L%s %s L%s %s Z" % (x, cy - 9 * s, x + 56 * s, cy - 21 * s, x + 56 * s, cy + 21 * s,
                                                    x, cy + 9 * s), (x, cy - 21 * s, 56 * s, 42 * s)),
           "silver", shade=False, sw=7 * s)
    d.blob(rrect_c(x + 84 * s, cy, 58 * s, 64 * s, 20 * s), "blue", sw=8 * s)
    d.blob(circle(x + 84 * s, cy, 13 * s), "butter" if light else "white", shade=False, sw=5 * s)
    d.blob(rrect(x + 110 * s, cy - 18 * s, 102 * s, 36 * s, 18 * s), "navy", sw=8 * s)
    for k in range(3):
        gx = x + 140 * s + k * 20 * s
        d.line(path("M%s %s L%s %s" % (gx, cy - 8 * s, gx, cy + 8 * s)), "blue", sw=4 * s, opacity=0.8)


# The scope in the hand is held at 0.8 of its width (its anchor) with its tip 92 points to the
# left of the finger, where the scene puts its hit point; the picture is wide, with room on the
# left for the tip's light, so that the scope can be drawn big.
SCOPE_W, SCOPE_H, SCOPE_TIP = 480, 110, 230


def ear_scope(light):
    d = svg(SCOPE_W, SCOPE_H, sw=8)
    otoscope(d, SCOPE_TIP, SCOPE_H / 2, 1.13, light)
    return d.svg()


gen.picture("V4_Use_Tool1.png", lambda: ear_scope(False))
gen.picture("V4_Use_Tool1_1.png", lambda: ear_scope(True))


def drop_bottle(d, cx, top, scale=1.0):
    s = scale
    d.blob(path("M%s %s L%s %s L%s %s Z" % (cx - 10 * s, top + 40 * s, cx, top, cx + 10 * s, top + 40 * s),
                (cx - 10 * s, top, 20 * s, 40 * s)), "white", shade=False, sw=6)
    d.blob(rrect_c(cx, top + 56 * s, 44 * s, 30 * s, 8 * s), "red", sw=7)
    d.blob(rrect_c(cx, top + 130 * s, 84 * s, 120 * s, 28 * s), "sky")
    d.blob(rrect_c(cx, top + 130 * s, 50 * s, 40 * s, 10 * s), "white", shade=False, light=False, sw=5)
    d.fill(circle(cx - 8 * s, top + 130 * s, 6 * s), "sky")
    d.fill(circle(cx + 8 * s, top + 130 * s, 6 * s), "sky")


@gen.picture("V4_UseTool2.png")
def use_drop_bottle():
    d = svg(110, 210, sw=8)
    drop_bottle(d, 55, 6)
    return d.svg()


@gen.picture("V4_Eyedrop.png")
def eye_drop():
    d = svg(34, 46, sw=4)
    d.blob(path("M17 4 Q29 22 29 30 A12 12 0 0 1 5 30 Q5 22 17 4 Z", (5, 4, 24, 38)), "sky.light", sw=4)
    return d.svg()


def stethoscope(d, x0, cy, s=1.0):
    """The chest piece at the left, the tube curling off to the right."""
    d.line(smooth([(x0 + 50 * s, cy), (x0 + 120 * s, cy - 40 * s), (x0 + 200 * s, cy + 30 * s),
                   (x0 + 280 * s, cy - 20 * s)], closed=False), "outline", sw=20 * s)
    d.line(smooth([(x0 + 50 * s, cy), (x0 + 120 * s, cy - 40 * s), (x0 + 200 * s, cy + 30 * s),
                   (x0 + 280 * s, cy - 20 * s)], closed=False), "teal", sw=11 * s)
    d.blob(circle(x0 + 34 * s, cy, 30 * s), "silver", sw=8 * s)
    d.blob(circle(x0 + 34 * s, cy, 16 * s), "white", shade=False, sw=5 * s)


@gen.picture("V4_UseTool5.png")
def use_stethoscope():
    d = svg(300, 120, sw=8)
    stethoscope(d, 4, 60)
    return d.svg()


def thermometer(d, w, h, label_window=True):
    # Tip at the left, grip at the right; the display window at (235, 28) from the lower left.
    d.blob(rrect(4, h / 2 - 8, 90, 16, 8), "silver", shade=False, sw=6)
    d.blob(rrect(80, 6, w - 86, h - 12, (h - 12) / 2), "lilac")
    if label_window:
        d.blob(rrect_c(235, h - 28, 96, 44, 10), "lime.light", shade=False, light=False, sw=5)
    d.blob(circle(w - 40, h / 2, 10), "pink", shade=False, sw=5)


@gen.picture("V4_UseTool4.png")
def use_thermometer():
    d = svg(360, 70, sw=7)
    thermometer(d, 360, 70)
    return d.svg()


def capsule(d, cx, cy, s=1.0):
    d.blob(rrect_c(cx, cy, 70 * s, 34 * s, 17 * s).rotated(-35, cx, cy), "coral", sw=7 * s)
    d.fill(rrect_c(cx + 14 * s * 0.82, cy - 14 * s * 0.57, 34 * s, 30 * s, 10 * s).rotated(-35, cx, cy),
           "white", opacity=0.75)


def tablet(d, cx, cy, s=1.0):
    d.blob(circle(cx, cy, 28 * s), "butter", sw=7 * s)
    d.line(path("M%s %s L%s %s" % (cx - 16 * s, cy, cx + 16 * s, cy)), "outline", sw=5 * s)


@gen.picture("V4_UseTool6_2.png")
def use_capsule():
    d = svg(90, 90, sw=7)
    capsule(d, 45, 45)
    return d.svg()


@gen.picture("V4_UseTool6_1.png")
def use_tablet():
    d = svg(80, 80, sw=7)
    tablet(d, 40, 40)
    return d.svg()


def medicine_cup(d, cx, top, level, s=1.0):
    """A little measuring cup; level 0..1 of pink medicine."""
    w_top, w_bot, h = 96 * s, 70 * s, 110 * s
    x0, x1 = cx - w_top / 2, cx + w_top / 2
    b0, b1 = cx - w_bot / 2, cx + w_bot / 2
    cup = path("M%s %s L%s %s L%s %s L%s %s Z" % (x0, top, x1, top, b1, top + h, b0, top + h),
               (x0, top, w_top, h))
    d.fill(cup, "white", opacity=0.85)
    if level > 0:
        ly = top + h - h * 0.85 * level
        f = (ly - top) / h
        lx0, lx1 = x0 + (b0 - x0) * f, x1 - (x1 - b1) * f
        d.fill(path("M%s %s L%s %s L%s %s L%s %s Z" % (lx0, ly, lx1, ly, b1, top + h, b0, top + h),
                    (lx0, ly, lx1 - lx0, top + h - ly)), "rose")
        d.fill(ellipse((lx0 + lx1) / 2 - 8 * s, ly + 8 * s, 12 * s, 4 * s), "pink.light", opacity=0.8)
    for k in range(1, 4):
        y = top + h - h * 0.22 * k
        d.line(path("M%s %s L%s %s" % (cx + 14 * s, y, cx + 30 * s, y)), "outline", sw=4 * s)
    d.line(cup, "outline", sw=8 * s)


LEVELS = {1: 1.0, 2: 0.82, 3: 0.64, 4: 0.5, 5: 0.34, 6: 0.16, 7: 0.0}
for n, lv in LEVELS.items():
    # Held near its rim: the picture's centre (the finger, the drinking place (231, 759) below the
    # mouth, and the tray place it is put back on at (446, 383)) lies just under the cup's top
    # edge, so that put back it stands inside the tray's rim, as its tray icon does, not through it.
    def cup_frame(lv=lv):
        d = svg(116, 190, sw=8)
        medicine_cup(d, 58, 83, lv, 0.84)
        return d.svg()
    gen.picture("V4_UseTool3_6_%d.png" % n, cup_frame)


def syrup_bottle(d, cx, top, s=1.0):
    d.blob(rrect_c(cx, top + 16 * s, 40 * s, 28 * s, 8 * s), "white", sw=7 * s)
    d.blob(rrect_c(cx, top + 44 * s, 30 * s, 30 * s, 6 * s), "wood", sw=7 * s)
    d.blob(rrect_c(cx, top + 134 * s, 104 * s, 150 * s, 34 * s), "orange")
    d.blob(rrect_c(cx, top + 140 * s, 70 * s, 60 * s, 12 * s), "cream", shade=False, light=False, sw=5 * s)
    d.fill(art.heart(cx, top + 140 * s, 24 * s), "red")


@gen.picture("V4_UseTool7_1.png")
def use_syrup_bottle():
    d = svg(130, 230, sw=8)
    syrup_bottle(d, 65, 6)
    return d.svg()


@gen.picture("V4_UseTool7_3.png")
def syrup_stream():
    # A stream from the bottle's mouth (top) into the spoon (bottom), round at both ends.
    d = svg(36, 160, sw=5)
    d.fill(path("M11 8 Q7 80 14 148 Q19 156 24 148 Q30 80 25 8 Q18 2 11 8 Z", (7, 3, 23, 153)), "orange",
           opacity=0.95)
    d.line(path("M15 14 Q13 80 17 144", (13, 14, 4, 130)), "orange.light", sw=3)
    return d.svg()


def spoon(d, s=1.0, ox=0, oy=0):
    # The bowl centred at (43, 33) from the lower left of a 222 x 100 picture, the handle up to the right.
    by = 100 - 33
    d.line(path("M%s %s Q%s %s %s %s" % (ox + 80 * s, oy + by * s, ox + 150 * s, oy + 40 * s, ox + 204 * s,
                                        oy + 26 * s)), "outline", sw=24 * s)
    d.line(path("M%s %s Q%s %s %s %s" % (ox + 80 * s, oy + by * s, ox + 150 * s, oy + 40 * s, ox + 204 * s,
                                        oy + 26 * s)), "silver", sw=12 * s)
    d.blob(ellipse(ox + 43 * s, oy + by * s, 36 * s, 25 * s), "silver", sw=8 * s)
    d.fill(ellipse(ox + 43 * s, oy + (by + 2) * s, 30 * s, 17 * s), "silver.shade", opacity=0.6)


@gen.picture("V4_UseTool7_4.png")
def use_spoon():
    d = svg(222, 100, sw=8)
    spoon(d)
    return d.svg()


# Syrup in the spoon's bowl, from a last drop (1) to a full bowl (5).
for n in range(1, 6):
    def syrup_in_spoon(n=n):
        d = svg(70, 44, sw=0)
        if n == 1:
            d.fill(ellipse(35, 24, 6, 4), "orange", opacity=0.8)
        else:
            k = (n - 1) / 4.0
            d.fill(ellipse(35, 23, 10 + 20 * k, 5 + 9 * k), "orange")
            d.fill(ellipse(28, 19, 4 + 6 * k, 2 + 2 * k), "orange.light", opacity=0.85)
        return d.svg()
    gen.picture("V4_Spoon_sryp%d.png" % n, syrup_in_spoon)


# ---------------------------------------------------------------- tray icons

def icon(w, h, draw):
    d = svg(w, h)
    draw(d)
    return d.svg()


def ear_icon_draw(d):
    otoscope(d, 9, 55, 1.0)


def drop_icon_draw(d):
    drop_bottle(d, 55, 8, 0.93)


def spray_icon_draw(d):
    # The nozzle at (62, 195) from the lower left: the mist leaves there.
    H = 230
    ny = H - 195
    d.blob(rrect(38, ny - 12, 40, 26, 8), "white", sw=7)
    d.blob(rrect(70, ny - 4, 30, 12, 5), "white", shade=False, sw=5)
    d.blob(rrect_c(58, ny + 38, 46, 50, 10), "teal", sw=7)
    d.blob(rrect_c(62, 150, 100, 140, 32), "sky")
    d.blob(rrect_c(62, 150, 26, 74, 8), "white", shade=False, light=False, sw=5)
    d.blob(rrect_c(62, 150, 74, 26, 8), "white", shade=False, light=False, sw=5)


def thermo_icon_draw(d):
    # Shrunk to 284 px so that its tip stays inside the picture (and on the tray).
    d.add('<g transform="translate(8 17) scale(0.79)">')
    thermometer(d, 360, 70)
    d.add("</g>")


def chest_icon_draw(d):
    stethoscope(d, 8, 66, 0.8)


# The three medicines share the tray's middle: the scene puts the cup's picture at (447, 382), the
# capsule's at (354, 351) and the tablet's at (371, 319), so each is drawn off its picture's centre
# to keep clear of the others: the cup low enough to stand inside the tray's rim, the capsule up
# and to the left, the tablet down and to the right.
def cup_icon_draw(d):
    medicine_cup(d, 80, 96, 1.0, 0.84)


def capsule_icon_draw(d):
    capsule(d, 72, 52, 1.3)


def tablet_icon_draw(d):
    tablet(d, 140, 70, 1.35)


def syrup_icon_draw(d):
    # Drawn right of the picture's centre, so that the bottle stands on the tray.
    syrup_bottle(d, 82, 10, 0.96)


def spoon_icon_draw(d):
    spoon(d, 0.92, 10, 8)


# Each tray icon: its plain picture (the tool, which is what the child touches), its back (the
# recess it sits in) and the drawing both share.
TRAY_ICONS = [
    ("V4_Panel_Tool1.png", "V4_Panel_Tool1_1.png", (230, 110), ear_icon_draw),
    ("V4_Panel_Tool2.png", "V4_Panel_Tool2_1.png", (110, 200), drop_icon_draw),
    ("V4_Panel_Tool3.png", "V4_Panel_Tool3_1.png", (130, 230), spray_icon_draw),
    ("V4_Panel_Tool4.png", "V4_Panel_Tool4_1.png", (300, 90), thermo_icon_draw),
    ("V4_Panel_Tool5.png", "V4_Panel_Tool5_1.png", (250, 130), chest_icon_draw),
    ("V4_Panel_Tool6_1.png", "V4_Panel_Tool6_2.png", (160, 200), cup_icon_draw),
    ("V4_Panel_Tool6_3.png", "V4_Panel_Tool6_4.png", (220, 140), capsule_icon_draw),
    ("V4_Panel_Tool6_5.png", "V4_Panel_Tool6_6.png", (210, 130), tablet_icon_draw),
    ("V4_Panel_Tool7_1.png", "V4_Panel_Tool7_2.png", (140, 240), syrup_icon_draw),
    ("V4_Panel_Tool7_3.png", "V4_Panel_Tool7_4.png", (230, 110), spoon_icon_draw),
]


def icon(w, h, draw):
    d = svg(w, h)
    draw(d)
    return d.svg()


for plain, back, (w, h), draw in TRAY_ICONS:
    gen.picture(plain, lambda w=w, h=h, draw=draw: icon(w, h, draw))
    gen.picture(back, lambda w=w, h=h, draw=draw: recess(w, h, draw))


# ---------------------------------------------------------------- the germs popup

FW, FH = 1010, 1008


GERM_OUTER = (20, 20, FW - 40, FH - 40, 90)
GERM_WINDOW = (70, 110, FW - 140, FH - 190, 60)  # the skin under the magnifier, where the germs crawl


def germ_frame_ring(d):
    """The popup's blue frame round the skin's window, drawn again over the germs (the scene puts
    it above them): a germ whose path runs out to the edge crawls under the frame, never over it."""
    outer, inner = rrect(*GERM_OUTER), rrect(*GERM_WINDOW)
    ring = art.Shape("path", {"d": art.rrect_d(outer) + " " + art.rrect_d(inner), "clip_rule": "evenodd"},
                     outer.box)
    d.add('<g clip-path="%s">' % d.clip(ring))
    d.blob(outer, "sky", light=False)
    d.add("</g>")
    d.line(inner, "outline", sw=10)


@gen.picture("V4_germspopup.png")
def germ_popup():
    d = svg(FW, FH, sw=14)
    d.blob(rrect(*GERM_OUTER), "sky", light=False)
    d.blob(rrect(*GERM_WINDOW), "peach.light", shade=False, light=False, sw=10)
    for (x, y, r) in ((200, 300, 40), (780, 260, 30), (640, 760, 46), (260, 780, 34), (520, 480, 26)):
        d.fill(circle(x, y, r), "blush", opacity=0.35)
    return d.svg()


@gen.picture("V4_germspopup_part2.png")
def germ_popup_top():
    # The frame round the skin, and a band at the top with a magnifying glass.
    d = svg(FW, FH, sw=14)
    germ_frame_ring(d)
    d.sw = 12
    d.blob(rrect_c(FW / 2, 64, 420, 96, 48), "butter")
    d.blob(circle(FW / 2 - 20, 60, 30), "white", shade=False, sw=9)
    d.line(path("M%s 82 L%s 104" % (FW / 2 + 2, FW / 2 + 26)), "outline", sw=14)
    return d.svg()


@gen.picture("V4_germspopup_part3.png")
def germ_popup_sparkles():
    d = svg(FW, FH, sw=6)
    for (x, y, r) in ((80, 80, 26), (FW - 80, 80, 26), (80, FH - 70, 22), (FW - 80, FH - 70, 22)):
        art.twinkle(d, x, y, r, "white", outline="outline", sw=5)
    return d.svg()


GERM_COLOURS = {1: "green", 2: "lime", 3: "teal", 4: "purple", 5: "green", 6: "lilac"}


def germ(n):
    W = H = 150
    d = svg(200, 200, sw=8)
    d.add('<g transform="translate(100 100) scale(1.33) translate(-75 -75)">')
    c = GERM_COLOURS[n]
    cx, cy = W / 2, H / 2
    # Little feelers all round, then a wobbly body.
    for k in range(8):
        a = k * math.pi / 4 + n * 0.3
        x, y = cx + math.cos(a) * 58, cy + math.sin(a) * 58
        d.line(path("M%s %s L%s %s" % (cx + math.cos(a) * 40, cy + math.sin(a) * 40, x, y)), "outline", sw=8)
        d.blob(circle(x, y, 9), c, shade=False, light=False, sw=5)
    pts = [(cx + math.cos(k * math.pi / 5) * (46 + (4 if k % 2 else -3)),
            cy + math.sin(k * math.pi / 5) * (46 + (4 if k % 2 else -3))) for k in range(10)]
    d.blob(smooth(pts), c)
    # A friendly face.
    for ex in (-15, 15):
        d.blob(circle(cx + ex, cy - 6, 11), "white", shade=False, light=False, sw=4)
        d.fill(circle(cx + ex + 2, cy - 4, 5), "outline")
    d.line(path("M%s %s Q%s %s %s %s" % (cx - 12, cy + 14, cx, cy + 24, cx + 12, cy + 14)), "outline", sw=5)
    d.add("</g>")
    return d.svg()


for n in range(1, 7):
    gen.picture("V4_Germs_%d.png" % n, lambda n=n: germ(n))


# ---------------------------------------------------------------- the spray's mist

gen.file("spray.plist", plist(
    "The spray's mist: a soft cloud puffing from the nozzle towards the baby.",
    maxParticles=70, particleLifespan=0.6, particleLifespanVariance=0.15, angle=165.0, angleVariance=14.0,
    speed=260.0, speedVariance=60.0, gravityy=-60.0, sourcePositionVariancex=4.0, sourcePositionVariancey=4.0,
    startParticleSize=26.0, startParticleSizeVariance=8.0, finishParticleSize=64.0, finishParticleSizeVariance=12.0,
    textureFileName="particle_puff.png", **colour("startColor", 0.8, 0.94, 1.0, 0.85),
    **colour("finishColor", 1.0, 1.0, 1.0, 0.0)))


# ---------------------------------------------------------------- sounds

gen.sound("machine_button.mp3", "level -21\nlayer | synth 0.09 square 1200 | fade q 0.002 0.09 0.05")
gen.sound("ear_testing.mp3", "\n".join([
    "# The ear scope's soft whirr with a little beep.",
    "level -23",
    "layer | synth 1.8 sine 320 | tremolo 6 30 | fade q 0.1 1.8 0.4",
    "layer at 0.1 gain -6 | synth 0.12 sine 1600 | fade q 0.005 0.12 0.06",
]))
gen.sound("drop.mp3", "\n".join([
    "# One eye drop: a tiny plip.",
    "level -21",
    "layer | synth 0.1 sine 1800-600 | fade q 0.002 0.1 0.08",
]))
gen.sound("spray.mp3", "\n".join([
    "# Two short, soft spray puffs: filtered pink noise, nothing hissy.",
    "level -22",
    "layer | synth 0.32 pinknoise | sinc 900-4000 | fade q 0.012 0.32 0.18",
    "layer at 0.42 | synth 0.32 pinknoise | sinc 900-4000 | fade q 0.012 0.32 0.18",
    "post sinc -4500",
]))
gen.sound("pop_up_open.mp3", "\n".join([
    "level -21",
    "layer | synth 0.18 sine 400-1100 | fade q 0.005 0.18 0.08",
    "layer at 0.08 gain -6 | synth 0.12 sine 1320 | fade q 0.005 0.12 0.08",
]))
gen.sound("close_popup.mp3", "\n".join([
    "level -21",
    "layer | synth 0.18 sine 1100-420 | fade q 0.005 0.18 0.08",
]))
gen.sound("Germ_kill_4.mp3", "\n".join([
    "# A germ pops: a squishy splat with a bright ping.",
    "level -20",
    "layer | synth 0.16 brownnoise | lowpass 900 | fade q 0.002 0.16 0.12",
    "layer | synth 0.14 sine 700-180 | fade q 0.002 0.14 0.1",
    "layer at 0.05 gain -8 | synth 0.1 sine 1760 | fade q 0.002 0.1 0.08",
]))
gen.sound("fever_check.mp3", "\n".join([
    "# The thermometer's and the stethoscope's beep, ringing on softly until the next one (the",
    "# stethoscope loops it: no silent gap at its end).",
    "level -22",
    "layer | synth 0.14 sine 2000 | fade q 0.004 0.14 0.03",
    "layer gain -18 | synth 0.3 sine 2000 | fade q 0.004 0.3 0.02",
]))
gen.sound("eat.mp3", "\n".join([
    "# A little munch: three soft, crunchy bites.",
    "level -22",
    "layer repeat 3 every 0.22 | synth 0.09 pinknoise | sinc 500-2800 | fade q 0.004 0.09 0.07",
    "layer gain -8 repeat 3 every 0.22 | synth 0.07 sine 560-360 | fade q 0.004 0.07 0.06",
]))
gen.sound("drink.mp3", "\n".join([
    "# Gulps.",
    "level -22",
    "layer repeat 3 every 0.4 | synth 0.16 sine 260-520 | fade q 0.01 0.16 0.08",
]))
gen.sound("syrup_sound.mp3", "\n".join([
    "# Thick syrup pouring: a slow, soft stream with round glugs.",
    "level -23",
    "layer | synth 1.4 pinknoise | sinc 350-1800 | tremolo 5 50 | fade q 0.02 1.4 0.4",
    "layer repeat 3 every 0.45 | synth 0.16 sine 760-420 | fade q 0.01 0.16 0.1",
    "layer gain -7 repeat 3 every 0.45 | synth 0.16 sine 1520-840 | fade q 0.01 0.16 0.1",
]))

gen.run()
