"""Pictures of the toy workshop: the playroom, the five toys in the room (broken and mended), the
think bubbles, the repair popups with their parts, and the side panel's tools.

The popups are 960 x 1420 cards shown at scale 0.6; the pictures that fill a whole popup (the
teddy, the robot, the finished bunny and car) are drawn on a canvas of the popup's size, so
they are written in the popup's own coordinates (y up, see `pp`) and line up with the places
where the scene puts the parts, slots and wires."""

import math

from pnassets import art
from pnassets.art import circle, ellipse, path, rrect, rrect_c, smooth
from pnassets.gen import Generator

gen = Generator()

PW, PH = 960, 1420  # popup card


def pp(x, y):
    """Popup coordinates (y up) to SVG pixels (y down)."""
    return x, PH - y


def rot(shape, deg, cx, cy):
    return shape.rotated(deg, cx, cy)


def poly(points, k=0.45):
    return smooth(points, k=k)


SLOT_FILL = "#d9d2e0"  # a part's empty place: a light silhouette with a dashed edge


def part_shape(d, shape, colour, sw, black, **blob):
    """A toy part's shape: in colour in the house style, or (black) as the light, dash-edged
    silhouette that marks where the part goes."""
    if black:
        d.fill(shape, SLOT_FILL)
        d.add(shape.el(fill="none", stroke=art.col("outline"), stroke_width=art.fmt(sw * 0.6),
                       stroke_dasharray="%s %s" % (art.fmt(sw * 1.9), art.fmt(sw * 1.3)), stroke_linecap="round",
                       stroke_linejoin="round", opacity="0.65"))
    else:
        d.blob(shape, colour, sw=sw, **blob)


# ---------------------------------------------------------------- toys, drawn at any size


def teddy(d, cx, cy, k, torn=False, patched=False, stitched=False):
    """A sitting teddy bear centred at (cx, cy), about 600 x 900 pixels at k = 1."""
    brown, muzzle = "wood", "tan"
    # Legs and feet.
    for sx in (-1, 1):
        d.blob(ellipse(cx + sx * 190 * k, cy + 330 * k, 120 * k, 95 * k), brown)
        d.blob(ellipse(cx + sx * 200 * k, cy + 345 * k, 62 * k, 52 * k), muzzle, shade=False)
    # Arms.
    for sx in (-1, 1):
        arm = rrect_c(cx + sx * 260 * k, cy + 20 * k, 120 * k, 280 * k, 60 * k)
        d.blob(rot(arm, -sx * 28, cx + sx * 260 * k, cy + 20 * k), brown)
    # Body.
    d.blob(ellipse(cx, cy + 60 * k, 235 * k, 290 * k), brown)
    d.blob(ellipse(cx + 10 * k, cy + 110 * k, 150 * k, 170 * k), muzzle, shade=False)
    # Head.
    for sx in (-1, 1):
        d.blob(circle(cx + sx * 165 * k, cy - 470 * k, 78 * k), brown)
        d.fill(circle(cx + sx * 165 * k, cy - 470 * k, 42 * k), "pink.light")
    d.blob(circle(cx, cy - 330 * k, 215 * k), brown)
    d.blob(ellipse(cx, cy - 265 * k, 95 * k, 70 * k), muzzle, shade=False)
    d.fill(ellipse(cx, cy - 295 * k, 34 * k, 24 * k), "ink")
    d.line(path("M%s %s Q%s %s %s %s" % (cx - 40 * k, cy - 240 * k, cx, cy - 205 * k, cx + 40 * k, cy - 240 * k)),
           "ink", sw=9 * k)
    for sx in (-1, 1):
        d.fill(circle(cx + sx * 82 * k, cy - 380 * k, 26 * k), "ink")
        d.fill(circle(cx + sx * 82 * k - 8 * k, cy - 390 * k, 9 * k), "white")
        d.fill(ellipse(cx + sx * 130 * k, cy - 300 * k, 32 * k, 18 * k), "blush", opacity=0.6)
    # The belly's tear (or its mend) sits at (+30, +120) from the centre.
    bx, by = cx + 30 * k, cy + 110 * k
    if torn:
        hole(d, bx, by, k)
    if patched:
        patch(d, bx, by, k)
    if stitched:
        for i in range(6):
            x = bx - 90 * k + i * 36 * k
            d.line(path("M%s %s L%s %s" % (x - 8 * k, by - 22 * k, x + 8 * k, by + 22 * k)), "ink", sw=8 * k)


def hole(d, cx, cy, k):
    """A torn hole with stuffing peeking out, about 200 x 130 at k = 1."""
    tear = poly([(cx - 95 * k, cy - 20 * k), (cx - 60 * k, cy - 55 * k), (cx - 10 * k, cy - 42 * k),
                 (cx + 40 * k, cy - 62 * k), (cx + 92 * k, cy - 25 * k), (cx + 80 * k, cy + 30 * k),
                 (cx + 30 * k, cy + 55 * k), (cx - 30 * k, cy + 45 * k), (cx - 85 * k, cy + 40 * k)], k=0.3)
    d.blob(tear, "#8a5a3a", shade=False, light=False, sw=7 * k)
    for (dx, dy, r) in ((-40, 0, 30), (0, -12, 34), (40, 5, 28), (-5, 22, 24)):
        d.blob(circle(cx + dx * k, cy + dy * k, r * k), "white", shade=True, light=False, sw=5 * k)


