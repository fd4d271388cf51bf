"""Shared shapes and the scene geometry of the bath's pictures.

The bath's big pictures (tub, tap, water) are placed by the scene at fixed
design points and scales; `Place` turns design points (y up) into the SVG
pixels (y down) of such a picture, so every drawing is written in the scene's
own coordinates and lines up with the numbers the scene uses.
"""

import math

from pnassets import art
from pnassets.art import Place, circle, ellipse, path, rrect, rrect_c, smooth  # noqa: F401  (Place: bathart.Place)

IS = 0.6  # Item_Scale


# --- the tub, in design points -------------------------------------------------
TUB_AT = (316, 479)
TUB_W, TUB_H = 1000, 940          # picture size of tub back, tub front and tap
OPEN = (72, 384, 566, 648, 104)   # water opening: x0, y0, x1, y1, corner radius
RIM = (40, 356, 598, 676, 132)    # outer edge of the rim
WATERLINE = 556                   # where the front water meets the baby


def tub_place():
    return Place(TUB_W, TUB_H, *TUB_AT)


def rrect_design(P, box, inset=0):
    x0, y0, x1, y1, r = box
    x0, y0, x1, y1, r = x0 + inset, y0 + inset, x1 - inset, y1 - inset, max(4, r - inset)
    (px0, py1), (px1, py0) = P.pt(x0, y0), P.pt(x1, y1)
    return rrect(px0, py0, px1 - px0, py1 - py0, P.len(r))


def tub_body(P):
    """The tub's outer wall below the rim: a deep rounded basin whose top follows
    the lower half of the rim's outer edge (so it never covers the opening)."""
    x0, y0, x1, y1, r = RIM
    side = [(598, 520), (592, 420), (570, 316), (528, 262), (462, 238), (170, 238), (104, 262), (64, 316),
            (44, 420), (40, 520)]
    top = []
    for i in range(7):  # lower-left corner of the rim, then the lower-right one
        a = math.radians(180 + 90 * i / 6)
        top.append((x0 + r + r * math.cos(a), y0 + r + r * math.sin(a)))
    for i in range(7):
        a = math.radians(270 + 90 * i / 6)
        top.append((x1 - r + r * math.cos(a), y0 + r + r * math.sin(a)))
    pts = P.pts(side + [(x0, 520)] + top + [(x1, 520)])
    d = "M%s %s" % (art.fmt(pts[0][0]), art.fmt(pts[0][1]))
    body = smooth(P.pts(side), closed=False, k=0.55)
    d = body.a["d"]
    for p in P.pts(top + [(x1, 520)]):
        d += " L%s %s" % (art.fmt(p[0]), art.fmt(p[1]))
    d += " Z"
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return path(d, (min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys)))


def wave_path(P, x0, x1, y, amp, n, close_to=None):
    """A wavy line across from x0 to x1 at design height y (down to close_to to
    make a region)."""
    pts = []
    steps = n * 8
    for i in range(steps + 1):
        X = x0 + (x1 - x0) * i / steps
        Y = y + amp * math.sin(i / steps * n * 2 * math.pi)
        pts.append(P.pt(X, Y))
    d = "M%s %s" % (art.fmt(pts[0][0]), art.fmt(pts[0][1]))
    for p in pts[1:]:
        d += " L%s %s" % (art.fmt(p[0]), art.fmt(p[1]))
    if close_to is not None:
        a, b = P.pt(x1, close_to), P.pt(x0, close_to)
        d += " L%s %s L%s %s Z" % (art.fmt(a[0]), art.fmt(a[1]), art.fmt(b[0]), art.fmt(b[1]))
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return path(d, (min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys)))


# --- small shared parts --------------------------------------------------------

def flower(d, cx, cy, r, c="pink", centre="yellow", petals=5, rot=-90, sw=None):
    sw = d.sw if sw is None else sw
    shapes = []
    for i in range(petals):
        a = math.radians(rot + 360.0 * i / petals)
        shapes.append(ellipse(cx + r * 0.55 * math.cos(a), cy + r * 0.55 * math.sin(a), r * 0.5, r * 0.42)
                      .rotated(math.degrees(a), cx + r * 0.55 * math.cos(a), cy + r * 0.55 * math.sin(a)))
    d.union(shapes, c, sw=sw, depth=r * 0.12)
    d.blob(circle(cx, cy, r * 0.3), centre, sw=sw * 0.8, depth=r * 0.06,
           light_box=(cx - r * 0.2, cy - r * 0.24, r * 0.18, r * 0.12))


