"""Drawing pieces shared by the shell's pictures (main screen, level and
mini-game tiles, popups): the baby's face, toys, room parts, icons."""

import math

from . import art
from .art import circle, ellipse, path, rrect, rrect_c, smooth

# --- faces -------------------------------------------------------------------


def eye(d, cx, cy, r, look=(0, 0), glints=True):
    d.blob(ellipse(cx, cy, r * 0.86, r), "ink", shade=False, light=False, sw=d.sw * 0.6)
    d.fill(ellipse(cx + look[0] + r * 0.05, cy + look[1] + r * 0.18, r * 0.5, r * 0.55), "#6b3f2a")
    if glints:
        d.fill(circle(cx - r * 0.3, cy - r * 0.38, r * 0.3), "white")
        d.fill(circle(cx + r * 0.3, cy + r * 0.32, r * 0.13), "white")


def happy_eye(d, cx, cy, r):
    """A closed, smiling eye (an arch)."""
    d.line(path("M%s %s Q%s %s %s %s" % (cx - r, cy + r * 0.3, cx, cy - r * 0.9, cx + r, cy + r * 0.3)),
           "ink", sw=d.sw * 1.1)


def cheeks(d, cx, cy, dx, r):
    for s in (-1, 1):
        d.fill(ellipse(cx + s * dx, cy, r, r * 0.62), "blush", opacity=0.75)


def smile(d, cx, cy, w, open_mouth=True):
    if open_mouth:
        m = path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
            cx - w, cy - w * 0.15, cx, cy - w * 0.05, cx + w, cy - w * 0.15,
            cx + w * 0.8, cy + w * 1.05, cx, cy + w * 1.05), (cx - w, cy - w * 0.2, 2 * w, w * 1.1))
        d.fill(m, "#b5434f")
        d.add('<g clip-path="%s">%s</g>' % (d.clip(m), ellipse(cx, cy + w * 0.95, w * 0.55, w * 0.4).el(fill=art.col("rose"))))
        d.line(m, "ink", sw=d.sw * 0.8)
    else:
        d.line(path("M%s %s Q%s %s %s %s" % (cx - w, cy, cx, cy + w * 0.8, cx + w, cy)), "ink", sw=d.sw)


def baby_head(d, cx, cy, r, skin="skin", hair="hair", mood="happy", curl=True, ears=True):
    """A round toddler head seen from the front, centred on (cx, cy)."""
    if ears:
        for s in (-1, 1):
            d.blob(circle(cx + s * r * 0.95, cy + r * 0.08, r * 0.2), skin, light=False)
            d.fill(circle(cx + s * r * 0.97, cy + r * 0.08, r * 0.1), "blush", opacity=0.5)
    d.blob(circle(cx, cy, r), skin, depth=r * 0.12, light_box=(cx - r * 0.72, cy - r * 0.55, r * 0.5, r * 0.28))
    # Hair: a soft cap on top and one curl.
    cap = path("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
        cx - r * 0.93, cy - r * 0.28,
        cx - r * 0.9, cy - r * 1.08, cx + r * 0.9, cy - r * 1.08, cx + r * 0.93, cy - r * 0.28,
        cx + r * 0.6, cy - r * 0.62, cx + r * 0.2, cy - r * 0.48, cx, cy - r * 0.66,
        cx - r * 0.25, cy - r * 0.45, cx - r * 0.62, cy - r * 0.6, cx - r * 0.93, cy - r * 0.28),
        (cx - r * 0.93, cy - r * 1.0, r * 1.86, r * 0.75))
    d.blob(cap, hair, depth=r * 0.06, light_box=(cx - r * 0.6, cy - r * 0.95, r * 0.6, r * 0.18))
    if curl:
        d.line(path("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s" % (
            cx - r * 0.05, cy - r * 0.96,
            cx - r * 0.1, cy - r * 1.3, cx + r * 0.35, cy - r * 1.3, cx + r * 0.28, cy - r * 1.08,
            cx + r * 0.22, cy - r * 0.95, cx + r * 0.08, cy - r * 1.02, cx + r * 0.12, cy - r * 1.12)),
            "outline", sw=d.sw * 1.9)
        d.line(path("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s" % (
            cx - r * 0.05, cy - r * 0.96,
            cx - r * 0.1, cy - r * 1.3, cx + r * 0.35, cy - r * 1.3, cx + r * 0.28, cy - r * 1.08,
            cx + r * 0.22, cy - r * 0.95, cx + r * 0.08, cy - r * 1.02, cx + r * 0.12, cy - r * 1.12)),
            hair, sw=d.sw * 0.9)
    face(d, cx, cy, r, mood)