def patch(d, cx, cy, k, w=190, h=130):
    """A square cloth patch, pink with white dots."""
    shape = rot(rrect_c(cx, cy, w * k, h * k, 22 * k), -4, cx, cy)
    d.blob(shape, "pink", sw=8 * k)
    for i in range(3):
        for j in range(2):
            d.fill(circle(cx + (i - 1) * 52 * k, cy + (j - 0.5) * 48 * k, 11 * k), "white", opacity=0.9)
    d.line(rot(rrect_c(cx, cy, (w - 30) * k, (h - 30) * k, 14 * k), -4, cx, cy), "white", sw=4 * k, opacity=0.8)


def robot(d, cx, cy, k, open_panel=True, happy=False):
    """A robot with a big screen head, about 640 x 1240 at k = 1 (head centre at cy - 260 k)."""
    hx, hy = cx, cy - 260 * k
    # Legs, body, arms.
    for sx in (-1, 1):
        d.blob(rrect_c(cx + sx * 100 * k, cy + 480 * k, 90 * k, 200 * k, 30 * k), "silver")
        d.blob(rrect_c(cx + sx * 110 * k, cy + 585 * k, 150 * k, 60 * k, 28 * k), "navy")
        arm = rrect_c(cx + sx * 280 * k, cy + 170 * k, 80 * k, 300 * k, 40 * k)
        d.blob(rot(arm, -sx * 18, cx + sx * 280 * k, cy + 170 * k), "silver")
        d.blob(circle(cx + sx * 320 * k, cy + 320 * k, 55 * k), "orange")
    d.blob(rrect_c(cx, cy + 200 * k, 420 * k, 400 * k, 60 * k), "sky")
    d.blob(rrect_c(cx, cy + 220 * k, 220 * k, 170 * k, 30 * k), "white", shade=False)
    for i, c in enumerate(("red", "yellow", "green")):
        d.blob(circle(cx - 60 * k + i * 60 * k, cy + 220 * k, 24 * k), c, light=False, sw=6 * k)
    # Neck and head.
    d.blob(rrect_c(cx, cy - 20 * k, 120 * k, 60 * k, 14 * k), "silver", light=False)
    d.line(path("M%s %s L%s %s" % (hx, hy - 220 * k, hx, hy - 290 * k)), "outline", sw=12 * k)
    d.blob(circle(hx, hy - 290 * k, 30 * k), "red")
    for sx in (-1, 1):
        d.blob(rrect_c(hx + sx * 330 * k, hy, 60 * k, 140 * k, 24 * k), "orange")
    d.blob(rrect_c(hx, hy, 620 * k, 460 * k, 80 * k), "sky")
    if open_panel:
        d.blob(rrect_c(hx, hy, 520 * k, 370 * k, 50 * k), "night", shade=False, light=False)
        for i in range(5):
            y = hy - 140 * k + i * 70 * k
            d.line(path("M%s %s L%s %s" % (hx - 230 * k, y, hx + 230 * k, y)), "navy", sw=6 * k, opacity=0.7)
        for (dx, dy) in ((-40, -150), (60, 150), (0, 20)):
            d.fill(circle(hx + dx * k, hy + dy * k, 14 * k), "lime", opacity=0.8)
    else:
        d.blob(rrect_c(hx, hy, 520 * k, 370 * k, 50 * k), "mint", shade=False)
        for sx in (-1, 1):
            d.fill(circle(hx + sx * 120 * k, hy - 40 * k, 48 * k), "ink")
            d.fill(circle(hx + sx * 120 * k - 14 * k, hy - 56 * k, 16 * k), "white")
        mouth = "M%s %s Q%s %s %s %s" % (hx - 110 * k, hy + 70 * k, hx, hy + (160 if happy else 90) * k,
                                         hx + 110 * k, hy + 70 * k)
        d.line(path(mouth), "ink", sw=14 * k)


# Toy 3: a bunny tumbler in five parts, placed in popup coordinates (y up).
BUNNY = {
    1: (520.33, 1069.66),  # right ear
    2: (578.67, 899.66),  # head
    3: (413.67, 957.99),  # left ear
    4: (493.67, 638),  # body
    5: (500.33, 474.66),  # rocker base
}
BUNNY_SIZE = {1: (150, 280), 2: (330, 290), 3: (260, 230), 4: (380, 330), 5: (470, 170)}


