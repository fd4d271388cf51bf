"""Peekaboo: the room (a wall with an open doorway onto the nursery behind it, and a wooden
floor), the half-open door and the eight pieces of furniture and toys the baby hides behind, the
help popup. Everything but the room is shown at scale 0.6, so it is drawn at 1 / 0.6 of its size
on screen; each picture is laid out in screen points inside a scaled group."""

from pnassets import art, shellart as sa
from pnassets.art import circle, ellipse, path, rrect, rrect_c
from pnassets.gen import Generator

gen = Generator()

K = 1 / 0.6
SW = 5

# Doorway in the room, in design points (y up): the far wall shows through it.
DOOR_L, DOOR_R, DOOR_B, DOOR_T = 190, 412, 566, 936
FLOOR_Y = 566  # where the wall meets the floor


class Obj:
    """A picture shown at 0.6 centred at (cx, cy) and w x h points on screen; P maps design
    points into the picture so that shapes can be placed where they sit in the room. A margin
    (points) widens the picture on every side, so that outlines and leaves near the w x h box
    stay inside it; the drawing keeps its place on screen."""

    def __init__(self, w, h, cx, cy, margin=0):
        self.w, self.h, self.cx, self.cy, self.m = w, h, cx, cy, margin
        self.d = art.Svg(round((w + 2 * margin) * K), round((h + 2 * margin) * K), sw=SW)

    def x(self, x):
        return x - (self.cx - self.w / 2)

    def y(self, y):
        return (self.cy + self.h / 2) - y

    def group(self):
        return self.d.group("scale(%s) translate(%s %s)" % (K, self.m, self.m) if self.m else "scale(%s)" % K)


# --- the room -----------------------------------------------------------------------


@gen.picture("PikabooBackBg.png")
def far_wall():
    # 640 x 400 points at (320, 752): the nursery seen through the doorway.
    o = Obj(640, 400, 320, 752)
    d = o.d
    with o.group():
        d.fill(rrect(0, 0, 640, 400, 0), "lilac")
        for j in range(6):
            for i in range(10):
                d.fill(circle(20 + i * 66 + (33 if j % 2 else 0), 20 + j * 62, 7), "white", opacity=0.4)
        # Floor of the far room, a window with a moon and a star.
        d.fill(rrect(0, o.y(FLOOR_Y + 30), 640, 400, 0), "tan")
        d.blob(rrect_c(o.x(300), o.y(830), 120, 110, 14), "sky", sw=SW, light=False)
        d.line(path("M%s %s V%s M%s %s H%s" % (o.x(300), o.y(885), o.y(775), o.x(240), o.y(830), o.x(360))),
               "white", sw=6)
        d.blob(art.star(o.x(270), o.y(855), 14), "yellow", sw=3, depth=2)
    return d.svg()