def face(d, cx, cy, r, mood="happy"):
    if mood == "sleep":
        sleepy_eye(d, cx - r * 0.38, cy + r * 0.02, r * 0.2)
        sleepy_eye(d, cx + r * 0.38, cy + r * 0.02, r * 0.2)
    elif mood == "peek":
        pass
    else:
        eye(d, cx - r * 0.38, cy + r * 0.02, r * 0.2)
        eye(d, cx + r * 0.38, cy + r * 0.02, r * 0.2)
    cheeks(d, cx, cy + r * 0.34, r * 0.6, r * 0.17)
    if mood == "happy":
        smile(d, cx, cy + r * 0.33, r * 0.22)
    elif mood == "sleep":
        d.fill(ellipse(cx, cy + r * 0.42, r * 0.08, r * 0.1), "#b5434f")
    else:
        smile(d, cx, cy + r * 0.33, r * 0.18, open_mouth=False)


def sleepy_eye(d, cx, cy, r):
    d.line(path("M%s %s Q%s %s %s %s" % (cx - r, cy - r * 0.2, cx, cy + r * 0.8, cx + r, cy - r * 0.2)),
           "ink", sw=d.sw * 1.1)


# --- toys --------------------------------------------------------------------


def duck(d, cx, cy, s, c="yellow"):
    """A rubber duck facing right, about 2s wide."""
    body = smooth([(cx - s * 0.95, cy - s * 0.05), (cx - s * 0.7, cy + s * 0.5), (cx + s * 0.2, cy + s * 0.62),
                   (cx + s * 0.85, cy + s * 0.3), (cx + s * 0.8, cy - s * 0.05), (cx + s * 0.1, cy + s * 0.05),
                   (cx - s * 0.6, cy - s * 0.35)], k=0.7)
    d.blob(body, c)
    d.blob(circle(cx + s * 0.35, cy - s * 0.38, s * 0.42), c, light_box=(cx + s * 0.1, cy - s * 0.72, s * 0.3, s * 0.16))
    beak = smooth([(cx + s * 0.7, cy - s * 0.42), (cx + s * 1.08, cy - s * 0.32), (cx + s * 0.98, cy - s * 0.18),
                   (cx + s * 0.68, cy - s * 0.2)], k=0.6)
    d.blob(beak, "orange", light=False)
    d.fill(circle(cx + s * 0.44, cy - s * 0.48, s * 0.085), "ink")
    d.fill(circle(cx + s * 0.42, cy - s * 0.51, s * 0.03), "white")
    wing = smooth([(cx - s * 0.45, cy + s * 0.05), (cx - s * 0.05, cy + s * 0.02), (cx + s * 0.05, cy + s * 0.25),
                   (cx - s * 0.3, cy + s * 0.35)], k=0.8)
    d.blob(wing, c, light=False)


def balloon(d, cx, cy, rx, ry, c, string_to=None):
    if string_to:
        x2, y2 = string_to
        d.line(path("M%s %s C%s %s %s %s %s %s" % (cx, cy + ry + 10, cx - 20, cy + ry + (y2 - cy) * 0.3,
                                                    x2 + 25, cy + ry + (y2 - cy) * 0.6, x2, y2)), "outline", sw=d.sw * 0.55)
    knot = path("M%s %s L%s %s L%s %s Z" % (cx, cy + ry - 4, cx - rx * 0.16, cy + ry + rx * 0.22,
                                           cx + rx * 0.16, cy + ry + rx * 0.22))
    d.blob(knot, c, shade=False, light=False, sw=d.sw * 0.8)
    shape = smooth([(cx, cy - ry), (cx + rx * 0.95, cy - ry * 0.35), (cx + rx * 0.6, cy + ry * 0.7), (cx, cy + ry),
                    (cx - rx * 0.6, cy + ry * 0.7), (cx - rx * 0.95, cy - ry * 0.35)], k=0.9)
    d.blob(shape, c, depth=rx * 0.18, light_box=(cx - rx * 0.6, cy - ry * 0.7, rx * 0.45, ry * 0.45), light_rot=20)