def bunny_part(d, n, cx, cy, k=1.0, black=False):
    """One part of the bunny centred at SVG (cx, cy)."""
    sw = 9 * k

    if n in (1, 3):
        ang = -12 if n == 1 else -55
        ear = rot(ellipse(cx, cy, 52 * k, 118 * k), ang, cx, cy)
        part_shape(d, ear, "white", sw, black)
        if not black:
            d.fill(rot(ellipse(cx, cy + 8 * k, 26 * k, 84 * k), ang, cx, cy), "pink.light")
    elif n == 2:
        part_shape(d, ellipse(cx, cy, 150 * k, 128 * k), "white", sw, black)
        if not black:
            for sx in (-1, 1):
                d.fill(circle(cx + sx * 55 * k, cy - 15 * k, 18 * k), "ink")
                d.fill(circle(cx + sx * 55 * k - 6 * k, cy - 22 * k, 6 * k), "white")
                d.fill(ellipse(cx + sx * 90 * k, cy + 30 * k, 26 * k, 15 * k), "blush", opacity=0.7)
            d.blob(ellipse(cx, cy + 22 * k, 18 * k, 13 * k), "rose", shade=False, light=False, sw=5 * k)
            d.line(path("M%s %s Q%s %s %s %s" % (cx - 28 * k, cy + 50 * k, cx, cy + 70 * k, cx + 28 * k,
                                                 cy + 50 * k)), "ink", sw=6 * k)
    elif n == 4:
        part_shape(d, ellipse(cx, cy, 175 * k, 150 * k), "lilac", sw, black)
        if not black:
            d.blob(ellipse(cx, cy + 20 * k, 95 * k, 85 * k), "white", shade=False, sw=6 * k)
            for sx in (-1, 1):
                d.blob(circle(cx + sx * 142 * k, cy - 20 * k, 40 * k), "white", sw=6 * k)
    elif n == 5:
        base = path("M%s %s L%s %s Q%s %s %s %s Z" % (cx - 220 * k, cy - 60 * k, cx + 220 * k, cy - 60 * k,
                                                      cx, cy + 150 * k, cx - 220 * k, cy - 60 * k),
                    (cx - 220 * k, cy - 60 * k, 440 * k, 140 * k))
        part_shape(d, base, "yellow", sw, black)
        if not black:
            for i in range(-2, 3):
                d.fill(circle(cx + i * 70 * k, cy - 10 * k, 12 * k), "orange")


def bunny_whole(d, ox, oy, k):
    """The whole bunny, with part centres mapped by (ox + x k, oy - y k) from popup coordinates."""
    for n in (5, 4, 3, 1, 2):
        x, y = BUNNY[n]
        bunny_part(d, n, ox + x * k, oy - y * k, k)


# The car: six parts, facing left, in popup coordinates.
CAR = {
    1: (333.67, 658),  # front wheel
    2: (202, 726.33),  # bumper with headlight
    3: (437, 786.33),  # door
    4: (303.67, 806.33),  # bonnet
    5: (562, 781.33),  # back with the rear window
    6: (657, 676.33),  # rear wheel
}
CAR_SIZE = {1: (160, 160), 2: (170, 140), 3: (220, 210), 4: (230, 170), 5: (240, 240), 6: (180, 180)}


# Each part's drawn size, so that the parts sit side by side with a small gap between them
# (the places are the scene's; only the drawings decide how they fit): the bumper under the
# bonnet at the front, then the door, then the back with an arch over the rear wheel.
CAR_BUMPER = (128, 78)
CAR_BONNET = (164, 66)
CAR_DOOR = (86, 170)
CAR_BACK = (146, 160)
CAR_WHEEL_R = {1: 54, 6: 58}
CAR_ARCH_R = 66  # the back's wheel arch, round the rear wheel


def car_back_shape(cx, cy, k):
    """The back of the car: a rounded block with its lower right corner cut by the wheel arch."""
    hw, hh = CAR_BACK[0] / 2, CAR_BACK[1] / 2
    wx, wy = CAR[6][0] - CAR[5][0], -(CAR[6][1] - CAR[5][1])  # the rear wheel, from the back's centre
    r = CAR_ARCH_R
    y_right = wy - math.sqrt(r * r - (wx - hw) ** 2)
    x_bottom = wx - math.sqrt(r * r - (wy - hh) ** 2)
    c = 18

    def p(x, y):
        return "%s %s" % (art.fmt(cx + x * k), art.fmt(cy + y * k))

    d = ("M%s L%s Q%s %s L%s A%s %s 0 0 0 %s L%s Q%s %s L%s Q%s %s Z" % (
        p(-hw + c, -hh), p(hw - c, -hh), p(hw, -hh), p(hw, -hh + c), p(hw, y_right), art.fmt(r * k), art.fmt(r * k),
        p(x_bottom, hh), p(-hw + c, hh), p(-hw, hh), p(-hw, hh - c), p(-hw, -hh + c), p(-hw, -hh), p(-hw + c, -hh)))
    return path(d, (cx - hw * k, cy - hh * k, 2 * hw * k, 2 * hh * k))