@gen.picture("PikabooBg.png")
def room():
    d = art.Svg(640, 1136, sw=SW)

    def Y(y):
        return 1136 - y

    wall = d.lin([(0, "wall"), (1, "peach")])
    d.fill(rrect(0, 0, 640, Y(FLOOR_Y), 0), wall)
    for j in range(14):
        for i in range(7):
            d.fill(circle(24 + i * 100 + (50 if j % 2 else 0), 30 + j * 44, 8), "wall_dots", opacity=0.6)
    # Skirting board and wooden floor.
    d.fill(rrect(0, Y(FLOOR_Y), 640, Y(0) - Y(FLOOR_Y), 0), "floor")
    for k in range(1, 9):
        y = Y(FLOOR_Y) + k * k * 7.5
        d.line(path("M0 %s H640" % y), "floor_line", sw=3, opacity=0.7)
    for x in range(-400, 1100, 110):
        d.line(path("M%s %s L%s 1136" % (320 + (x - 320) * 0.25, Y(FLOOR_Y), x)), "floor_line", sw=2, opacity=0.35)
    d.blob(rrect(0, Y(FLOOR_Y) - 14, 640, 18, 4), "white", sw=3, shade=False, light=False)
    # A round rug in the middle of the floor.
    d.blob(ellipse(330, Y(300), 250, 80), "rose", sw=SW, light=False, depth=6)
    d.line(ellipse(330, Y(300), 210, 62), "white", sw=5, opacity=0.7)
    # The doorway: frame, then a hole through which the far wall shows.
    d.blob(rrect(DOOR_L - 20, Y(DOOR_T) - 20, DOOR_R - DOOR_L + 40, DOOR_T - DOOR_B + 22, 16), "wood",
           sw=SW, light=False)
    # Pictures on the wall, a clock and bunting along the top.
    d.blob(rrect_c(530, Y(860), 120, 96, 10), "wood", sw=SW, light=False)
    d.fill(rrect_c(530, Y(860), 96, 72, 6), "sky")
    d.blob(circle(530, Y(850), 18), "yellow", sw=3, light=False)
    d.blob(circle(95, Y(860), 46), "white", sw=SW, light=False)
    d.line(path("M95 %s V%s M95 %s L118 %s" % (Y(860), Y(890), Y(860), Y(860))), "outline", sw=5)
    cols = ("rose", "yellow", "mint", "sky", "lilac", "orange")
    d.line(path("M-10 %s Q320 %s 650 %s" % (Y(955), Y(915), Y(955))), "outline", sw=3)
    for k in range(9):
        x = 20 + k * 75
        y = Y(955) + 30 * (1 - ((x - 320) / 330) ** 2) * 0.75
        d.blob(path("M%s %s L%s %s L%s %s Z" % (x - 18, y, x + 18, y, x, y + 34)), cols[k % 6], shade=False,
               light=False, sw=3)
    svg = d.svg()
    # Cut the doorway out of the picture (a mask over the whole drawing).
    hole = '<mask id="doorway"><rect width="640" height="1136" fill="white"/>' \
           '<rect x="%s" y="%s" width="%s" height="%s" rx="8" fill="black"/></mask>' % (
               DOOR_L, Y(DOOR_T), DOOR_R - DOOR_L, DOOR_T - DOOR_B)
    head, sep, rest = svg.partition(">")
    body, _, tail = rest.rpartition("</svg>")
    return head + sep + hole + '<g mask="url(#doorway)">' + body + "</g>" + "</svg>" + tail


@gen.picture("PikabooDoor.png")
def door():
    # The door leaf opened into the far room, hinged on the right of the doorway.
    o = Obj(110, 380, 350, 746, margin=12)
    d = o.d
    with o.group():
        r, l = o.x(DOOR_R) - 2, o.x(DOOR_R - 100)
        top, bot = o.y(DOOR_T) + 2, o.y(DOOR_B)
        leaf = path("M%s %s L%s %s L%s %s L%s %s Z" % (l, top + 18, r, top, r, bot, l, bot - 14))
        d.blob(leaf, "orange", sw=SW, depth=8)
        for (a, b) in ((0.12, 0.45), (0.55, 0.9)):
            y1, y2 = top + (bot - top) * a, top + (bot - top) * b
            d.line(path("M%s %s L%s %s L%s %s L%s %s Z" % (l + 16, y1 + 14, r - 14, y1 + 6, r - 14, y2, l + 16,
                                                        y2 - 6)), "wood", sw=4, opacity=0.8)
        d.blob(circle(l + 16, (top + bot) / 2, 8), "yellow", sw=3, light=False)
    return d.svg()


# --- hiding places ------------------------------------------------------------------


@gen.picture("PV_Object_1.png")
def armchair():
    # An armchair on the left wall; the baby peeks over its back.
    o = Obj(230, 200, 194, 609, margin=4)
    d = o.d
    with o.group():
        d.blob(rrect(30, 6, 170, 130, 40), "teal", sw=SW)
        d.blob(rrect(0, 70, 60, 110, 26), "teal", sw=SW)
        d.blob(rrect(170, 70, 60, 110, 26), "teal", sw=SW)
        d.blob(rrect(40, 110, 150, 60, 18), "mint", sw=SW)
        for x in (34, 186):
            d.blob(rrect(x, 170, 14, 26, 5), "wood", sw=3, light=False)
    return d.svg()