def teddy_back(d, cx, cy, s, c="wood"):
    """Ears, legs and body of a sitting teddy (head and arms: teddy_front)."""
    for sx in (-1, 1):
        d.blob(circle(cx + sx * s * 0.42, cy - s * 0.98, s * 0.2), c, light=False)
        d.fill(circle(cx + sx * s * 0.42, cy - s * 0.98, s * 0.1), "tan")
    d.blob(ellipse(cx, cy + s * 0.28, s * 0.5, s * 0.5), c)
    for sx in (-1, 1):
        d.blob(ellipse(cx + sx * s * 0.36, cy + s * 0.72, s * 0.24, s * 0.2), c, light=False)
        d.fill(ellipse(cx + sx * s * 0.38, cy + s * 0.74, s * 0.13, s * 0.11), "tan")
    d.fill(ellipse(cx, cy + s * 0.32, s * 0.3, s * 0.3), "tan")


def teddy_front(d, cx, cy, s, c="wood", bow="rose"):
    for sx in (-1, 1):
        arm = ellipse(cx + sx * s * 0.5, cy + s * 0.26, s * 0.15, s * 0.25).rotated(sx * -25)
        d.blob(arm, c, light=False)
    d.blob(circle(cx, cy - s * 0.58, s * 0.46), c, light_box=(cx - s * 0.35, cy - s * 0.95, s * 0.3, s * 0.14))
    d.blob(ellipse(cx, cy - s * 0.45, s * 0.2, s * 0.15), "tan", light=False, sw=d.sw * 0.7)
    d.fill(ellipse(cx, cy - s * 0.52, s * 0.08, s * 0.055), "ink")
    d.line(path("M%s %s Q%s %s %s %s Q%s %s %s %s" % (cx - s * 0.09, cy - s * 0.4, cx - s * 0.04, cy - s * 0.34,
                                                    cx, cy - s * 0.4, cx + s * 0.04, cy - s * 0.34, cx + s * 0.09, cy - s * 0.4)),
           "ink", sw=d.sw * 0.55)
    for sx in (-1, 1):
        d.fill(circle(cx + sx * s * 0.19, cy - s * 0.68, s * 0.06), "ink")
        d.fill(circle(cx + sx * s * 0.19 - s * 0.02, cy - s * 0.7, s * 0.022), "white")
    # Bow tie.
    for sx in (-1, 1):
        d.blob(path("M%s %s L%s %s L%s %s Z" % (cx, cy - s * 0.1, cx + sx * s * 0.2, cy - s * 0.2,
                                              cx + sx * s * 0.2, cy + s * 0.02)), bow, light=False, sw=d.sw * 0.7)
    d.blob(circle(cx, cy - s * 0.09, s * 0.06), bow, light=False, shade=False, sw=d.sw * 0.6)


def block(d, cx, cy, s, c, emblem=None, rot=0):
    with d.group("rotate(%s %s %s)" % (rot, cx, cy)):
        d.blob(rrect_c(cx, cy, s, s, s * 0.18), c, depth=s * 0.1)
        inner = rrect_c(cx, cy, s * 0.62, s * 0.62, s * 0.12)
        d.fill(inner, art.tone(c, "light"), opacity=0.9)
        if emblem == "star":
            d.blob(art.star(cx, cy + s * 0.02, s * 0.24), "yellow", light=False, sw=d.sw * 0.6, depth=3)
        elif emblem == "heart":
            d.blob(art.heart(cx, cy, s * 0.2), "rose", light=False, sw=d.sw * 0.6, depth=3)
        elif emblem == "moon":
            m = path("M%s %s A%s %s 0 1 0 %s %s A%s %s 0 1 1 %s %s Z" % (
                cx + s * 0.05, cy - s * 0.22, s * 0.22, s * 0.22, cx + s * 0.05, cy + s * 0.22,
                s * 0.17, s * 0.17, cx + s * 0.05, cy - s * 0.22), (cx - s * 0.2, cy - s * 0.22, s * 0.3, s * 0.44))
            d.blob(m, "butter", light=False, sw=d.sw * 0.6, depth=3)
        elif emblem == "dot":
            d.blob(circle(cx, cy, s * 0.17), "sky", light=False, sw=d.sw * 0.6, depth=3)


# --- icons -------------------------------------------------------------------


def check_mark(d, cx, cy, s, c="white"):
    p = path("M%s %s L%s %s L%s %s" % (cx - s * 0.5, cy, cx - s * 0.12, cy + s * 0.38, cx + s * 0.55, cy - s * 0.4))
    d.line(p, "outline", sw=s * 0.42)
    d.line(p, c, sw=s * 0.22)