def car_part(d, n, cx, cy, k=1.0, black=False):
    sw = 9 * k
    if n in (1, 6):
        r = CAR_WHEEL_R[n] * k
        part_shape(d, circle(cx, cy, r), "ink", sw, black, shade=False, light=False)
        if not black:
            d.blob(circle(cx, cy, r * 0.55), "silver", sw=6 * k)
            d.fill(circle(cx, cy, r * 0.18), "grey")
    elif n == 2:
        w, h = CAR_BUMPER
        part_shape(d, rrect_c(cx, cy, w * k, h * k, 30 * k), "red", sw, black)
        if not black:
            d.blob(circle(cx - 30 * k, cy - 8 * k, 18 * k), "butter", shade=False, sw=5 * k)
            d.blob(rrect_c(cx + 8 * k, cy + 24 * k, 96 * k, 16 * k, 8 * k), "silver", shade=False, light=False,
                   sw=5 * k)
    elif n == 3:
        w, h = CAR_DOOR
        part_shape(d, rrect_c(cx, cy, w * k, h * k, 18 * k), "red", sw, black)
        if not black:
            d.blob(rrect_c(cx, cy - 38 * k, 60 * k, 62 * k, 14 * k), "sky.light", shade=False, sw=6 * k)
            d.blob(rrect_c(cx + 16 * k, cy + 26 * k, 30 * k, 12 * k, 6 * k), "silver", shade=False, light=False,
                   sw=4 * k)
    elif n == 4:
        w, h = CAR_BONNET
        part_shape(d, rrect_c(cx, cy, w * k, h * k, 26 * k), "red", sw, black)
        if not black:
            for i in (-1, 0, 1):
                d.line(path("M%s %s L%s %s" % (cx - 46 * k, cy + i * 16 * k, cx + 46 * k, cy + i * 16 * k)),
                       "red.deep", sw=5 * k)
    elif n == 5:
        part_shape(d, car_back_shape(cx, cy, k), "red", sw, black)
        if not black:
            d.blob(rrect_c(cx - 10 * k, cy - 34 * k, 100 * k, 60 * k, 16 * k), "sky.light", shade=False, sw=6 * k)
            d.blob(circle(cx - 52 * k, cy + 44 * k, 12 * k), "orange", shade=False, light=False, sw=4 * k)


def car_whole(d, ox, oy, k):
    for n in (5, 3, 4, 2, 6, 1):
        x, y = CAR[n]
        car_part(d, n, ox + x * k, oy - y * k, k)


def ball(d, cx, cy, r, squash=1.0, flat=False):
    """A beach ball of radius r; `squash` < 1 makes it lower and wider (under-inflated)."""
    rx, ry = r * (1 + 0.35 * (1 - squash)), r * squash
    shape = ellipse(cx, cy + r - ry, rx, ry)
    d.blob(shape, "white", shade=False, light=False)
    cid = d.clip(shape)
    colours = ("red", "yellow", "blue", "green", "orange", "purple")
    for i, c in enumerate(colours):
        a0 = math.radians(i * 60 - 90)
        a1 = math.radians(i * 60 - 60)
        d.add('<g clip-path="%s">%s</g>' % (cid, path(
            "M%s %s L%s %s L%s %s Z" % (cx, cy + r - ry, cx + 3 * rx * math.cos(a0), cy + r - ry + 3 * ry * math.sin(a0),
                                        cx + 3 * rx * math.cos(a1), cy + r - ry + 3 * ry * math.sin(a1))).el(
            fill=art.paint(c))))
    d.fill(ellipse(cx, cy + r - ry, rx * 0.22, ry * 0.22), "white")
    if flat:
        for i in range(4):
            x = cx - rx * 0.6 + i * rx * 0.4
            d.line(path("M%s %s q%s %s %s %s" % (x, cy + r - ry * 0.6, rx * 0.08, ry * 0.3, 0, ry * 0.7)),
                   "outline", sw=5, opacity=0.5)
    d.fill(ellipse(cx - rx * 0.45, cy + r - ry * 1.45, rx * 0.22, ry * 0.12), "white", opacity=0.7)
    d.line(shape, "outline")


def pump(d, cx, cy, k=1.0, handle=0.0):
    """A floor pump, about 170 x 380 at k = 1; `handle` 0 up, 1 pushed down."""
    top = cy - 160 * k + handle * 70 * k
    d.line(path("M%s %s L%s %s" % (cx, top, cx, cy - 60 * k)), "silver.shade", sw=16 * k)
    d.blob(rrect_c(cx, top, 150 * k, 34 * k, 17 * k), "orange", sw=8 * k)
    d.blob(rrect_c(cx, cy + 40 * k, 80 * k, 240 * k, 30 * k), "blue", sw=8 * k)
    d.blob(rrect_c(cx, cy + 40 * k, 30 * k, 170 * k, 15 * k), "sky", shade=False, light=False, sw=4 * k)
    d.blob(rrect_c(cx, cy + 170 * k, 160 * k, 30 * k, 14 * k), "navy", sw=8 * k)
    d.line(path("M%s %s C%s %s %s %s %s %s" % (cx + 30 * k, cy + 120 * k, cx + 90 * k, cy + 120 * k, cx + 70 * k,
                                                cy - 20 * k, cx + 75 * k, cy - 60 * k)), "ink", sw=10 * k)
    d.blob(rrect_c(cx + 75 * k, cy - 70 * k, 20 * k, 34 * k, 6 * k), "silver", shade=False, light=False, sw=5 * k)