def leaf(d, cx, cy, s, rot=0, c="green"):
    shape = smooth([(cx - s, cy), (cx - s * 0.2, cy - s * 0.45), (cx + s, cy), (cx - s * 0.2, cy + s * 0.45)], k=0.7)
    d.blob(shape.rotated(rot, cx, cy), c, light=False, depth=s * 0.12)


def eye(d, cx, cy, r):
    d.fill(circle(cx, cy, r), "ink")
    d.fill(circle(cx - r * 0.32, cy - r * 0.35, r * 0.36), "white")
    d.fill(circle(cx + r * 0.3, cy + r * 0.32, r * 0.14), "white")


def bubble(d, cx, cy, r, sw=None, opacity=1.0):
    sw = d.sw * 0.6 if sw is None else sw
    d.fill(circle(cx, cy, r), d.rad([(0, "white", 0.95), (0.7, "sky.light", 0.95), (1, "sky", 1)]),
           opacity=opacity)
    d.line(circle(cx, cy, r), "sky.shade", sw=sw, opacity=opacity)
    d.fill(ellipse(cx - r * 0.36, cy - r * 0.38, r * 0.3, r * 0.18).rotated(-35, cx - r * 0.36, cy - r * 0.38),
           "white", opacity=opacity)


def duck(d, cx, cy, s, c="yellow", facing=-1, ring=False):
    """A rubber duck about 2s wide; facing -1 looks left."""
    f = facing

    def p(x, y):
        return (cx + f * x * s, cy + y * s)

    if ring:
        water_ring(d, cx, cy + s * 0.5, s * 1.25, s * 0.26)
    body = smooth([p(-0.95, -0.05), p(-0.7, 0.5), p(0.2, 0.62), p(0.85, 0.3), p(0.8, -0.05), p(0.1, 0.05),
                   p(-0.6, -0.35)], k=0.7)
    # The tail sits on the far side from the head.
    d.blob(body, c, depth=s * 0.14)
    hx, hy = p(0.35, -0.38)
    d.blob(circle(hx, hy, s * 0.42), c, depth=s * 0.08,
           light_box=(hx - s * 0.25, hy - s * 0.34, s * 0.3, s * 0.16))
    beak = smooth([p(0.7, -0.42), p(1.1, -0.32), p(1.0, -0.16), p(0.68, -0.2)], k=0.6)
    d.blob(beak, "orange", light=False, depth=s * 0.05)
    ex, ey = p(0.46, -0.48)
    eye(d, ex, ey, s * 0.09)
    bx, by = p(0.2, -0.26)
    d.fill(ellipse(bx, by, s * 0.11, s * 0.07), "blush", opacity=0.8)
    wing = smooth([p(-0.45, 0.05), p(-0.05, 0.02), p(0.05, 0.25), p(-0.3, 0.35)], k=0.8)
    d.blob(wing, c, light=False, depth=s * 0.05)
    if ring:
        # The near half of the ring over the body.
        front = path("M%s %s A%s %s 0 0 0 %s %s" % (cx - s * 1.25, cy + s * 0.5, s * 1.25, s * 0.26,
                                                   cx + s * 1.25, cy + s * 0.5),
                     (cx - s * 1.25, cy + s * 0.5, s * 2.5, s * 0.26))
        d.line(front, "sky.shade", sw=d.sw * 0.9)
        d.line(front, "white", sw=d.sw * 0.35)


def water_ring(d, cx, cy, rx, ry):
    d.fill(ellipse(cx, cy, rx, ry), "sky.light", opacity=0.85)
    d.line(ellipse(cx, cy, rx, ry), "sky.shade", sw=d.sw * 0.7)


