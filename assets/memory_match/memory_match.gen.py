"""Memory match: the playroom background, the board, the cards (face, cover and
six pairs of two-frame pictures), the blinking owl and the help popup. Sprites
are shown at scale 0.6, so they are drawn at 1 / 0.6 of their size on screen."""

import math

from pnassets import art, shellart as sa
from pnassets.art import circle, ellipse, path, rrect, rrect_c, smooth
from pnassets.gen import Generator

gen = Generator()

CARD = 290  # card face and cover: 174 points on screen, cells are 185 x 183 apart
PIC = 260   # the picture on a card (its box is the card's hit area)


# --- background and board -------------------------------------------------------


@gen.picture("MemoryMatchBg.png")
def background():
    d = art.Svg(640, 1136)
    sky = d.lin([(0, "lilac.light"), (0.55, "sky.light"), (1, "mint.light")])
    d.fill(rrect(0, 0, 640, 1136, 0), sky)
    # Soft polka dots on the wall.
    for j in range(12):
        for i in range(6):
            x = 30 + i * 116 + (58 if j % 2 else 0)
            y = 40 + j * 96
            d.fill(circle(x, y, 13), "white", opacity=0.35)
    # A few clouds behind the header.
    for (cx, cy, w) in ((110, 120, 150), (430, 80, 120), (600, 190, 110)):
        d.union(art.cloud_parts(cx, cy, w, w * 0.55), "white", shade=False, light=False, sw=0)
    # Floor strip under the board.
    d.fill(rrect(0, 1060, 640, 76, 0), "floor")
    d.fill(rrect(0, 1056, 640, 10, 0), "floor_line")
    for x in range(0, 640, 92):
        d.fill(rrect(x, 1070, 4, 66, 2), "floor_line", opacity=0.6)
    # Bunting along the top edge.
    cols = ("rose", "yellow", "mint", "sky", "lilac", "orange")
    d.line(path("M-10 18 Q320 70 650 18"), "outline", sw=4)
    for k in range(9):
        x = 20 + k * 75
        y = 18 + 52 * (1 - ((x - 320) / 330) ** 2) * 0.75
        flag = path("M%s %s L%s %s L%s %s Z" % (x - 22, y, x + 22, y, x, y + 44))
        d.blob(flag, cols[k % len(cols)], shade=False, light=False, sw=4)
    return d.svg()


@gen.picture("MM_TransparentBox.png")
def board():
    # Shown at 0.6 with its centre at (331, 483): the panel is drawn in the upper part of the
    # picture so that it frames the grid (cards from y 154 to 877 on screen).
    w, h = 1000, 1400
    d = art.Svg(w, h, sw=12)
    panel = rrect(18, 14, w - 36, 1296, 70)
    d.fill(panel.moved(10, 16), "shadow", opacity=0.18)
    d.fill(panel, "white", opacity=0.55)
    d.line(panel, "white", sw=14, opacity=0.9)
    d.line(rrect(42, 38, w - 84, 1248, 52), "lilac", sw=6, opacity=0.7)
    return d.svg()


# --- cards ------------------------------------------------------------------------


@gen.picture("MM_BackBox.png")
def card_face():
    """What an uncovered card shows under its picture."""
    d = art.Svg(CARD, CARD, sw=9)
    d.fill(rrect(16, 20, CARD - 26, CARD - 26, 40), "shadow", opacity=0.2)
    d.blob(rrect(8, 8, CARD - 24, CARD - 24, 40), "white", depth=10, light=False)
    d.fill(rrect(26, 26, CARD - 60, CARD - 60, 28), "butter", opacity=0.45)
    return d.svg()