def needle(d, cx, tip_y, k=1.0, dip=0.0):
    """A sewing needle pointing down with its tip at (cx, tip_y); dip pushes it into the cloth."""
    tip = tip_y + dip
    top = tip - 190 * k
    shape = path("M%s %s L%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        cx, tip, cx + 10 * k, top + 40 * k, cx + 10 * k, top, cx, top, cx - 10 * k, top, cx - 10 * k, top + 40 * k),
        (cx - 10 * k, top, 20 * k, 190 * k))
    d.blob(shape, "silver", sw=6 * k, shade=False)
    d.fill(ellipse(cx, top + 18 * k, 4 * k, 10 * k), "outline")
    d.line(path("M%s %s C%s %s %s %s %s %s" % (cx, top + 18 * k, cx + 50 * k, top - 30 * k, cx + 70 * k,
                                                top + 60 * k, cx + 40 * k, top + 110 * k)), "rose", sw=7 * k)


# ---------------------------------------------------------------- room

@gen.picture("V11_BG.png")
def background():
    d = art.Svg(640, 1136, sw=6)
    floor_top = 1136 - 470
    d.fill(rrect(0, 0, 640, floor_top, 0), d.lin([(0, "lilac.light"), (1, "wall")]))
    for x in range(0, 660, 64):
        d.line(path("M%s 0 L%s %s" % (x, x, floor_top)), "white", sw=10, opacity=0.35)
    for i, (x, y) in enumerate(((40, 330), (600, 320), (330, 360), (470, 250), (180, 250))):
        art.twinkle(d, x, y, 16, "yellow.light", opacity=0.8)
    # Bunting across the top right and a little framed star picture under it.
    d.line(path("M230 30 Q435 95 640 40"), "outline", sw=5)
    for i, c in enumerate(("pink", "yellow", "mint", "sky", "lilac", "orange", "pink")):
        t = (i + 0.5) / 7
        x = 230 + 410 * t
        y = (1 - t) ** 2 * 30 + 2 * (1 - t) * t * 95 + t * t * 40
        d.blob(path("M%s %s L%s %s L%s %s Z" % (x - 22, y, x + 22, y, x, y + 46), (x - 22, y, 44, 46)), c,
               shade=False, sw=5)
    d.blob(rrect_c(590, 150, 74, 74, 12), "wood", shade=False, light=False, sw=6)
    d.fill(rrect_c(590, 150, 54, 54, 6), "sky.light")
    art.twinkle(d, 590, 150, 20, "yellow", outline="outline", sw=3)
    # Shelves at the top left for the robot, the bunny and the car.
    for (x0, x1, y) in ((10, 330, 1136 - 940), (10, 200, 1136 - 820)):
        d.blob(rrect(x0, y, x1 - x0, 20, 8), "wood", light=False, depth=5)
        for bx in (x0 + 30, x1 - 30):
            d.blob(path("M%s %s L%s %s L%s %s Z" % (bx - 14, y + 20, bx + 14, y + 20, bx, y + 50),
                        (bx - 14, y + 20, 28, 30)), "wood", shade=False, light=False, sw=5)
    # Floor and rug.
    d.fill(rrect(0, floor_top, 640, 470, 0), d.lin([(0, "tan"), (1, "floor")]))
    d.line(path("M0 %s L640 %s" % (floor_top, floor_top)), "outline", sw=6)
    for y in (floor_top + 90, floor_top + 200, floor_top + 330):
        d.line(path("M0 %s L640 %s" % (y, y)), "floor_line", sw=4)
    d.blob(ellipse(330, 1136 - 200, 300, 110), "mint.light", shade=False, light=False, sw=5)
    d.line(ellipse(330, 1136 - 200, 260, 84), "white", sw=6, opacity=0.9)
    # A little stool for the teddy.
    d.blob(rrect_c(557, 1136 - 560, 190, 36, 16), "pink", light=False, depth=6)
    for sx in (-1, 1):
        d.blob(rrect_c(557 + sx * 70, 1136 - 500, 22, 100, 10), "pink.shade", shade=False, light=False, sw=5)
    return d.svg()


def toy_car(d, w, h):
    """The mended car on the shelf: one toy car, its body, cabin and bumpers of a piece, its two
    wheels standing on the shelf."""
    ground = h - CAR_ON_SHELF
    r = 21
    wheels = (64, 178)
    body = smooth([(18, ground - 30), (20, ground - 62), (46, ground - 70), (76, ground - 72), (96, ground - 110),
                   (166, ground - 110), (186, ground - 72), (214, ground - 66), (224, ground - 44),
                   (222, ground - 24), (206, ground - 18), (34, ground - 18)], k=0.35)
    d.blob(body, "red", depth=7, light_box=(44, ground - 104, 90, 14))
    # The cabin's two windows and the door line between them.
    for (x0, x1) in ((104, 132), (140, 168)):
        win = smooth([(x0, ground - 74), (x0 + (4 if x0 == 104 else 0), ground - 100), (x1 - (0 if x0 == 104 else 6),
                     ground - 100), (x1, ground - 74)], k=0.25)
        d.blob(win, "sky.light", shade=False, light=False, sw=5)
    d.line(path("M136 %s L136 %s" % (ground - 70, ground - 28)), "red.deep", sw=5)
    d.blob(rrect_c(150, ground - 50, 16, 6, 3), "silver", shade=False, light=False, sw=3)
    # A headlight at the front (right), a rear light, and the bumpers.
    d.blob(circle(214, ground - 52, 8), "butter", shade=False, sw=4)
    d.blob(rrect_c(24, ground - 50, 10, 14, 4), "orange", shade=False, light=False, sw=3)
    for x0, x1 in ((196, 226), (14, 44)):
        d.blob(rrect(x0, ground - 30, x1 - x0, 12, 6), "silver", shade=False, light=False, sw=5)
    # The wheels, in their arches, on the ground line.
    for x in wheels:
        d.blob(circle(x, ground - r, r), "ink", shade=False, light=False, sw=6)
        d.blob(circle(x, ground - r, r * 0.5), "silver", shade=False, sw=4)
        d.fill(circle(x, ground - r, r * 0.16), "grey")