def frog(d, cx, cy, s, leaping=False):
    """A friendly green frog about 2s wide, seen from the front."""
    g = "green"
    if leaping:
        # Legs stretched down and out.
        for sx in (-1, 1):
            leg = smooth([(cx + sx * s * 0.35, cy + s * 0.3), (cx + sx * s * 0.8, cy + s * 0.75),
                          (cx + sx * s * 0.95, cy + s * 1.1), (cx + sx * s * 0.7, cy + s * 1.05),
                          (cx + sx * s * 0.4, cy + s * 0.7)], k=0.6)
            d.blob(leg, g, light=False, depth=s * 0.06)
            d.blob(ellipse(cx + sx * s * 0.88, cy + s * 1.1, s * 0.24, s * 0.1), "lime", light=False, shade=False,
                   sw=d.sw * 0.8)
    else:
        for sx in (-1, 1):
            d.blob(ellipse(cx + sx * s * 0.72, cy + s * 0.55, s * 0.38, s * 0.3), g, light=False, depth=s * 0.06)
            d.blob(ellipse(cx + sx * s * 0.9, cy + s * 0.82, s * 0.26, s * 0.1), "lime", light=False, shade=False,
                   sw=d.sw * 0.8)
    body = smooth([(cx - s * 0.75, cy + s * 0.1), (cx - s * 0.55, cy - s * 0.45), (cx, cy - s * 0.58),
                   (cx + s * 0.55, cy - s * 0.45), (cx + s * 0.75, cy + s * 0.1), (cx + s * 0.45, cy + s * 0.72),
                   (cx, cy + s * 0.8), (cx - s * 0.45, cy + s * 0.72)], k=0.75)
    d.blob(body, g, depth=s * 0.12, light_box=(cx - s * 0.5, cy - s * 0.45, s * 0.35, s * 0.16))
    d.blob(ellipse(cx, cy + s * 0.35, s * 0.42, s * 0.34), "lime", shade=False, light=False, sw=d.sw * 0.7)
    for sx in (-1, 1):
        ex, ey = cx + sx * s * 0.36, cy - s * 0.58
        d.blob(circle(ex, ey, s * 0.26), g, light=False, depth=s * 0.04)
        d.blob(circle(ex, ey, s * 0.17), "white", shade=False, light=False, sw=d.sw * 0.6)
        eye(d, ex + sx * s * 0.02, ey + s * 0.02, s * 0.1)
    # Front feet and a wide smile with rosy cheeks.
    for sx in (-1, 1):
        d.blob(ellipse(cx + sx * s * 0.3, cy + s * 0.78, s * 0.16, s * 0.08), "lime", shade=False, light=False,
               sw=d.sw * 0.7)
        d.fill(ellipse(cx + sx * s * 0.5, cy - s * 0.05, s * 0.12, s * 0.07), "blush", opacity=0.8)
    d.line(path("M%s %s Q%s %s %s %s" % (cx - s * 0.32, cy - s * 0.1, cx, cy + s * 0.14, cx + s * 0.32, cy - s * 0.1)),
           "ink", sw=d.sw * 0.7)


def shampoo_bottle(d, cx, cy, s, rot=0, squeezed=False):
    """A squeezy bottle about s wide and 2s tall, cap up (rotated clockwise by rot)."""
    with d.group("rotate(%s %s %s)" % (rot, cx, cy)):
        pinch = 0.12 if squeezed else 0
        body = smooth([(cx - s * 0.5, cy - s * 0.55), (cx - s * 0.42, cy - s * 0.75), (cx + s * 0.42, cy - s * 0.75),
                       (cx + s * 0.5, cy - s * 0.55), (cx + s * (0.52 - pinch), cy + s * 0.1),
                       (cx + s * 0.5, cy + s * 0.85), (cx - s * 0.5, cy + s * 0.85),
                       (cx - s * (0.52 - pinch), cy + s * 0.1)], k=0.5)
        d.blob(body, "lilac", depth=s * 0.1, light_box=(cx - s * 0.38, cy - s * 0.6, s * 0.16, s * 0.9), light_rot=0)
        d.blob(rrect_c(cx, cy - s * 0.88, s * 0.5, s * 0.26, s * 0.08), "rose", light=False, depth=s * 0.05)
        d.blob(rrect_c(cx, cy - s * 1.06, s * 0.16, s * 0.2, s * 0.06), "rose", light=False, shade=False,
               sw=d.sw * 0.8)
        # Label: a white oval with a bubble and a star.
        d.blob(ellipse(cx, cy + s * 0.16, s * 0.34, s * 0.38), "white", shade=False, light=False, sw=d.sw * 0.7)
        bubble(d, cx - s * 0.08, cy + s * 0.24, s * 0.13, sw=d.sw * 0.45)
        bubble(d, cx + s * 0.12, cy + s * 0.02, s * 0.09, sw=d.sw * 0.45)
        d.blob(art.star(cx + s * 0.06, cy + s * 0.36, s * 0.09), "yellow", shade=False, light=False, sw=d.sw * 0.45)
        if squeezed:
            for sx in (-1, 1):
                d.line(path("M%s %s Q%s %s %s %s" % (cx + sx * s * 0.3, cy - s * 0.2, cx + sx * s * 0.42, cy + s * 0.1,
                                                     cx + sx * s * 0.3, cy + s * 0.4)), "lilac.shade", sw=d.sw * 0.6)