@gen.picture("MM_FrontBox.png")
def card_cover():
    """The cover: a purple card with a star in a ring."""
    d = art.Svg(CARD, CARD, sw=9)
    c = (CARD - 16) / 2 + 4
    d.fill(rrect(16, 20, CARD - 26, CARD - 26, 40), "shadow", opacity=0.2)
    d.blob(rrect(8, 8, CARD - 24, CARD - 24, 40), "purple", depth=14)
    d.line(rrect(30, 30, CARD - 68, CARD - 68, 26), "white", sw=6, opacity=0.8)
    for (x, y) in ((52, 52), (CARD - 68, 52), (52, CARD - 68), (CARD - 68, CARD - 68)):
        d.fill(circle(x, y, 9), "lilac.light")
    d.blob(circle(c, c, 66), "navy", shade=False, light=False, sw=7)
    d.blob(art.star(c, c + 4, 50), "yellow", sw=7, depth=5)
    return d.svg()


# --- progress row ------------------------------------------------------------------
# One icon a pair, shown in a row beside the score digits (at 0.6 they are 38 points wide, so
# six fit under the score panel): an empty place until the pair is found, then two little
# uncovered cards with a heart.

PROGRESS = 64


def pair_icon(found):
    d = art.Svg(PROGRESS, PROGRESS, sw=5)
    cards = (rrect_c(25, 34, 30, 38, 8).rotated(-12, 25, 34), rrect_c(39, 30, 30, 38, 8).rotated(10, 39, 30))
    if found:
        for shape, c in zip(cards, ("sky", "pink")):
            d.blob(shape, c, sw=4.5, depth=3, light=False)
        d.blob(art.heart(40, 31, 9), "red", shade=False, light=False, sw=3)
    else:
        for shape in cards:
            d.fill(shape, "white", opacity=0.6)
            d.line(shape, "outline", sw=3.5, opacity=0.45)
    return d.svg()


gen.picture("MM_Progress_Pair_Empty.png", lambda: pair_icon(False))
gen.picture("MM_Progress_Pair_Full.png", lambda: pair_icon(True))


def pic():
    return art.Svg(PIC, PIC, sw=9), PIC / 2, PIC / 2


def eyes(d, cx, cy, dx, r, closed=False):
    for s in (-1, 1):
        if closed:
            sa.happy_eye(d, cx + s * dx, cy, r * 0.9)
        else:
            sa.eye(d, cx + s * dx, cy, r)


def duck(frame):
    """Frame 2: the duck rocks forward and quacks."""
    d, cx, cy = pic()
    art.floor_shadow(d, cx, 218, 90, 14)
    rot = -12 if frame == 2 else 0
    with d.group("rotate(%s %s %s)" % (rot, cx, 210)):
        sa.duck(d, cx - 10, cy + 30, 92)
    if frame == 2:
        for k, (x, y) in enumerate(((cx + 74, cy - 88), (cx + 96, cy - 62), (cx + 104, cy - 30))):
            d.line(path("M%s %s L%s %s" % (x - 10, y + 6, x + 10, y - 4 + k * 4)), "outline", sw=7)
    return d.svg()


def apple(frame):
    d, cx, cy = pic()
    art.floor_shadow(d, cx, 222, 84, 13)
    rot = -8 if frame == 2 else 0
    with d.group("rotate(%s %s %s)" % (rot, cx, cy + 90)):
        d.line(path("M%s %s Q%s %s %s %s" % (cx, cy - 60, cx + 4, cy - 90, cx + 16, cy - 104)), "outline", sw=12)
        leaf = smooth([(cx + 10, cy - 80), (cx + 52, cy - 112), (cx + 84, cy - 96), (cx + 46, cy - 70)], k=0.8)
        d.blob(leaf, "green", light=False, sw=7)
        body = smooth([(cx, cy - 62), (cx + 60, cy - 82), (cx + 96, cy - 20), (cx + 72, cy + 70),
                       (cx, cy + 88), (cx - 72, cy + 70), (cx - 96, cy - 20), (cx - 60, cy - 82)], k=0.85)
        d.blob(body, "red", depth=12, light_box=(cx - 70, cy - 60, 40, 50), light_rot=30)
        if frame == 2:
            sa.eye(d, cx - 32, cy + 2, 15)
            sa.happy_eye(d, cx + 32, cy + 4, 14)
        else:
            eyes(d, cx, cy + 2, 32, 15)
        sa.cheeks(d, cx, cy + 28, 52, 12)
        sa.smile(d, cx, cy + 30, 18, open_mouth=frame == 2)
    return d.svg()