@gen.picture("PV_Object_2.png")
def wardrobe():
    # A tall wardrobe on the right; the baby leans out from its left side.
    o = Obj(200, 330, 517, 676, margin=4)
    d = o.d
    with o.group():
        d.blob(rrect(6, 4, 188, 310, 14), "wood", sw=SW)
        d.line(path("M100 20 V296"), "outline", sw=4)
        for x in (84, 116):
            d.blob(circle(x, 160, 7), "yellow", sw=3, light=False)
        d.blob(rrect(24, 24, 60, 80, 8), "tan", sw=3, shade=False)
        d.blob(rrect(116, 24, 60, 80, 8), "tan", sw=3, shade=False)
        for x in (26, 164):
            d.blob(rrect(x, 308, 14, 20, 4), "wood", sw=3, light=False)
    return d.svg()


@gen.picture("PV_Object_3.png")
def teddy():
    # A big teddy bear sitting on the floor on the right.
    o = Obj(200, 250, 543, 498, margin=6)
    d = o.d
    with o.group():
        cx, cy, t = 100, 132, 122
        for sx in (-1, 1):
            d.blob(circle(cx + sx * t * 0.36, cy - t * 0.92, t * 0.14), "wood", light=False)
            d.fill(circle(cx + sx * t * 0.36, cy - t * 0.92, t * 0.07), "tan")
        d.blob(ellipse(cx, cy + t * 0.34, t * 0.44, t * 0.46), "wood", light=False)
        d.fill(ellipse(cx, cy + t * 0.4, t * 0.26, t * 0.3), "tan", opacity=0.8)
        for sx in (-1, 1):
            d.blob(ellipse(cx + sx * t * 0.3, cy + t * 0.72, t * 0.17, t * 0.13), "wood", light=False)
            d.fill(ellipse(cx + sx * t * 0.3, cy + t * 0.73, t * 0.09, t * 0.07), "tan")
        sa.teddy_front(d, cx, cy, t)
    return d.svg()


@gen.picture("PV_Object_4.png")
def plant():
    # A potted plant against the left wall (behind the toy chest).
    o = Obj(130, 260, 83, 566, margin=20)
    d = o.d
    with o.group():
        for (cx, cy, rx, ry, rot) in ((48, 90, 20, 52, -22), (82, 90, 20, 52, 22), (65, 72, 20, 62, 0),
                                      (40, 132, 18, 40, -48), (90, 132, 18, 40, 48)):
            with d.group("rotate(%s %s %s)" % (rot, cx, cy + ry * 0.8)):
                d.blob(ellipse(cx, cy, rx, ry), "green", sw=SW)
                d.line(path("M%s %s L%s %s" % (cx, cy - ry * 0.7, cx, cy + ry * 0.8)), "lime", sw=3, opacity=0.8)
        d.blob(path("M25 170 H105 L95 254 H35 Z"), "coral", sw=SW)
        d.blob(rrect(18, 162, 94, 24, 8), "coral", sw=SW)
    return d.svg()


@gen.picture("PV_Object_5.png")
def table():
    # A small round play table in the middle of the room.
    o = Obj(150, 130, 419, 552, margin=4)
    d = o.d
    with o.group():
        for x in (30, 112):
            d.blob(rrect(x, 40, 12, 86, 5), "wood", sw=3, light=False)
        d.blob(ellipse(75, 34, 70, 22), "yellow", sw=SW)
        d.blob(rrect(46, 0, 28, 24, 6), "sky", sw=3, light=False)
        d.blob(circle(96, 12, 11), "red", sw=3)
    return d.svg()


@gen.picture("PV_Object_6.png")
def toy_chest():
    # A toy chest on the left, full of toys; the baby looks over it.
    o = Obj(220, 200, 108, 441, margin=4)
    d = o.d
    with o.group():
        sa.duck(d, 60, 42, 34)
        d.blob(circle(160, 38, 30), "rose", sw=SW)
        d.blob(rrect(4, 56, 212, 140, 16), "red", sw=SW)
        d.blob(rrect(0, 50, 220, 36, 12), "coral", sw=SW)
        d.blob(art.star(110, 140, 30), "yellow", sw=4, depth=3)
    return d.svg()


# --- progress row ------------------------------------------------------------------
# One star a find, shown in a row beside the score digits (38 points wide at 0.6; five fit
# under the score panel): a pale star until the baby is found, then a golden one.