# The car's picture is shown at scale 0.5 centred at (104, 864) and the shelf's top is at y 820: in
# a picture 190 px tall the shelf lies 7 px above its bottom edge.
CAR_ON_SHELF = 7


def room_toy(n, mended):
    sizes = {1: (240, 300), 2: (170, 250), 3: (190, 250), 4: (240, 190), 5: (220, 220)}
    w, h = sizes[n]
    d = art.Svg(w, h, sw=9)
    if n == 1:
        teddy(d, w / 2, h * 0.55, 0.28, torn=not mended, stitched=mended, patched=mended)
    elif n == 2:
        robot(d, w / 2, h * 0.5, 0.18, open_panel=not mended, happy=mended)
        if not mended:
            for (x, y) in ((w * 0.25, h * 0.12), (w * 0.8, h * 0.2)):
                art.twinkle(d, x, y, 16, "yellow", outline="outline", sw=3)
    elif n == 3:
        k = 0.28
        ox, oy = w / 2 - 500 * k, h / 2 + 772 * k
        if mended:
            bunny_whole(d, ox, oy, k)
        else:
            # Fallen apart: the base and body stand, the head and ears lie beside them.
            for p in (5, 4):
                x, y = BUNNY[p]
                bunny_part(d, p, ox + x * k, oy - y * k, k)
            bunny_part(d, 2, w * 0.7, h * 0.82, 0.26)
            bunny_part(d, 1, w * 0.2, h * 0.82, 0.2)
    elif n == 4:
        k = 0.36
        ox, oy = w / 2 - 435 * k, h / 2 + 735 * k
        if mended:
            toy_car(d, w, h)
        else:
            # The broken car as it was drawn in a 150 px picture, lowered onto the shelf.
            h0 = 150
            ox, oy = w / 2 - 435 * k, h0 / 2 + 735 * k
            with d.group("translate(0 %s)" % (h - CAR_ON_SHELF - 137)):
                with d.group("rotate(-8 %s %s)" % (w / 2, h0 / 2)):
                    for p in (5, 3, 4, 2, 6):
                        x, y = CAR[p]
                        car_part(d, p, ox + x * k, oy - y * k, k)
                car_part(d, 1, w * 0.14, h0 * 0.82, 0.3)
    elif n == 5:
        if mended:
            ball(d, w / 2, h / 2, 95)
        else:
            # Flat and spread out, but still inside the picture.
            ball(d, w / 2, h / 2, 86, squash=0.45, flat=True)
    return d.svg()


for _n in range(1, 6):
    gen.picture("V11_BG_Toy%d_1.png" % _n, lambda n=_n: room_toy(n, False))
    gen.picture("V11_BG_Toy%d_2.png" % _n, lambda n=_n: room_toy(n, True))


def think(n):
    """A cloud of thought with the broken toy inside; its little puffs trail to the lower left."""
    w, h = 300, 280
    d = art.Svg(w, h, sw=8)
    d.blob(circle(40, 262, 12), "white", light=False, sw=6)
    d.blob(circle(70, 232, 19), "white", light=False, sw=7)
    d.union(art.cloud_parts(160, 120, 250, 190), "white")
    toy = room_toy(n, False)
    tw, th = {1: (240, 300), 2: (170, 250), 3: (190, 250), 4: (240, 150), 5: (220, 220)}[n]
    k = min(170 / tw, 150 / th)
    inner = toy.split(">", 1)[1].rsplit("</svg>", 1)[0]
    # The toy's own gradient and clip ids must not clash with the cloud's.
    inner = inner.replace('id="', 'id="t').replace("url(#", "url(#t")
    d.add('<g transform="translate(%s %s) scale(%s)">%s</g>' % (160 - tw * k / 2, 120 - th * k / 2, k, inner))
    return d.svg()


for _n in range(1, 6):
    gen.picture("V11_Think_%d.png" % _n, lambda n=_n: think(n))


# ---------------------------------------------------------------- popups

@gen.picture("V11_Popup.png")
def popup_card():
    d = art.Svg(PW, PH, sw=14)
    d.blob(rrect(12, 12, PW - 24, PH - 24, 70), "cream", depth=18, light=False)
    d.line(rrect(48, 48, PW - 96, PH - 96, 48), "peach", sw=8, opacity=0.8)
    for i in range(9):
        x = 110 + i * 95
        d.fill(circle(x, 90, 10), "peach", opacity=0.6)
        d.fill(circle(x, PH - 90, 10), "peach", opacity=0.6)
    return d.svg()