def bear(frame):
    d, cx, cy = pic()
    s = 108
    hx, hy = cx, cy + 8
    for sx in (-1, 1):
        d.blob(circle(hx + sx * s * 0.72, hy - s * 0.62, s * 0.3), "wood", light=False)
        d.fill(circle(hx + sx * s * 0.72, hy - s * 0.62, s * 0.15), "tan")
    d.blob(circle(hx, hy, s), "wood", depth=12, light_box=(hx - s * 0.7, hy - s * 0.8, s * 0.5, s * 0.26))
    d.blob(ellipse(hx, hy + s * 0.35, s * 0.4, s * 0.3), "tan", light=False, sw=7)
    d.fill(ellipse(hx, hy + s * 0.22, s * 0.14, s * 0.1), "ink")
    sa.smile(d, hx, hy + s * 0.36, s * 0.14, open_mouth=frame == 2)
    eyes(d, hx, hy - s * 0.18, s * 0.38, s * 0.14, closed=frame == 2)
    sa.cheeks(d, hx, hy + s * 0.25, s * 0.62, s * 0.12)
    if frame == 2:
        # A little paw waving next to the face.
        paw = ellipse(hx + s * 0.84, hy + s * 0.42, s * 0.2, s * 0.25).rotated(25)
        d.blob(paw, "wood", light=False)
        d.fill(ellipse(hx + s * 0.86, hy + s * 0.46, s * 0.1, s * 0.12), "tan")
    return d.svg()


def fish(frame):
    d, cx, cy = pic()
    flip = 1 if frame == 1 else -1
    tail = path("M%s %s L%s %s L%s %s Z" % (cx - 50, cy + 10, cx - 112, cy - 42 * flip - 10,
                                           cx - 108, cy + 56 * flip + 10 * (flip < 0)))
    d.blob(tail, "orange", light=False)
    body = smooth([(cx - 70, cy + 10), (cx - 10, cy - 60), (cx + 70, cy - 44), (cx + 106, cy + 6),
                   (cx + 70, cy + 58), (cx - 10, cy + 70)], k=0.85)
    d.blob(body, "blue", depth=12)
    fin = smooth([(cx - 14, cy - 54), (cx + 20, cy - 96), (cx + 48, cy - 50)], k=0.7, closed=True)
    d.blob(fin, "sky", light=False, sw=7)
    for k in range(3):
        x = cx - 20 + k * 26
        d.line(path("M%s %s Q%s %s %s %s" % (x, cy - 20, x + 14, cy + 10, x, cy + 40)), "sky.light", sw=7)
    sa.eye(d, cx + 60, cy - 8, 16)
    d.line(path("M%s %s Q%s %s %s %s" % (cx + 78, cy + 28, cx + 90, cy + 36, cx + 100, cy + 24)), "ink", sw=6)
    bubbles = ((cx + 100, cy - 74, 13), (cx + 82, cy - 100, 10), (cx + 104, cy - 116, 7))
    for (x, y, r) in bubbles[: 1 if frame == 1 else 3]:
        d.blob(circle(x, y, r), "sky.light", shade=False, sw=5)
    return d.svg()


def frog(frame):
    d, cx, cy = pic()
    art.floor_shadow(d, cx, 222, 88, 13)
    for sx in (-1, 1):
        d.blob(circle(cx + sx * 52, cy - 58, 36), "green", light=False)
    d.blob(ellipse(cx, cy + 24, 104, 82), "green", depth=12, light_box=(cx - 80, cy - 40, 50, 26))
    d.fill(ellipse(cx, cy + 58, 64, 36), "lime", opacity=0.8)
    for sx in (-1, 1):
        if frame == 2 and sx == 1:
            sa.happy_eye(d, cx + sx * 52, cy - 58, 20)
        else:
            d.blob(circle(cx + sx * 52, cy - 58, 22), "white", shade=False, light=False, sw=6)
            d.fill(circle(cx + sx * 54, cy - 55, 11), "ink")
            d.fill(circle(cx + sx * 50, cy - 60, 4), "white")
    sa.cheeks(d, cx, cy + 10, 70, 13)
    if frame == 2:
        # Tongue out.
        sa.smile(d, cx, cy + 10, 36)
        d.blob(rrect_c(cx + 6, cy + 54, 26, 56, 13), "rose", light=False, sw=6)
    else:
        d.line(path("M%s %s Q%s %s %s %s" % (cx - 44, cy + 12, cx, cy + 42, cx + 44, cy + 12)), "ink", sw=8)
    return d.svg()


