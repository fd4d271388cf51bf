"""Shared shapes and the scene geometry of the kitchen's pictures.

Every big picture is drawn in design points through art.Place, at the point and scale where the
scene shows it, so the art lines up with the scene's numbers: the egg bowl round (327, 415), the
oven round (249, 481), the fan round (517, 550), the fruit bowl round (449, 197), the tools at the
points where the scene holds them by their anchors.
"""

import math

from pnassets import art
from pnassets.art import Place, circle, ellipse, path, rrect, smooth

IS = 0.6  # Item_Scale
F = art.fmt


def poly_d(pts, closed=True):
    d = "M" + " L".join("%s %s" % (F(float(x)), F(float(y))) for x, y in pts)
    return d + (" Z" if closed else "")


def box_of(pts):
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return (min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys))


def design_smooth(P, pts, closed=True, k=0.5):
    return smooth(P.pts(pts), closed=closed, k=k)


def design_ellipse(P, X, Y, rx, ry):
    x, y = P.pt(X, Y)
    return ellipse(x, y, P.len(rx), P.len(ry))


def design_rrect(P, x0, y0, x1, y1, r):
    (a, b), (c, d) = P.pt(x0, y1), P.pt(x1, y0)
    return rrect(a, b, c - a, d - b, P.len(r))


def design_circle(P, X, Y, r):
    x, y = P.pt(X, Y)
    return circle(x, y, P.len(r))


# --- the egg bowl --------------------------------------------------------------
# Centre of the bowl pictures and of the egg; the mix surface is 37 higher (the scene keeps
# Bowl_Mix 37 above the bowl wherever it carries it).
BOWL_AT = (327, 415)
BOWL_PX = (558, 402)   # the steam source sits at (279, 263) px: the middle of the mix surface
RIM_Y = 462            # centre of the rim ellipse
RIM_RX, RIM_RY = 105, 24
BASE_Y = 352
MIX_Y = 452


def bowl_place():
    return Place(BOWL_PX[0], BOWL_PX[1], *BOWL_AT)


def bowl_body(P):
    """The bowl's outside below the rim: from the rim's ends down to a rounded base."""
    cx = BOWL_AT[0]
    pts = [(cx - RIM_RX, RIM_Y), (cx - RIM_RX + 6, RIM_Y - 40), (cx - 70, BASE_Y + 24), (cx - 40, BASE_Y + 6),
           (cx, BASE_Y), (cx + 40, BASE_Y + 6), (cx + 70, BASE_Y + 24), (cx + RIM_RX - 6, RIM_Y - 40),
           (cx + RIM_RX, RIM_Y)]
    body = smooth(P.pts(pts), closed=False, k=0.55)
    # Close along the front half of the rim ellipse.
    x0, y0 = P.pt(cx + RIM_RX, RIM_Y)
    x1, y1 = P.pt(cx - RIM_RX, RIM_Y)
    d = body.a["d"] + " A%s %s 0 0 1 %s %s Z" % (F(P.len(RIM_RX)), F(P.len(RIM_RY)), F(x1), F(y1))
    return path(d, box_of(P.pts(pts) + [(x0, y0 + P.len(RIM_RY))]))


# --- the oven ------------------------------------------------------------------
OVEN_AT = (249, 481)
OVEN_PX = (810, 740)
OVEN_BODY = (40, 372, 478, 690, 36)   # x0, y0, x1, y1, corner
CAVITY = (72, 394, 392, 640, 20)
DOOR = (62, 388, 400, 648, 26)         # the closed door; it turns down about its lower edge
WINDOW = (112, 411, 350, 551, 22)      # centre (231, 481): the baking glow fills it from below
HINGE_Y = 388
DOOR_DROP = 111                        # the open door reaches down to y 277
SWITCH_AT = (432, 622)


def oven_place():
    return Place(OVEN_PX[0], OVEN_PX[1], *OVEN_AT)


# --- the fan -------------------------------------------------------------------
FAN_AT = (517, 550)
FAN_PX = (340, 610)
FAN_HEAD = (530, 640)
FAN_RX, FAN_RY = 62, 84
FAN_BASE = (514, 440)
FAN_BUTTON = (470, 441)


def fan_place():
    return Place(FAN_PX[0], FAN_PX[1], *FAN_AT)