@gen.picture("V11_Toy.png")
def popup_teddy():
    d = art.Svg(PW, PH, sw=14)
    # The belly's centre (+30, +110 at k = 1) lands on the tear at (510.33, 601.33).
    x, y = pp(510.33 - 30, 601.33)
    teddy(d, x, y - 110, 1.0)
    return d.svg()


@gen.picture("V11_Toy_Cutted_Cloth.png")
def cut_cloth():
    d = art.Svg(220, 150, sw=9)
    hole(d, 110, 75, 1.0)
    return d.svg()


@gen.picture("V11_Toy_Cloth_Part.png")
def cloth_part():
    d = art.Svg(220, 160, sw=9)
    patch(d, 110, 80, 1.0)
    return d.svg()


@gen.picture("V11_Stiches.png")
def stitch():
    d = art.Svg(24, 56, sw=6)
    d.line(path("M8 6 L16 50"), "ink", sw=7)
    return d.svg()


def needle_frame(i):
    """The needle in the teddy: its tip 30 pixels below the picture's centre, dipping in and out."""
    d = art.Svg(120, 240, sw=6)
    dips = {1: 0, 2: 10, 3: 22, 4: 10, 5: 0}
    needle(d, 54, 150, 0.65, dip=dips[i])
    return d.svg()


for _i in range(1, 6):
    gen.picture("V11_Use_Niddel_%d.png" % _i, lambda i=_i: needle_frame(i))


@gen.picture("V11_Robot_Part1.png")
def popup_robot():
    d = art.Svg(PW, PH, sw=14)
    # The open head panel spans the wires' area (about x 240..760, y 880..1270 in the popup).
    x, y = pp(480, 1075)
    robot(d, x, y + 260, 1.0)
    return d.svg()


WIRE_LEFT = [(330, 1197.99), (270, 962.99), (290, 1039.66)]
WIRE_RIGHT = [(723.66, 1076.33), (680.33, 1206.33), (682, 927.99)]
WIRE_FULL = [(525.33, 1146.33), (480.33, 1086.33), (482, 986.33)]
WIRE_COL = ["blue", "red", "green"]
END_W, END_H = 160, 70
SOCKET_IN = 18  # the socket's distance from the picture's outer edge


def wire_end(n, side):
    d = art.Svg(END_W, END_H, sw=8)
    c = WIRE_COL[n]
    y = END_H / 2
    if side == "left":
        d.line(path("M%s %s C40 %s 80 %s 112 %s" % (SOCKET_IN, y + 14, y - 10, y + 10, y)), "outline", sw=26)
        d.line(path("M%s %s C40 %s 80 %s 112 %s" % (SOCKET_IN, y + 14, y - 10, y + 10, y)), c, sw=14)
        socket(d, SOCKET_IN, y + 14)
        d.blob(rrect_c(126, y, 36, 30, 8), "yellow", shade=False, light=False, sw=6)
        d.line(path("M144 %s L154 %s" % (y, y)), "orange.deep", sw=6)
    else:
        d.line(path("M%s %s C120 %s 80 %s 48 %s" % (END_W - SOCKET_IN, y + 14, y - 10, y + 10, y)), "outline",
               sw=26)
        d.line(path("M%s %s C120 %s 80 %s 48 %s" % (END_W - SOCKET_IN, y + 14, y - 10, y + 10, y)), c, sw=14)
        socket(d, END_W - SOCKET_IN, y + 14)
        d.blob(rrect_c(34, y, 36, 30, 8), "yellow", shade=False, light=False, sw=6)
        d.line(path("M16 %s L6 %s" % (y, y)), "orange.deep", sw=6)
    return d.svg()


def socket(d, x, y):
    """Where a wire comes out of the robot's panel: a round grommet."""
    d.blob(circle(x, y, 13), "grey", shade=False, light=False, sw=6)
    d.fill(circle(x, y, 6), "ink")


def wire_full(n):
    (lx, ly), (rx, ry), (fx, fy) = WIRE_LEFT[n], WIRE_RIGHT[n], WIRE_FULL[n]
    # A little wider than the two ends, so that the sockets at both ends stay inside.
    w = int(abs(rx - lx) + END_W + 24)
    h = int(abs(ry - ly) + END_H + 20)

    def loc(x, y):
        return x - fx + w / 2, (fy - y) + h / 2

    a = loc(lx - END_W / 2 + SOCKET_IN, ly - 14)
    b = loc(rx + END_W / 2 - SOCKET_IN, ry - 14)
    d = art.Svg(w, h, sw=8)
    curve = "M%s %s C%s %s %s %s %s %s" % (a[0], a[1], a[0] + w * 0.45, a[1], b[0] - w * 0.45, b[1], b[0], b[1])
    d.line(path(curve), "outline", sw=26)
    d.line(path(curve), WIRE_COL[n], sw=14)
    socket(d, *a)
    socket(d, *b)
    mx, my = loc(fx, (ly + ry) / 2)
    d.blob(rrect_c(mx, my, 40, 34, 10), "yellow", shade=False, light=False, sw=6)
    return d.svg()