def butterfly(frame):
    d, cx, cy = pic()
    narrow = 0.62 if frame == 2 else 1.0
    with d.group("translate(%s %s) scale(%s 1) translate(%s %s)" % (cx, 0, narrow, -cx, 0)):
        for sx in (-1, 1):
            up = smooth([(cx + sx * 8, cy - 6), (cx + sx * 60, cy - 96), (cx + sx * 112, cy - 72),
                         (cx + sx * 98, cy - 6)], k=0.8)
            low = smooth([(cx + sx * 8, cy + 4), (cx + sx * 90, cy + 10), (cx + sx * 90, cy + 78),
                          (cx + sx * 40, cy + 88)], k=0.8)
            d.blob(up, "pink", depth=8)
            d.blob(low, "lilac", depth=8, light=False)
            d.fill(circle(cx + sx * 66, cy - 50, 16), "yellow")
            d.fill(circle(cx + sx * 56, cy + 46, 11), "white", opacity=0.9)
    d.blob(rrect_c(cx, cy + 10, 28, 130, 14), "wood", light=False, sw=7)
    d.blob(circle(cx, cy - 62, 24), "wood", light=False, sw=7)
    for sx in (-1, 1):
        d.line(path("M%s %s Q%s %s %s %s" % (cx + sx * 8, cy - 82, cx + sx * 16, cy - 110, cx + sx * 34, cy - 116)),
               "outline", sw=6)
        d.fill(circle(cx + sx * 36, cy - 116, 7), "outline")
        d.fill(circle(cx + sx * 9, cy - 64, 5), "ink")
    if frame == 2:
        for (x, y, r) in ((cx - 96, cy - 96, 14), (cx + 100, cy + 70, 11)):
            art.twinkle(d, x, y, r, "yellow", outline="outline", sw=4)
    return d.svg()


for n, draw in enumerate((duck, apple, bear, fish, frog, butterfly), 1):
    for f in (1, 2):
        gen.picture("MM_Object_%d_%d.png" % (n, f), lambda draw=draw, f=f: draw(f))


# --- the owl over the header: _2 eyes open, _1 a blink --------------------------


def owl(blink):
    w = h = 250
    d = art.Svg(w, h, sw=9)
    cx, cy = 125, 136
    # Branch it sits on.
    d.blob(rrect_c(cx, 220, 230, 26, 13), "wood", light=False, sw=7)
    for sx in (-1, 1):
        tuft = path("M%s %s L%s %s L%s %s Z" % (cx + sx * 40, cy - 74, cx + sx * 80, cy - 110, cx + sx * 78, cy - 56))
        d.blob(tuft, "orange", light=False, sw=7)
    d.blob(ellipse(cx, cy, 84, 86), "orange", depth=10, light_box=(cx - 62, cy - 74, 40, 22))
    d.fill(ellipse(cx, cy + 38, 50, 42), "peach", opacity=0.9)
    for k in range(3):
        x = cx - 22 + k * 22
        d.line(path("M%s %s Q%s %s %s %s" % (x - 8, cy + 30, x, cy + 38, x + 8, cy + 30)), "coral", sw=5)
    for sx in (-1, 1):
        d.blob(circle(cx + sx * 36, cy - 20, 32), "white", shade=False, light=False, sw=7)
        if blink:
            sa.happy_eye(d, cx + sx * 36, cy - 20, 18)
        else:
            d.fill(circle(cx + sx * 34, cy - 18, 15), "ink")
            d.fill(circle(cx + sx * 34 - 5, cy - 24, 5), "white")
    beak = path("M%s %s L%s %s L%s %s Z" % (cx - 12, cy + 4, cx + 12, cy + 4, cx, cy + 24))
    d.blob(beak, "yellow", light=False, sw=6)
    for sx in (-1, 1):
        wing = ellipse(cx + sx * 78, cy + 20, 22, 46).rotated(sx * -15)
        d.blob(wing, "coral", light=False, sw=7)
        for k in (-1, 0, 1):
            d.fill(ellipse(cx + sx * 20 + k * 12, 214, 7, 9), "yellow")
    return d.svg()


