"""Main screen: the nursery background, the layered baby, the toys, the play
button and the icon-ad frame. Sprites are shown at scale 0.6, so they are drawn
at 1/0.6 of their size on screen."""

import math

from pnassets import art, shellart as sa
from pnassets.art import circle, ellipse, path, rrect, rrect_c, smooth
from pnassets.gen import Generator

gen = Generator()

SW = 9  # outline of sprites shown at 0.6 (about 5 points on screen)


# --- background --------------------------------------------------------------


@gen.picture("MS_BG.png")
def ms_bg():
    d = art.Svg(640, 1136, sw=5)
    floor_top = 640
    d.fill(rrect(0, 0, 640, floor_top, 0), d.lin([(0, "wall.light"), (1, "wall")]))
    # Wallpaper: soft vertical stripes with little stars and dots.
    for i in range(9):
        d.fill(rrect(i * 80 + 20, 0, 40, floor_top, 0), "wall_dots", opacity=0.28)
    for j in range(9):
        for i in range(5):
            x = i * 160 + (80 if j % 2 else 0) + 40
            y = 60 + j * 92
            if j % 2:
                art.twinkle(d, x, y, 11, "white", opacity=0.8)
            else:
                d.fill(circle(x, y, 6), "white", opacity=0.7)
    # Window with a morning sky, on the right.
    wx, wy, ww, wh = 476, 318, 150, 190
    d.blob(rrect(wx - 14, wy - 14, ww + 28, wh + 28, 26), "white", depth=8)
    d.fill(rrect(wx, wy, ww, wh, 16), d.lin([(0, "sky"), (1, "sky.light")]))
    d.add('<g clip-path="%s">' % d.clip(rrect(wx, wy, ww, wh, 16)))
    d.union(art.cloud_parts(wx + 60, wy + 120, 110, 46), "white", sw=4, depth=4)
    d.blob(circle(wx + 112, wy + 48, 22), "yellow", sw=4, light=False, depth=4)
    d.add("</g>")
    d.line(rrect(wx, wy, ww, wh, 16), "outline", sw=5)
    d.line(path("M%s %s L%s %s" % (wx + ww / 2, wy, wx + ww / 2, wy + wh)), "outline", sw=6)
    d.line(path("M%s %s L%s %s" % (wx, wy + wh / 2, wx + ww, wy + wh / 2)), "outline", sw=6)
    # Curtains.
    for side in (-1, 1):
        cx = wx + ww / 2 + side * (ww / 2 + 6)
        cur = smooth([(cx - 26, wy - 30), (cx + 26, wy - 30), (cx + 14 * side + 12, wy + 90),
                      (cx + 30 * side, wy + wh + 30), (cx - 4 * side, wy + wh + 34), (cx - 20 * side, wy + 90)], k=0.4)
        d.blob(cur, "pink", depth=6)
    d.blob(rrect(wx - 50, wy - 40, ww + 100, 22, 11), "wood", light=False, depth=5)
    # Bunting across the top left, under the title.
    d.line(path("M0 300 Q160 350 330 296"), "outline", sw=4)
    cols = ["rose", "yellow", "mint", "sky", "lilac", "orange"]
    for i in range(6):
        t = (i + 0.5) / 6
        x = 330 * t
        y = 300 + 50 * 2 * t * (1 - t) * 1.0 - 4 * t
        tri = smooth(sa._rounded_poly([(x - 20, y), (x + 20, y), (x, y + 42)], 0.2), k=0.3)
        d.blob(tri, cols[i], light=False, sw=4, depth=5)
    # Skirting board and floor.
    d.blob(rrect(-10, floor_top - 18, 660, 30, 0), "white", light=False, sw=5, depth=6)
    d.fill(rrect(0, floor_top + 10, 640, 1136 - floor_top, 0), d.lin([(0, "floor"), (1, "floor.shade")]))
    rows = [floor_top + 10, 730, 830, 950, 1080, 1136]
    for i in range(1, len(rows)):
        y0, y1 = rows[i - 1], rows[i]
        if y1 < 1136:
            d.line(path("M0 %s L640 %s" % (y1, y1)), "floor_line", sw=4)
        for k in range(4):
            x = (k * 180 + (90 if i % 2 else 20)) % 640
            d.line(path("M%s %s L%s %s" % (x, y0, x, y1)), "floor_line", sw=4)
    d.line(path("M0 %s L640 %s" % (floor_top + 10, floor_top + 10)), "outline", sw=5)
    # A round rug under the baby.
    rx, ry, ry0 = 300, 120, 835
    d.blob(ellipse(350, ry0, rx, ry), "lilac", light=False, depth=16)
    d.line(ellipse(350, ry0 - 6, rx - 44, ry - 30), "white", sw=5, opacity=0.8)
    for i in range(18):
        a = 2 * math.pi * i / 18
        d.fill(circle(350 + (rx - 22) * math.cos(a), ry0 + (ry - 14) * math.sin(a), 5), "white", opacity=0.9)
    return d.svg()