for _n in range(3):
    gen.picture("WC_Left_Wire_%d.png" % (_n + 1), lambda n=_n: wire_end(n, "left"))
    gen.picture("WC_Right_Wire_%d.png" % (_n + 1), lambda n=_n: wire_end(n, "right"))
    gen.picture("WC_Full_Wire_%d.png" % (_n + 1), lambda n=_n: wire_full(n))


@gen.picture("V11_Toy_BottomPanel.png")
def bottom_panel():
    d = art.Svg(930, 180, sw=12)
    d.blob(rrect(8, 10, 914, 160, 44), "wood", depth=12)
    d.line(rrect(34, 34, 862, 112, 30), "wood.light", sw=6, opacity=0.7)
    return d.svg()


def part_picture(draw, n, size, black=False):
    w, h = size
    d = art.Svg(w, h, sw=9)
    draw(d, n, w / 2, h / 2, 1.0, black=black)
    return d.svg()


def piece_picture(draw, n, size):
    """A part as it waits in the tray: the same drawing, shrunk to fit 130 x 130."""
    w, h = size
    k = min(1.0, 130 / max(w, h))
    d = art.Svg(140, 140, sw=9)
    draw(d, n, 70, 70, k)
    return d.svg()


for _n in range(1, 6):
    gen.picture("V11_Toy2_Part_%d.png" % _n, lambda n=_n: part_picture(bunny_part, n, BUNNY_SIZE[n]))
    gen.picture("V11_Toy2_Black_Part_%d.png" % _n, lambda n=_n: part_picture(bunny_part, n, BUNNY_SIZE[n], True))
    gen.picture("V11_Toy2_Panel_Obj_%d.png" % _n, lambda n=_n: piece_picture(bunny_part, n, BUNNY_SIZE[n]))
for _n in range(1, 7):
    gen.picture("V11_Car_Part_%d.png" % _n, lambda n=_n: part_picture(car_part, n, CAR_SIZE[n]))
    gen.picture("V11_Car_Black_Part_%d.png" % _n, lambda n=_n: part_picture(car_part, n, CAR_SIZE[n], True))
    gen.picture("V11_Car_Panel_Obj_%d.png" % _n, lambda n=_n: piece_picture(car_part, n, CAR_SIZE[n]))


@gen.picture("V11_Toy2_Full.png")
def bunny_full():
    d = art.Svg(PW, PH, sw=9)
    art.twinkle(d, 250, PH - 1000, 30, "yellow", outline="outline", sw=4)
    art.twinkle(d, 760, PH - 640, 24, "yellow", outline="outline", sw=4)
    bunny_whole(d, 0, PH, 1.0)
    return d.svg()


@gen.picture("V11_Car_Full.png")
def car_full():
    d = art.Svg(PW, PH, sw=9)
    art.twinkle(d, 180, PH - 900, 30, "yellow", outline="outline", sw=4)
    art.twinkle(d, 760, PH - 900, 24, "yellow", outline="outline", sw=4)
    car_whole(d, 0, PH, 1.0)
    return d.svg()


def popup_ball(n):
    d = art.Svg(520, 520, sw=12)
    if n == 1:
        ball(d, 260, 260, 205, squash=0.35, flat=True)
    elif n == 2:
        ball(d, 260, 260, 205, squash=0.7)
    else:
        ball(d, 260, 260, 205)
    return d.svg()


for _n in range(1, 4):
    gen.picture("V11_Popup_Ball_%d.png" % _n, lambda n=_n: popup_ball(n))


def pump_picture(handle):
    d = art.Svg(180, 400, sw=8)
    pump(d, 85, 210, 1.0, handle=handle)
    return d.svg()


gen.picture("V11_AirPump_1.png", lambda: pump_picture(0.0))
gen.picture("V11_AirPump_2.png", lambda: pump_picture(0.0))
gen.picture("V11_AirPump_3.png", lambda: pump_picture(1.0))


# ---------------------------------------------------------------- side panel

@gen.picture("V11_Side_panel.png")
def side_panel():
    d = art.Svg(360, 220, sw=10)
    d.blob(rrect(8, 10, 344, 200, 48), "lilac", depth=12)
    d.blob(rrect(38, 36, 160, 150, 36), "white", shade=False, light=False, sw=6)
    for i in range(3):
        d.fill(circle(250 + i * 30, 110, 9), "lilac.shade")
    return d.svg()


@gen.picture("V11_Niddel_Thumb.png")
def needle_thumb():
    d = art.Svg(170, 170, sw=8)
    d.blob(rrect_c(62, 104, 80, 90, 14), "rose")
    for y in (76, 94, 112, 130):
        d.line(path("M26 %s L98 %s" % (y, y)), "rose.deep", sw=4, opacity=0.6)
    d.blob(rrect_c(62, 56, 100, 18, 8), "wood", shade=False, light=False, sw=6)
    d.blob(rrect_c(62, 152, 100, 18, 8), "wood", shade=False, light=False, sw=6)
    with d.group("rotate(25 112 86)"):
        needle(d, 112, 156, 0.68)
    return d.svg()


@gen.picture("V11_AirPump_Thumb.png")
def pump_thumb():
    d = art.Svg(170, 170, sw=8)
    pump(d, 82, 83, 0.45)
    return d.svg()


gen.run()