gen.picture("MM_CharAnim_1.png", lambda: owl(True))
gen.picture("MM_CharAnim_2.png", lambda: owl(False))


# --- help popup: shown at 0.6, close button at (902, 830) of its own space ---------

HELP_W, HELP_H = 1000, 920


@gen.picture("MM_HelpBox.png")
def help_box():
    d = art.Svg(HELP_W, HELP_H, sw=12)
    d.fill(rrect(34, 44, HELP_W - 60, HELP_H - 60, 74), "shadow", opacity=0.25)
    d.blob(rrect(24, 24, HELP_W - 48, HELP_H - 48, 74), "cream", depth=22, light=False)
    d.line(rrect(56, 56, HELP_W - 112, HELP_H - 112, 52), "wood", sw=6, opacity=0.55)
    # Title ribbon.
    d.blob(rrect_c(HELP_W / 2, 140, 620, 130, 60), "purple", depth=14)
    d.text(HELP_W / 2, 168, "Find the pairs!", 70, c="white", sw=10)

    def mini_card(x, y, up, draw=None, rot=0):
        with d.group("rotate(%s %s %s)" % (rot, x, y)):
            if up:
                d.blob(rrect_c(x, y, 200, 200, 30), "white", depth=8, light=False)
                d.fill(rrect_c(x, y, 168, 168, 22), "butter", opacity=0.45)
                with d.group("translate(%s %s) scale(0.66) translate(%s %s)" % (x, y, -PIC / 2, -PIC / 2)):
                    draw(d)
            else:
                d.blob(rrect_c(x, y, 200, 200, 30), "purple", depth=10)
                d.line(rrect_c(x, y, 160, 160, 20), "white", sw=5, opacity=0.8)
                d.blob(art.star(x, y + 3, 40), "yellow", sw=6, depth=4)

    def duck_on(doc):
        sa.duck(doc, PIC / 2 - 10, PIC / 2 + 30, 92)

    # Two covered cards, two uncovered ducks and a tick under the ducks; tap ripples round the
    # second duck, and the white-gloved hand tapping it.
    for r in (124, 146):
        d.line(circle(610, 410, r), "white", sw=8, opacity=0.9)
    mini_card(190, 400, False, rot=-6)
    mini_card(400, 410, True, duck_on, rot=4)
    mini_card(610, 410, True, duck_on, rot=-4)
    mini_card(820, 400, False, rot=6)
    d.blob(circle(505, 610, 62), "green", depth=8)
    sa.check_mark(d, 505, 612, 74)
    hx, hy = 660, 470
    with d.group("rotate(-18 %s %s)" % (hx, hy)):
        d.blob(rrect_c(hx, hy + 60, 48, 130, 24), "white", light=False)
        d.blob(rrect_c(hx + 36, hy + 170, 150, 150, 56), "white", depth=10, light=False)
        for k in range(3):
            x = hx + 30 + k * 34
            d.line(path("M%s %s L%s %s" % (x, hy + 120, x, hy + 150)), "grey", sw=6)
        d.blob(rrect_c(hx + 40, hy + 262, 110, 44, 18), "sky", light=False, sw=8)
    # Stars below.
    for (x, y, r) in ((200, 780, 36), (330, 800, 30), (160, 640, 26)):
        d.blob(art.star(x, y, r), "yellow", sw=7, depth=4)
    return d.svg()


gen.run()