def cross_mark(d, cx, cy, s, c="white"):
    for a, b in (((-1, -1), (1, 1)), ((1, -1), (-1, 1))):
        p = path("M%s %s L%s %s" % (cx + a[0] * s * 0.4, cy + a[1] * s * 0.4, cx + b[0] * s * 0.4, cy + b[1] * s * 0.4))
        d.line(p, "outline", sw=s * 0.42)
    for a, b in (((-1, -1), (1, 1)), ((1, -1), (-1, 1))):
        p = path("M%s %s L%s %s" % (cx + a[0] * s * 0.4, cy + a[1] * s * 0.4, cx + b[0] * s * 0.4, cy + b[1] * s * 0.4))
        d.line(p, c, sw=s * 0.22)


def arrow_left(d, cx, cy, s, c="white"):
    """A fat left-pointing arrow, symmetric top to bottom."""
    pts = [(cx - s * 0.55, cy), (cx - s * 0.02, cy - s * 0.48), (cx - s * 0.02, cy - s * 0.2),
           (cx + s * 0.5, cy - s * 0.2), (cx + s * 0.5, cy + s * 0.2), (cx - s * 0.02, cy + s * 0.2),
           (cx - s * 0.02, cy + s * 0.48)]
    d.blob(art.polygon(pts), c, shade=False, light=False, sw=d.sw * 0.9)


def play_triangle(d, cx, cy, s, c="white"):
    pts = [(cx - s * 0.32, cy - s * 0.48), (cx + s * 0.5, cy), (cx - s * 0.32, cy + s * 0.48)]
    tri = smooth(_rounded_poly(pts, 0.16), k=0.3)
    d.blob(tri, c, shade=False, light=False, sw=d.sw * 0.9)


def _rounded_poly(pts, k):
    out = []
    n = len(pts)
    for i, p in enumerate(pts):
        a, b = pts[i - 1], pts[(i + 1) % n]
        out.append((p[0] + (a[0] - p[0]) * k, p[1] + (a[1] - p[1]) * k))
        out.append((p[0] + (b[0] - p[0]) * k, p[1] + (b[1] - p[1]) * k))
    return out


def gear(d, cx, cy, r, c="white", teeth=8):
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        rr = r if (i % 4) in (1, 2) else r * 0.74
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    g = smooth(pts, k=0.25)
    d.blob(g, c, shade=False, light=False, sw=d.sw * 0.9)
    d.blob(circle(cx, cy, r * 0.3), "outline", shade=False, light=False, sw=0)


def house(d, cx, cy, s, c="white", door="rose"):
    body = art.polygon([(cx - s * 0.36, cy - s * 0.05), (cx + s * 0.36, cy - s * 0.05), (cx + s * 0.36, cy + s * 0.42),
                        (cx - s * 0.36, cy + s * 0.42)])
    roof = smooth(_rounded_poly([(cx - s * 0.56, cy + s * 0.02), (cx, cy - s * 0.5), (cx + s * 0.56, cy + s * 0.02)], 0.12), k=0.3)
    d.blob(body, c, shade=False, light=False, sw=d.sw * 0.9)
    d.blob(roof, c, shade=False, light=False, sw=d.sw * 0.9)
    d.blob(rrect_c(cx, cy + s * 0.25, s * 0.22, s * 0.34, s * 0.08), door, shade=False, light=False, sw=d.sw * 0.7)


def speaker(d, cx, cy, s, waves=True, c="white"):
    pts = [(cx - s * 0.5, cy - s * 0.16), (cx - s * 0.22, cy - s * 0.16), (cx + s * 0.05, cy - s * 0.42),
           (cx + s * 0.05, cy + s * 0.42), (cx - s * 0.22, cy + s * 0.16), (cx - s * 0.5, cy + s * 0.16)]
    d.blob(smooth(_rounded_poly(pts, 0.12), k=0.3), c, shade=False, light=False, sw=d.sw * 0.9)
    if waves:
        for rr in (0.3, 0.52):
            a = 0.85
            p = path("M%s %s A%s %s 0 0 1 %s %s" % (cx + s * 0.05 + s * rr * math.cos(-a), cy + s * rr * math.sin(-a),
                                                   s * rr, s * rr, cx + s * 0.05 + s * rr * math.cos(a), cy + s * rr * math.sin(a)),
                     (cx, cy - s * rr, s * rr, 2 * s * rr))
            d.line(p, "outline", sw=s * 0.17)
            d.line(p, c, sw=s * 0.075)