# --- the layered baby ----------------------------------------------------------
# Every layer is 700 x 900, centred on the same point; layer 4 sits 14.2 px right
# and 28.4 px higher, so its drawing is shifted back to line up with the rest.

CW, CH = 700, 900
HEAD = (350, 300, 182)
SKIN = "skin"
SHIRT = "mint"


def layer_doc():
    return art.Svg(CW, CH, sw=SW)


def arm_shape(x1, y1, x2, y2, w):
    """A chubby arm from the shoulder (x1, y1) to the wrist (x2, y2)."""
    ang = math.atan2(y2 - y1, x2 - x1)
    nx, ny = -math.sin(ang) * w, math.cos(ang) * w
    return smooth([(x1 + nx, y1 + ny), ((x1 + x2) / 2 + nx * 0.9, (y1 + y2) / 2 + ny * 0.9), (x2 + nx * 0.8, y2 + ny * 0.8),
                   (x2 - nx * 0.8, y2 - ny * 0.8), ((x1 + x2) / 2 - nx * 0.9, (y1 + y2) / 2 - ny * 0.9), (x1 - nx, y1 - ny)], k=0.6)


def hand(d, cx, cy, r, rot=0):
    with d.group("rotate(%s %s %s)" % (rot, cx, cy)):
        d.blob(circle(cx, cy, r), SKIN, depth=r * 0.15, light_box=(cx - r * 0.6, cy - r * 0.7, r * 0.5, r * 0.3))
        d.blob(ellipse(cx - r * 0.78, cy + r * 0.05, r * 0.32, r * 0.42).rotated(-20), SKIN, light=False, shade=False, sw=SW * 0.8)


@gen.picture("MS_Char_1.png")
def char_body():
    d = layer_doc()
    art.floor_shadow(d, 350, 848, 215, 30, opacity=0.2)
    # Legs sitting forward, feet up.
    for s in (-1, 1):
        leg = smooth([(350 + s * 20, 690), (350 + s * 140, 680), (350 + s * 175, 770), (350 + s * 150, 820),
                      (350 + s * 60, 800)], k=0.6)
        d.blob(leg, SKIN, depth=14)
        foot = ellipse(350 + s * 140, 800, 52, 42).rotated(s * 12)
        d.blob(foot, SKIN, depth=8, light_box=(350 + s * 140 - 30, 768, 28, 14))
        for k in range(3):
            d.fill(circle(350 + s * (118 + k * 18), 768 + k * 2, 7), "blush", opacity=0.45)
    # Diaper.
    diaper = smooth([(232, 640), (468, 640), (478, 700), (420, 770), (350, 785), (280, 770), (222, 700)], k=0.55)
    d.blob(diaper, "white", depth=14)
    d.blob(rrect_c(350, 660, 90, 30, 14), "sky", light=False, sw=SW * 0.8, depth=5)
    # Torso in a little shirt.
    torso = smooth([(262, 478), (438, 478), (478, 560), (470, 660), (350, 672), (230, 660), (222, 560)], k=0.55)
    d.blob(torso, SHIRT, depth=16)
    d.blob(art.star(350, 580, 40), "yellow", sw=SW * 0.8, depth=5)
    # Resting arm on the left (viewer's left).
    d.blob(arm_shape(262, 520, 212, 640, 38), SHIRT, light=False, depth=10)
    d.blob(arm_shape(236, 590, 212, 650, 32), SKIN, light=False, depth=8)
    return d.svg()


@gen.picture("MS_Char_3.png")
def char_wave_arm():
    d = layer_doc()
    d.blob(arm_shape(430, 520, 560, 440, 36), SHIRT, light=False, depth=10)
    d.blob(arm_shape(520, 470, 585, 405, 30), SKIN, light=False, depth=8)
    hand(d, 598, 388, 44, rot=-30)
    # Waving: two short, thick swish marks just off the hand's outer side (upper right, clear of
    # the head and the window's frame), not long thin arcs that read as a stray hair.
    for r, a0, a1 in ((66, -62, -22), (84, -56, -30)):
        x1, y1 = 598 + r * math.cos(math.radians(a0)), 388 + r * math.sin(math.radians(a0))
        x2, y2 = 598 + r * math.cos(math.radians(a1)), 388 + r * math.sin(math.radians(a1))
        d.line(path("M%s %s A%s %s 0 0 1 %s %s" % (x1, y1, r, r, x2, y2), (min(x1, x2), min(y1, y2), 1, 1)),
               "outline", sw=SW * 1.2)
    return d.svg()


LAYER4_SHIFT = (-14.2, 28.4)