def progress_star(found):
    d = art.Svg(64, 64, sw=5)
    star = art.star(32, 34, 27)
    if found:
        d.blob(star, "yellow", sw=5, depth=4)
    else:
        d.fill(star, "white", opacity=0.6)
        d.line(star, "outline", sw=3.5, opacity=0.45)
    return d.svg()


gen.picture("PV_Progress_Star_Empty.png", lambda: progress_star(False))
gen.picture("PV_Progress_Star_Full.png", lambda: progress_star(True))


SOFA_W, SOFA_H = 440, 300


@gen.picture("PV_Object_7.png")
def sofa():
    # A sofa at the front of the room; the baby peeks over its right arm.
    d = Obj(SOFA_W, SOFA_H, 382, 242).d
    with d.group("scale(%s)" % K):
        d.blob(rrect(40, 80, 360, 120, 44), "sky", sw=SW)
        d.blob(rrect(10, 120, 90, 150, 36), "blue", sw=SW)
        d.blob(rrect(340, 120, 90, 150, 36), "blue", sw=SW)
        d.blob(rrect(70, 170, 300, 90, 24), "sky", sw=SW)
        d.line(path("M220 176 V256"), "outline", sw=4, opacity=0.6)
        for x in (30, 392):
            d.blob(rrect(x, 264, 18, 30, 6), "wood", sw=3, light=False)
    return d.svg()


@gen.picture("PV_Object_8.png")
def ball_and_blocks():
    # In front of the sofa's left end: a beach ball and blocks the baby hides behind.
    d = Obj(SOFA_W, SOFA_H, 382, 242).d
    with d.group("scale(%s)" % K):
        cx, cy, r = 120, 220, 72
        d.blob(circle(cx, cy, r), "white", sw=SW)
        for (c, a) in (("red", 0), ("yellow", 120), ("blue", 240)):
            with d.group("rotate(%s %s %s)" % (a, cx, cy)):
                d.fill(path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (cx, cy - r, cx + 40, cy - 20, cx + 62, cy + 36,
                                                                  cx + 20, cy + 4, cx, cy - r)), c)
        d.line(circle(cx, cy, r), "outline", sw=SW)
        sa.block(d, 235, 262, 60, "mint", emblem=None)
    return d.svg()


# --- help popup: shown at 0.6, close button at (902, 830) of its own space ---------

HELP_W, HELP_H = 1000, 920


@gen.picture("HelpBox.png")
def help_box():
    d = art.Svg(HELP_W, HELP_H, sw=12)
    d.fill(rrect(34, 44, HELP_W - 60, HELP_H - 60, 74), "shadow", opacity=0.25)
    d.blob(rrect(24, 24, HELP_W - 48, HELP_H - 48, 74), "cream", depth=22, light=False)
    d.line(rrect(56, 56, HELP_W - 112, HELP_H - 112, 52), "wood", sw=6, opacity=0.55)
    d.blob(rrect_c(HELP_W / 2, 140, 620, 130, 60), "purple", depth=14)
    d.text(HELP_W / 2, 168, "Find the baby!", 70, c="white", sw=10)
    # The baby's face peeking over a chest, tap ripples and the tapping hand.
    for r in (150, 175):
        d.line(circle(460, 440, r), "white", sw=8, opacity=0.9)
    sa.baby_head(d, 460, 440, 120)
    d.blob(rrect(230, 510, 460, 230, 30), "red", depth=14)
    d.blob(rrect(210, 490, 500, 70, 24), "coral", depth=10)
    d.blob(art.star(460, 650, 50), "yellow", sw=8, depth=5)
    hx, hy = 600, 430
    with d.group("rotate(-18 %s %s)" % (hx, hy)):
        d.blob(rrect_c(hx, hy + 60, 48, 130, 24), "white", light=False)
        d.blob(rrect_c(hx + 36, hy + 170, 150, 150, 56), "white", depth=10, light=False)
        d.blob(rrect_c(hx + 40, hy + 262, 110, 44, 18), "sky", light=False, sw=8)
    for (x, y, r) in ((170, 300, 36), (820, 300, 30), (170, 800, 30), (820, 780, 36)):
        d.blob(art.star(x, y, r), "yellow", sw=7, depth=4)
    return d.svg()


gen.run()