def soap_bar(d, cx, cy, s, rot=-10):
    """A rounded pink soap bar about 2s wide."""
    with d.group("rotate(%s %s %s)" % (rot, cx, cy)):
        d.blob(rrect_c(cx, cy + s * 0.08, s * 2.0, s * 1.15, s * 0.45), "pink", depth=s * 0.22,
               light_box=(cx - s * 0.75, cy - s * 0.4, s * 0.7, s * 0.22))
        d.fill(rrect_c(cx, cy - s * 0.02, s * 1.35, s * 0.58, s * 0.25), "pink.light", opacity=0.8)
        d.blob(art.heart(cx, cy - s * 0.02, s * 0.22), "rose", shade=False, light=False, sw=d.sw * 0.6)


def hand_shower(d, head, grip, hose_end, s):
    """A hand shower: a big round head whose sprinkler face looks down and to the left, its
    centre at `head`; a handle down to `grip`; a hose curling on to `hose_end` (SVG pixels)."""
    hx, hy = head
    gx, gy = grip
    ex, ey = hose_end
    top = (hx + s * 0.9, hy - s * 0.45)  # the back of the head
    hose = path("M%s %s C%s %s %s %s %s %s" % (gx, gy + s * 0.9, gx + s * 0.2, gy + s * 3.2, ex - s * 2.2,
                                               ey - s * 2.6, ex, ey))
    d.line(hose, "outline", sw=s * 0.5)
    d.line(hose, "silver", sw=s * 0.3)
    for k in range(1, 9):
        t = k / 9.0
        x = (1 - t) ** 3 * gx + 3 * (1 - t) ** 2 * t * (gx + s * 0.2) + 3 * (1 - t) * t * t * (ex - s * 2.2) + t ** 3 * ex
        y = ((1 - t) ** 3 * (gy + s * 0.9) + 3 * (1 - t) ** 2 * t * (gy + s * 3.2) + 3 * (1 - t) * t * t * (ey - s * 2.6)
             + t ** 3 * ey)
        d.fill(circle(x, y, s * 0.07), "grey")
    handle = smooth([(top[0] - s * 0.3, top[1] + s * 0.3), (top[0] + s * 0.25, top[1] + s * 0.45),
                     (gx + s * 0.42, gy + s * 0.9), (gx - s * 0.42, gy + s * 0.9)], k=0.35)
    d.blob(handle, "sky", depth=s * 0.12, light_box=(gx - s * 0.2, gy - s * 1.2, s * 0.14, s * 1.6), light_rot=0)
    d.blob(rrect_c(gx, gy + s * 0.85, s * 0.95, s * 0.32, s * 0.15), "silver", light=False, shade=False,
           sw=d.sw * 0.8)
    # The head: a round cup tilted so that its sprinkler face looks down and to the left.
    d.blob(ellipse(hx + s * 0.35, hy - s * 0.2, s * 1.05, s * 0.8).rotated(-35, hx + s * 0.35, hy - s * 0.2), "sky",
           depth=s * 0.16, light_box=(hx + s * 0.1, hy - s * 0.9, s * 0.6, s * 0.25))
    face = ellipse(hx, hy, s * 0.78, s * 0.5).rotated(-35, hx, hy)
    d.blob(face, "silver", shade=False, light=False, sw=d.sw * 0.8)
    r = math.radians(-35)
    for ring, n in ((0.0, 1), (0.3, 6), (0.58, 10)):
        for i in range(n):
            a = 2 * math.pi * i / n
            ox, oy = s * 0.78 * ring * math.cos(a), s * 0.5 * ring * math.sin(a)
            d.fill(circle(hx + ox * math.cos(r) - oy * math.sin(r), hy + ox * math.sin(r) + oy * math.cos(r), s * 0.06),
                   "sky.shade")