def hair_cap(cx, cy, r):
    """Soft hair over the top of the head with a wavy fringe."""
    pts = [(-0.97, -0.12), (-0.9, -0.62), (-0.5, -0.97), (0, -1.05), (0.5, -0.97), (0.9, -0.62), (0.97, -0.12),
           (0.8, -0.44), (0.58, -0.5), (0.42, -0.62), (0.2, -0.52), (0.02, -0.64), (-0.2, -0.52), (-0.42, -0.62),
           (-0.6, -0.5), (-0.82, -0.44)]
    return smooth([(cx + x * r, cy + y * r) for x, y in pts], k=0.55)


@gen.picture("MS_Char_4.png")
def char_head():
    d = layer_doc()
    cx, cy, r = HEAD
    with d.group("translate(%s %s)" % LAYER4_SHIFT):
        for s in (-1, 1):
            d.blob(circle(cx + s * r * 0.95, cy + r * 0.1, r * 0.2), SKIN, light=False)
            d.fill(circle(cx + s * r * 0.97, cy + r * 0.1, r * 0.1), "blush", opacity=0.5)
        d.blob(circle(cx, cy, r), SKIN, depth=r * 0.12, light_box=(cx - r * 0.72, cy - r * 0.55, r * 0.45, r * 0.26))
        d.blob(hair_cap(cx, cy, r), "hair", depth=r * 0.07, light_box=(cx - r * 0.62, cy - r * 0.94, r * 0.55, r * 0.16))
        curl = path("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s" % (
            cx - r * 0.02, cy - r * 0.95,
            cx - r * 0.12, cy - r * 1.32, cx + r * 0.38, cy - r * 1.32, cx + r * 0.3, cy - r * 1.08,
            cx + r * 0.24, cy - r * 0.94, cx + r * 0.08, cy - r * 1.0, cx + r * 0.13, cy - r * 1.12))
        d.line(curl, "outline", sw=SW * 2.6)
        d.line(curl, "hair", sw=SW * 1.1)
        # A bow in the hair.
        bx, by = cx - r * 0.62, cy - r * 0.78
        for s in (-1, 1):
            d.blob(smooth([(bx, by), (bx + s * 44, by - 30), (bx + s * 50, by + 22)], k=0.5), "rose", light=False, sw=SW * 0.8, depth=6)
        d.blob(circle(bx, by, 15), "rose", light=False, shade=False, sw=SW * 0.8)
    return d.svg()


@gen.picture("MS_Char_2.png")
def char_face():
    d = layer_doc()
    cx, cy, r = HEAD
    sa.eye(d, cx - r * 0.37, cy + r * 0.04, r * 0.2)
    sa.eye(d, cx + r * 0.37, cy + r * 0.04, r * 0.2)
    sa.cheeks(d, cx, cy + r * 0.36, r * 0.6, r * 0.16)
    d.fill(ellipse(cx, cy + r * 0.22, r * 0.06, r * 0.045), "blush")
    sa.smile(d, cx, cy + r * 0.36, r * 0.2)
    return d.svg()


@gen.picture("MS_Char_5.png")
def char_front_hand():
    d = layer_doc()
    # A rattle held in the resting hand.
    d.blob(rrect_c(170, 606, 20, 110, 10).rotated(-35), "yellow", light=False, sw=SW * 0.8, depth=4)
    d.blob(circle(134, 556, 40), "rose", depth=8, light_box=(108, 528, 26, 14))
    d.fill(circle(134, 556, 14), "white", opacity=0.85)
    d.blob(circle(205, 652, 10), "yellow", light=False, shade=False, sw=SW * 0.7)
    hand(d, 212, 656, 38, rot=20)
    return d.svg()


@gen.picture("MS_Char_6.png")
def char_twinkle():
    d = layer_doc()
    cx, cy, r = HEAD
    for (x, y, s, c) in ((128, 150, 26, "yellow"), (612, 250, 20, "white"), (90, 420, 16, "white"),
                         (628, 560, 22, "yellow"), (520, 96, 14, "white")):
        art.twinkle(d, x, y, s, c, outline="outline", sw=4)
    # Extra sparkle in the eyes.
    for s in (-1, 1):
        art.twinkle(d, cx + s * r * 0.37 - r * 0.07, cy + r * 0.04 - r * 0.09, 10, "white")
    return d.svg()


# --- toys ----------------------------------------------------------------------