def notes(d, cx, cy, s, c="white"):
    """Two beamed eighth notes."""
    heads = [(cx - s * 0.3, cy + s * 0.32), (cx + s * 0.3, cy + s * 0.22)]
    beam = art.polygon([(cx - s * 0.14, cy - s * 0.42), (cx + s * 0.46, cy - s * 0.52), (cx + s * 0.46, cy - s * 0.36),
                        (cx - s * 0.14, cy - s * 0.26)])
    for (hx, hy) in heads:
        stem = rrect(hx + s * 0.1, hy - s * 0.7, s * 0.07, s * 0.72, s * 0.03)
        d.blob(stem, c, shade=False, light=False, sw=d.sw * 0.8)
    d.blob(beam, c, shade=False, light=False, sw=d.sw * 0.8)
    for (hx, hy) in heads:
        d.blob(ellipse(hx, hy, s * 0.18, s * 0.13).rotated(-20), c, shade=False, light=False, sw=d.sw * 0.8)


def apps_grid(d, cx, cy, s, colours=("pink", "yellow", "mint", "sky")):
    k = 0
    for j in (-1, 1):
        for i in (-1, 1):
            d.blob(rrect_c(cx + i * s * 0.24, cy + j * s * 0.24, s * 0.38, s * 0.38, s * 0.1), colours[k],
                   shade=False, light=False, sw=d.sw * 0.75)
            k += 1


def hills(d, w, top, colour="green", colour2="lime", h=None):
    """Two layers of rolling hills from y=top to the bottom of a w-wide picture."""
    h = h or d.h
    far = path("M0 %s C%s %s %s %s %s %s C%s %s %s %s %s %s L%s %s L0 %s Z" % (
        top + 40, w * 0.2, top - 30, w * 0.4, top - 10, w * 0.55, top + 20,
        w * 0.7, top + 50, w * 0.85, top - 40, w, top + 10, w, h, h), (0, top - 40, w, h - top + 40))
    d.blob(far, colour2, light=False, depth=14)
    near = path("M0 %s C%s %s %s %s %s %s C%s %s %s %s %s %s L%s %s L0 %s Z" % (
        top + 110, w * 0.25, top + 60, w * 0.45, top + 140, w * 0.65, top + 110,
        w * 0.8, top + 85, w * 0.92, top + 70, w, top + 95, w, h, h), (0, top + 60, w, h - top - 60))
    d.blob(near, colour, light=False, depth=14)


def flower(d, cx, cy, r, c="pink", centre="yellow"):
    for i in range(5):
        a = 2 * math.pi * i / 5 - math.pi / 2
        d.blob(circle(cx + r * 0.62 * math.cos(a), cy + r * 0.62 * math.sin(a), r * 0.45), c, light=False,
               shade=False, sw=d.sw * 0.6)
    d.blob(circle(cx, cy, r * 0.38), centre, light=False, shade=False, sw=d.sw * 0.6)


def pacifier(d, cx, cy, s=1.0):
    """A pacifier seen from the front: shield, button and ring (about 150 px wide at s = 1)."""
    d.line(circle(cx, cy + 46 * s, 26 * s), "outline", sw=20 * s)
    d.line(circle(cx, cy + 46 * s, 26 * s), "sky", sw=10 * s)
    shield = smooth([(cx - 70 * s, cy - 10 * s), (cx - 30 * s, cy - 40 * s), (cx, cy - 30 * s),
                     (cx + 30 * s, cy - 40 * s), (cx + 70 * s, cy - 10 * s), (cx + 40 * s, cy + 22 * s),
                     (cx, cy + 16 * s), (cx - 40 * s, cy + 22 * s)], k=0.6)
    d.blob(shield, "sky", sw=8 * s)
    d.blob(circle(cx, cy - 6 * s, 18 * s), "pink", sw=7 * s)
    for x in (-44, 44):
        d.fill(circle(cx + x * s, cy - 6 * s, 7 * s), "white", opacity=0.9)


def screen_dim(opacity=0.42):
    """The dim under a popup: the whole 640 x 1136 screen in the palette's soft violet "dim", so
    that the room under it keeps its pastel colours (a brown or grey dim muddies them) while the
    popup over it stands out."""
    d = art.Svg(640, 1136)
    d.fill(art.rrect(0, 0, 640, 1136, 0), "dim", opacity=opacity)
    return d.svg()