# --- the fruit bowl ------------------------------------------------------------
JUICE_AT = (449, 197)
JUICE_PX = (516, 420)   # the fruit copies sit at 126..389 x 158..281 px inside it
JUICE_RIM_DY = 72       # a deep bowl: the rim 72 above the centre, the blended fruit's surface 39
JUICE_RX, JUICE_RY = 132, 26
JUICE_BASE_DY = -106


def juice_place():
    return Place(JUICE_PX[0], JUICE_PX[1], *JUICE_AT)


# --- small parts -----------------------------------------------------------------

def egg_shape(cx, cy, rx, ry):
    """An egg: a little narrower at the top."""
    return smooth([(cx, cy - ry), (cx + rx * 0.78, cy - ry * 0.55), (cx + rx, cy + ry * 0.2),
                   (cx + rx * 0.7, cy + ry * 0.82), (cx, cy + ry), (cx - rx * 0.7, cy + ry * 0.82),
                   (cx - rx, cy + ry * 0.2), (cx - rx * 0.78, cy - ry * 0.55)], k=0.75)


def fried_egg(d, cx, cy, s, white="white", sw=None):
    """A cracked egg seen from above: a wobbly white with a round yolk."""
    pts = []
    for i in range(10):
        a = 2 * math.pi * i / 10
        r = s * (1 + 0.13 * math.sin(3 * a + 0.6) + 0.07 * math.cos(5 * a))
        pts.append((cx + r * 1.25 * math.cos(a), cy + r * 0.62 * math.sin(a)))
    d.blob(smooth(pts, k=0.6), white, sw=sw, depth=s * 0.1, light=False)
    d.blob(ellipse(cx + s * 0.08, cy - s * 0.06, s * 0.42, s * 0.3), "orange", sw=sw, depth=s * 0.06,
           light_box=(cx - s * 0.22, cy - s * 0.3, s * 0.22, s * 0.12))


def salt_grains(d, cx, cy, w, h, n=26, seed=3, r=4.0):
    """Little white grains, each with a thin grey rim."""
    rnd = _Rand(seed)
    for _ in range(n):
        x = cx + (rnd.next() - 0.5) * w
        y = cy + (rnd.next() - 0.5) * h
        d.fill(circle(x, y, r + 1.6), "grey.shade")
        d.fill(circle(x, y, r), "white")


class _Rand:
    """A tiny fixed pseudo-random sequence (the same pictures on every build)."""

    def __init__(self, seed):
        self.s = seed * 2654435761 % 4294967296 or 1

    def next(self):
        self.s = (1103515245 * self.s + 12345) % 2147483648
        return self.s / 2147483648.0


def rand(seed):
    return _Rand(seed)


def wobbly_blob(cx, cy, rx, ry, seed, n=9, amount=0.16):
    rnd = _Rand(seed)
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        k = 1 + (rnd.next() - 0.5) * 2 * amount
        pts.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    return smooth(pts, k=0.7)


def leaf(d, cx, cy, s, rot=0, c="green", sw=None):
    shape = smooth([(cx - s, cy), (cx - s * 0.2, cy - s * 0.42), (cx + s, cy), (cx - s * 0.2, cy + s * 0.42)], k=0.7)
    d.blob(shape.rotated(rot, cx, cy), c, sw=sw, light=False, depth=s * 0.12)
    d.line(path("M%s %s L%s %s" % (F(cx - s * 0.7), F(cy), F(cx + s * 0.6), F(cy))).rotated(rot, cx, cy),
           c + ".shade", sw=(sw or d.sw) * 0.5)


def banana_shape(cx, cy, length, thick, bend=0.16):
    """A banana lying on its side (SVG pixels, y down): a gentle smile, fat in the middle and
    tapering to both ends."""
    half = length / 2
    top, bottom = [], []
    n = 16
    for i in range(n + 1):
        u = -1 + 2 * i / n
        x = cx + half * u
        y = cy - bend * length * (u * u - 0.4)
        t = max(0.08, (1 - u * u) ** 0.55) * thick / 2
        top.append((x, y - t))
        bottom.append((x, y + t * 0.9))
    return smooth(top + list(reversed(bottom)), k=0.5)


def banana_centre_y(cx, cy, length, x, bend=0.16):
    """The height of the banana's middle line at x (SVG pixels)."""
    u = (x - cx) / (length / 2)
    return cy - bend * length * (u * u - 0.4)