@gen.picture("MS_Toy1_2.png")
def toy_box_back():
    d = art.Svg(384, 384, sw=SW)
    # Open lid leaning back, the box's inside and toys sticking out.
    d.blob(rrect(40, 20, 304, 118, 20).rotated(-6), "rose", depth=10)
    d.blob(rrect(30, 118, 324, 80, 18), "rose.shade", shade=False, light=False)
    d.fill(rrect(52, 140, 280, 50, 12), "outline", opacity=0.45)
    d.blob(circle(112, 150, 56), "sky", depth=9)
    d.line(path("M60 150 Q112 120 166 150"), "white", sw=6, opacity=0.9)
    sa.block(d, 252, 138, 84, "yellow", emblem="heart", rot=12)
    # A little flag sticking out.
    d.blob(rrect_c(190, 110, 10, 120, 5), "wood", light=False, shade=False, sw=SW * 0.7)
    d.blob(smooth([(195, 56), (246, 74), (195, 92)], k=0.3), "lime", light=False, sw=SW * 0.7, depth=4)
    return d.svg()


@gen.picture("MS_Toy1_1.png")
def toy_box_front():
    d = art.Svg(384, 384, sw=SW)
    art.floor_shadow(d, 192, 362, 170, 18, opacity=0.22)
    d.blob(rrect(24, 176, 336, 190, 28), "rose", depth=16,
           light_box=(50, 186, 110, 26))
    d.line(rrect(48, 200, 288, 142, 18), "white", sw=6, opacity=0.75)
    d.blob(art.star(192, 272, 50), "yellow", sw=SW * 0.9, depth=6)
    for x in (78, 306):
        d.fill(circle(x, 226, 9), "white", opacity=0.8)
        d.fill(circle(x, 318, 9), "white", opacity=0.8)
    return d.svg()


TEDDY = (125, 190, 118)


@gen.picture("MS_Toy2_2.png")
def teddy_back():
    d = art.Svg(250, 317, sw=SW)
    cx, cy, s = TEDDY
    art.floor_shadow(d, cx, cy + s * 0.92, s * 0.8, 12, opacity=0.2)
    sa.teddy_back(d, cx, cy, s)
    return d.svg()


@gen.picture("MS_Toy2_1.png")
def teddy_front():
    d = art.Svg(250, 317, sw=SW)
    cx, cy, s = TEDDY
    sa.teddy_front(d, cx, cy, s)
    return d.svg()


@gen.picture("MS_Toy3_1.png")
def toy_duck():
    d = art.Svg(217, 200, sw=SW)
    art.floor_shadow(d, 108, 176, 88, 14, opacity=0.2)
    sa.duck(d, 100, 110, 92)
    return d.svg()


@gen.picture("MS_Toy4_1.png")
def toy_blocks():
    d = art.Svg(183, 200, sw=SW)
    art.floor_shadow(d, 92, 186, 82, 10, opacity=0.2)
    sa.block(d, 66, 136, 92, "sky", emblem="star")
    sa.block(d, 140, 150, 62, "lime", emblem="dot", rot=-8)
    sa.block(d, 82, 56, 76, "orange", emblem="moon", rot=10)
    return d.svg()


@gen.picture("MS_Toy5_1.png")
def toy_rings():
    d = art.Svg(200, 233, sw=SW)
    art.floor_shadow(d, 100, 218, 84, 10, opacity=0.2)
    d.blob(rrect_c(100, 120, 22, 170, 10), "wood", light=False, depth=5)
    d.blob(rrect_c(100, 204, 170, 30, 14), "wood", depth=7)
    rings = [("rose", 78, 182), ("orange", 66, 148), ("yellow", 54, 116), ("green", 43, 86), ("sky", 33, 60)]
    for c, rx, y in rings:
        d.blob(ellipse(100, y, rx, 19), c, depth=7, light_box=(100 - rx * 0.7, y - 15, rx * 0.6, 8))
    d.blob(circle(100, 32, 22), "purple", depth=5)
    return d.svg()


@gen.picture("MS_Toy6_1.png")
def toy_balloon():
    d = art.Svg(167, 367, sw=SW)
    sa.balloon(d, 84, 92, 66, 80, "red", string_to=(70, 356))
    return d.svg()


# --- play button and icon-ad frame ---------------------------------------------


@gen.picture("MS_Playbtn.png")
def play_button():
    d = art.Svg(320, 320, sw=10)
    art.round_button(d, 160, 156, 136, "green")
    d.line(circle(160, 156, 108), "white", sw=6, opacity=0.55)
    sa.play_triangle(d, 172, 158, 150, "white")
    return d.svg()


@gen.picture("MS_BoxAds2.png")
def icon_frame():
    # The icon advertisement (100 x 95) is shown 10 points above the frame's centre.
    d = art.Svg(124, 136, sw=5)
    cx, win_cy = 62, 68 - 10
    d.blob(rrect_c(cx, win_cy + 8, 116, 118, 22), "yellow", depth=7, light_box=(14, 10, 40, 10))
    d.fill(rrect_c(cx, win_cy, 102, 97, 12), "white")
    d.line(rrect_c(cx, win_cy, 102, 97, 12), "outline", sw=4)
    for x in (34, 62, 90):
        d.fill(circle(x, 123, 5), "white")
    return d.svg()


gen.run()
