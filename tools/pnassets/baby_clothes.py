"""The dress-up wardrobe and the feeding clothes: ten dresses, ten trousers, ten tops, five pairs
of socks, five hair ribbons, five bibs, the feeding bib and the feeding shirt. Every piece is cut
from the body outlines of baby_geom, so it sits on the body in every pose."""

import math

from .baby_draw import C, D, E, P, Part, R, S, heart, mirror, star
from .baby_geom import BIB_C, DRESS, FOOT, PANTS, RIBBON_C, TOP
from . import art


def _clip(doc, shape, fn):
    cid = doc.clip(shape)
    doc.add('<g clip-path="%s">' % cid)
    fn()
    doc.add("</g>")


def garment(doc, shape, colour, deco=None, depth=14, light_box=None):
    doc.blob(shape, colour, outline=None, depth=depth, light_box=light_box)
    if deco:
        _clip(doc, shape, deco)
    doc.line(shape)


# --- patterns (drawn inside a clip) -------------------------------------------------------------


def dots(doc, c, x0, y0, x1, y1, step=40, r=9, opacity=None):
    row = 0
    y = y0
    while y <= y1:
        x = x0 + (step / 2 if row % 2 else 0)
        while x <= x1:
            doc.fill(C(x, y, r), c, opacity=opacity)
            x += step
        y += step * 0.8
        row += 1


def hstripes(doc, c, y0, y1, step=36, width=14):
    y = y0
    while y <= y1:
        doc.fill(R(-260, y + width / 2, 260, y - width / 2), c)
        y += step


def vstripes(doc, c, x0, x1, step=36, width=14):
    x = x0
    while x <= x1:
        doc.fill(R(x - width / 2, -100, x + width / 2, 420), c)
        x += step


def scatter(doc, fn, points):
    for p in points:
        fn(*p)


# --- motifs (appliques with outlines) --------------------------------------------------------------


def star_motif(doc, x, y, r, c="yellow", sw=6):
    doc.blob(star(x, y, r, inner=0.52), c, sw=sw, depth=r * 0.12, light=False)


def heart_motif(doc, x, y, s, c="red", sw=6):
    doc.blob(heart(x, y, s), c, sw=sw, depth=s * 0.12, light=False)


def flower(doc, x, y, r, petals="white", centre="yellow", sw=5):
    shapes = [C(x + r * 0.62 * math.cos(math.radians(90 + 72 * i)), y + r * 0.62 * math.sin(math.radians(90 + 72 * i)),
                r * 0.48) for i in range(5)]
    doc.union(shapes, petals, sw=sw, light=False, depth=2)
    doc.blob(C(x, y, r * 0.34), centre, sw=sw * 0.8, shade=False, light=False)


def strawberry(doc, x, y, s):
    berry = D(("M", x, y - s), ("C", x + s * 0.9, y - s * 0.6, x + s * 0.95, y + s * 0.55, x, y + s * 0.5),
              ("C", x - s * 0.95, y + s * 0.55, x - s * 0.9, y - s * 0.6, x, y - s), ("Z",))
    doc.blob(berry, "red", sw=6, depth=s * 0.1, light=False)
    for dx, dy in ((-0.35, 0.1), (0.3, 0.15), (0, -0.3), (-0.2, -0.6), (0.25, -0.55), (0.0, 0.25)):
        doc.fill(E(x + dx * s, y + dy * s, s * 0.06, s * 0.09), "butter")
    leaf = D(("M", x - s * 0.55, y + s * 0.5), ("Q", x, y + s * 0.95, x + s * 0.55, y + s * 0.5),
             ("Q", x, y + s * 0.3, x - s * 0.55, y + s * 0.5), ("Z",))
    doc.blob(leaf, "green", sw=5, shade=False, light=False)


def duck(doc, x, y, s):
    doc.union([E(x, y - s * 0.25, s * 0.8, s * 0.55), C(x + s * 0.35, y + s * 0.45, s * 0.45)], "yellow", sw=6,
              depth=3, light=False)
    doc.blob(E(x + s * 0.88, y + s * 0.38, s * 0.26, s * 0.14), "orange", sw=5, shade=False, light=False)
    doc.fill(C(x + s * 0.45, y + s * 0.55, s * 0.09), "ink")
    doc.line(D(("M", x - s * 0.35, y - s * 0.1), ("Q", x - s * 0.05, y - s * 0.35, x + s * 0.2, y - s * 0.1)),
             "orange", sw=5)


def rainbow(doc, x, y, r, sw=6):
    for i, c in enumerate(("red", "orange", "yellow", "green", "sky", "purple")):
        rr = r - i * r * 0.13
        doc.add(D(("M", x - rr, y), ("C", x - rr, y + rr * 1.33, x + rr, y + rr * 1.33, x + rr, y)).el(
            fill="none", stroke=art.col(c), stroke_width=r * 0.14, stroke_linecap="round"))
    for sx in (-1, 1):
        doc.blob(C(x + sx * r * 0.7, y - 4, r * 0.28), "white", sw=sw * 0.8, shade=False, light=False)


def cloud(doc, x, y, w, c="white", sw=5):
    shapes = [E(x, y - w * 0.08, w * 0.5, w * 0.22), C(x - w * 0.2, y + w * 0.06, w * 0.2), C(x + w * 0.12, y + w * 0.12,
                                                                                              w * 0.25)]
    doc.union(shapes, c, sw=sw, light=False, depth=2)


def paw(doc, x, y, s, c="wood"):
    doc.blob(E(x, y - s * 0.2, s * 0.5, s * 0.4), c, sw=5, shade=False, light=False)
    for dx, dy in ((-0.5, 0.4), (-0.17, 0.62), (0.17, 0.62), (0.5, 0.4)):
        doc.blob(C(x + dx * s, y + dy * s, s * 0.17), c, sw=4, shade=False, light=False)


def pocket(doc, x, y, w, h, c, flap=None):
    doc.blob(R(x - w / 2, y + h / 2, x + w / 2, y - h / 2, 10), c, sw=6, light=False, depth=4)
    if flap:
        doc.blob(R(x - w / 2 - 2, y + h / 2 + 2, x + w / 2 + 2, y + h / 2 - 14, 7), flap, sw=6, shade=False,
                 light=False)


def button(doc, x, y, r=8, c="white"):
    doc.blob(C(x, y, r), c, sw=4, shade=False, light=False)


def bow(doc, x, y, s, c, knot=None, rot=0):
    loops = [D(("M", x, y), ("C", x - s * 0.4, y + s * 0.7, x - s * 1.15, y + s * 0.55, x - s * 1.1, y),
               ("C", x - s * 1.15, y - s * 0.55, x - s * 0.4, y - s * 0.7, x, y), ("Z",)),
             D(("M", x, y), ("C", x + s * 0.4, y + s * 0.7, x + s * 1.15, y + s * 0.55, x + s * 1.1, y),
               ("C", x + s * 1.15, y - s * 0.55, x + s * 0.4, y - s * 0.7, x, y), ("Z",))]
    tails = [P([(x - s * 0.1, y - s * 0.1), (x - s * 0.55, y - s * 0.95), (x - s * 0.25, y - s * 0.85),
                (x - s * 0.1, y - s * 1.05), (x + s * 0.1, y - s * 0.15)]),
             P([(x + s * 0.1, y - s * 0.1), (x + s * 0.55, y - s * 0.95), (x + s * 0.25, y - s * 0.85),
                (x + s * 0.1, y - s * 1.05), (x - s * 0.1, y - s * 0.15)])]
    group = ('<g transform="rotate(%s %s %s)">' % (art.fmt(-rot), art.fmt(x), art.fmt(-y))) if rot else None
    if group:
        doc.add(group)
    for t in tails:
        doc.blob(t, c, sw=6, light=False, depth=s * 0.08)
    for l in loops:
        doc.blob(l, c, sw=6, depth=s * 0.12, light_box=None)
    doc.blob(E(x, y, s * 0.26, s * 0.32), knot or c, sw=6, light=False, depth=s * 0.06)
    if group:
        doc.add("</g>")


def frill(doc, pts, r, c="white", sw=5):
    """Scalloped trim along a polyline (skeleton points)."""
    circles = []
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        n = max(1, int(math.hypot(x1 - x0, y1 - y0) / (r * 1.5)))
        for i in range(n):
            t = i / n
            circles.append(C(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, r))
    circles.append(C(pts[-1][0], pts[-1][1], r))
    doc.union(circles, c, sw=sw, shade=False, light=False)


def collar(doc, c="white", trim=None, sailor=False):
    if sailor:
        for sx in (-1, 1):
            doc.blob(S([(sx * 28, 374), (sx * 100, 356), (sx * 108, 306), (sx * 60, 296), (sx * 6, 312)], k=0.3), c,
                     sw=6, shade=False, light=False)
            if trim:
                doc.line(D(("M", sx * 94, 342), ("L", sx * 98, 312), ("L", sx * 58, 306)), trim, sw=6)
    else:
        for sx in (-1, 1):
            doc.blob(S([(sx * 6, 352), (sx * 66, 372), (sx * 96, 346), (sx * 74, 318), (sx * 24, 322)], k=0.5), c,
                     sw=6, shade=False, light=False)


HEM_TOP = [(-150, 168), (-100, 156), (0, 150), (100, 156), (150, 168)]
HEM_DRESS = [(-200, 30), (-150, 16), (-76, 10), (0, 8), (76, 10), (150, 16), (200, 30)]


# --- tops -------------------------------------------------------------------------------------------

TOPS = [
    ("pink", lambda d: dots(d, "white", -160, 150, 160, 380, 44, 10), None),
    ("sky", None, lambda d: star_motif(d, 0, 262, 46, "yellow")),
    ("mint", lambda d: hstripes(d, "white", 160, 380, 40, 16), lambda d: heart_motif(d, 0, 260, 26, "rose")),
    ("butter", None, lambda d: duck(d, -6, 256, 48)),
    ("lilac", None, lambda d: rainbow(d, 0, 236, 60)),
    ("coral", lambda d: scatter(d, lambda x, y: flower(d, x, y, 22, "white", "yellow"),
                                [(-80, 300), (40, 320), (-20, 230), (90, 220), (-100, 190), (60, 170)]), None),
    ("teal", None, lambda d: (collar(d, "white", "navy", sailor=True), bow(d, 0, 302, 26, "red"))),
    ("peach", None, lambda d: strawberry(d, 0, 250, 48)),
    ("lime", lambda d: hstripes(d, "navy", 170, 380, 48, 12), lambda d: pocket(d, 64, 230, 56, 50, "yellow")),
    ("navy", lambda d: scatter(d, lambda x, y, r: star_motif(d, x, y, r, "butter", sw=4),
                               [(-90, 300, 16), (60, 330, 12), (-30, 230, 20), (90, 230, 14), (-110, 190, 10),
                                (30, 175, 12)]), None),
]


def draw_top(doc, colour, pattern, motif, sleeve_trim=None):
    shape = S(mirror(TOP), k=0.5)

    def deco():
        if pattern:
            pattern(doc)
        doc.fill(R(-200, 176, 200, 150), colour + ".shade", opacity=0.35)

    garment(doc, shape, colour, deco, light_box=(-120, -340, 60, 70))
    if motif:
        motif(doc)
    # Neckline trim.
    doc.line(D(("M", -52, 368), ("Q", 0, 330, 52, 368)), colour + ".deep", sw=7)


# --- trousers ------------------------------------------------------------------------------------------

def _pant_deco(kind, c2):
    def deco(d):
        if kind == "dots":
            dots(d, c2, -170, 30, 170, 230, 40, 9)
        elif kind == "stripes":
            hstripes(d, c2, 30, 240, 36, 14)
        elif kind == "stars":
            scatter(d, lambda x, y, r: star_motif(d, x, y, r, c2, sw=4),
                    [(-100, 180, 16), (40, 190, 14), (-40, 110, 18), (100, 110, 14), (-120, 60, 12), (60, 60, 12)])
        elif kind == "hearts":
            scatter(d, lambda x, y: heart_motif(d, x, y, 14, c2, sw=4),
                    [(-100, 180), (30, 190), (-40, 110), (110, 120), (-120, 60), (60, 56)])
    return deco


PANTS_LIST = [
    ("blue", None, "denim"),
    ("pink", None, "frills"),
    ("yellow", ("dots", "white"), None),
    ("green", None, "patch"),
    ("lilac", None, "tutu"),
    ("red", ("stripes", "white"), None),
    ("navy", ("stars", "yellow"), None),
    ("orange", None, "drawstring"),
    ("mint", ("hearts", "rose"), None),
    ("tan", None, "cargo"),
]


def draw_pants(doc, colour, pattern, extra):
    if extra == "tutu":
        for layer, (c, drop) in enumerate((("lilac.light", 0), ("lilac", 14))):
            pts = [(0, 228), (140, 228), (150, 200), (176, 120), (196, 58), (150, 46 - drop), (100, 58 - drop),
                   (50, 44 - drop), (0, 56 - drop)]
            doc.blob(S(mirror(pts), k=0.35), c, depth=10, light=layer == 1)
        doc.blob(R(-150, 236, 150, 206, 12), "purple", sw=7, light=False, depth=4)
        for x, y in ((-100, 120), (-20, 90), (70, 130), (120, 80), (-60, 170), (30, 170)):
            art.twinkle(doc, x, -y, 10, c="white")
        return
    shape = S(mirror(PANTS), k=0.45)

    def deco():
        if pattern:
            _pant_deco(*pattern)(doc)
        doc.fill(R(-200, 240, 200, 204), colour + ".deep", opacity=0.25)
        doc.line(D(("M", 0, 204), ("L", 0, 92)), colour + ".deep", sw=5)

    garment(doc, shape, colour, deco, light_box=(-130, -200, 60, 60))
    doc.line(D(("M", -146, 204), ("L", 146, 204)), colour + ".deep", sw=6)
    if extra == "denim":
        for sx in (-1, 1):
            doc.line(D(("M", sx * 60, 204), ("Q", sx * 70, 160, sx * 130, 156)), "sky", sw=5)
            doc.line(D(("M", sx * 40, 44), ("L", sx * 156, 52)), "sky", sw=5)
        button(doc, 0, 214, 8, "yellow")
    elif extra == "frills":
        for sx in (-1, 1):
            frill(doc, [(sx * 22, 48), (sx * 90, 34), (sx * 164, 44)], 10, "white")
        bow(doc, 0, 214, 20, "rose")
    elif extra == "patch":
        doc.blob(R(44, 140, 104, 86, 12), "yellow", sw=6, light=False, depth=3)
        for x in (56, 74, 92):
            doc.line(D(("M", x, 132), ("L", x, 94)), "orange", sw=4)
    elif extra == "drawstring":
        for sx in (-1, 1):
            doc.line(D(("M", sx * 8, 210), ("Q", sx * 16, 180, sx * 6, 160)), "white", sw=6)
            doc.fill(C(sx * 6, 158, 7), "white")
    elif extra == "cargo":
        for sx in (-1, 1):
            pocket(doc, sx * 112, 100, 50, 54, "tan.shade", flap="tan")
        doc.blob(R(-26, 222, 26, 206, 4), "wood", sw=5, shade=False, light=False)


# --- dresses ----------------------------------------------------------------------------------------------

DRESSES = [
    ("pink", None, ("collar", "white"), ("bow", "rose")),
    ("yellow", ("flowers", "white"), None, None),
    ("sky", ("clouds", "white"), None, ("rainbow_hem", None)),
    ("lilac", ("stars", "butter"), None, ("frill", "white")),
    ("red", ("dots", "white"), ("collar", "white"), None),
    ("mint", None, None, ("heart_pocket", "rose")),
    ("coral", None, None, ("stripes_hem", None)),
    ("navy", None, ("sailor", "white"), ("sailor_tie", "red")),
    ("peach", ("strawberries", None), None, ("frill", "white")),
    ("purple", ("sparkles", "butter"), None, ("princess", "butter")),
]


def _dress_pattern(doc, kind, c):
    if kind == "flowers":
        scatter(doc, lambda x, y: flower(doc, x, y, 22, c, "orange"),
                [(-90, 300), (50, 320), (-20, 230), (100, 230), (-130, 150), (0, 140), (120, 120), (-70, 70),
                 (70, 50)])
    elif kind == "clouds":
        scatter(doc, lambda x, y, w: cloud(doc, x, y, w, c),
                [(-70, 300, 70), (60, 250, 80), (-110, 170, 70), (20, 150, 70), (130, 110, 60), (-40, 70, 80)])
    elif kind == "stars":
        scatter(doc, lambda x, y, r: star_motif(doc, x, y, r, c, sw=4),
                [(-80, 310, 16), (50, 300, 14), (-20, 240, 18), (100, 220, 12), (-120, 170, 14), (30, 160, 16),
                 (140, 110, 14), (-70, 100, 16), (80, 70, 12), (-150, 60, 12)])
    elif kind == "dots":
        dots(doc, c, -220, 10, 220, 380, 46, 12)
    elif kind == "strawberries":
        scatter(doc, lambda x, y: strawberry(doc, x, y, 20),
                [(-80, 300), (60, 310), (-10, 230), (110, 200), (-120, 150), (20, 130), (140, 80), (-70, 60),
                 (60, 50)])
    elif kind == "sparkles":
        for x, y, r in ((-80, 300, 14), (60, 290, 10), (-30, 220, 12), (110, 200, 14), (-130, 140, 12),
                        (20, 120, 16), (140, 70, 10), (-70, 60, 14), (80, 40, 12)):
            art.twinkle(doc, x, -y, r, c=c)


def draw_dress(doc, colour, pattern, neck, trim):
    shape = S(mirror(DRESS), k=0.45)

    def deco():
        if pattern:
            _dress_pattern(doc, *pattern)
        if trim and trim[0] == "stripes_hem":
            for i, c in enumerate(("white", "yellow", "white")):
                doc.fill(R(-260, 84 - i * 22, 260, 70 - i * 22), c)
        if trim and trim[0] == "rainbow_hem":
            for i, c in enumerate(("red", "orange", "yellow", "green", "blue")):
                doc.fill(R(-260, 66 - i * 11, 260, 56 - i * 11), c)
        if trim and trim[0] == "princess":
            doc.fill(R(-260, 120, 260, 100), trim[1])
            doc.fill(R(-260, 60, 260, 44), trim[1])
        doc.fill(R(-240, 224, 240, 206), colour + ".shade", opacity=0.3)

    garment(doc, shape, colour, deco, light_box=(-120, -340, 60, 90))
    # Waist seam.
    doc.line(D(("M", -138, 214), ("Q", 0, 200, 138, 214)), colour + ".deep", sw=6)
    if neck:
        if neck[0] == "sailor":
            collar(doc, neck[1], "red", sailor=True)
        else:
            collar(doc, neck[1])
    doc.line(D(("M", -52, 368), ("Q", 0, 330, 52, 368)), colour + ".deep", sw=7)
    if trim:
        kind, c = trim
        if kind == "bow":
            bow(doc, 0, 214, 28, c)
        elif kind == "frill":
            frill(doc, HEM_DRESS, 11, c)
        elif kind == "heart_pocket":
            heart_motif(doc, 70, 120, 30, c)
        elif kind == "sailor_tie":
            bow(doc, 0, 300, 24, c)
        elif kind == "princess":
            for x in (-60, 0, 60):
                doc.blob(C(x, 280 - abs(x) * 0.2, 10), "pink", sw=4, shade=False, light=False)


# --- socks, ribbons, bibs ------------------------------------------------------------------------------------

SOCKS = [("white", "frill", "pink"), ("sky", "stripes", "blue"), ("yellow", "dots", "orange"),
         ("red", "heart", "white"), ("mint", "toe", "teal")]


def draw_sock(doc, colour, kind, c2):
    fx, fy = FOOT
    shapes = [R(fx - 38, 14, fx + 36, -20, 14), E(fx, fy, 57, 35)]
    cid = doc.clip(*shapes)
    doc.union(shapes, colour, depth=6, light_box=(fx - 40, -(fy + 20), 30, 12))
    doc.add('<g clip-path="%s">' % cid)
    if kind == "stripes":
        for y in (-2, -30, -58):
            doc.fill(R(fx - 80, y + 7, fx + 80, y - 7), c2)
    elif kind == "dots":
        for x, y in ((fx - 30, -50), (fx + 10, -40), (fx + 30, -62), (fx - 8, -6), (fx - 40, -20)):
            doc.fill(C(x, y, 7), c2)
    elif kind == "toe":
        doc.fill(E(fx - 46, fy, 26, 40), c2)
        doc.fill(E(fx + 40, fy - 10, 24, 30), c2)
    doc.fill(R(fx - 60, 14, fx + 60, 0), c2 if kind != "frill" else "white")
    doc.add("</g>")
    if kind == "frill":
        frill(doc, [(fx - 40, 12), (fx + 38, 12)], 9, c2)
    elif kind == "heart":
        heart_motif(doc, fx + 4, fy + 4, 14, c2, sw=4)
    doc.line(D(("M", fx - 38, 0), ("L", fx + 36, 0)), colour + ".deep", sw=5)


RIBBONS = [("pink", None), ("red", "dots"), ("yellow", "star"), ("blue", "white_knot"), ("purple", "flower")]


def draw_ribbon(doc, colour, kind):
    x, y = RIBBON_C
    s = 58
    bow(doc, x, y, s, colour, knot="white" if kind == "white_knot" else None, rot=20)
    if kind == "dots":
        for dx, dy in ((-40, 6), (-58, -14), (42, 10), (56, -10), (-36, -22), (34, 22)):
            px, py = x + dx * math.cos(math.radians(20)) - dy * math.sin(math.radians(20)), \
                     y + dx * math.sin(math.radians(20)) + dy * math.cos(math.radians(20))
            doc.fill(C(px, py, 6), "white")
    elif kind == "star":
        star_motif(doc, x, y, 18, "orange", sw=4)
    elif kind == "flower":
        flower(doc, x, y, 24, "pink", "yellow", sw=4)


BIBS = [("sky", "star"), ("pink", "heart"), ("butter", "duck"), ("mint", "apple"), ("lilac", "flower")]


def bib_shape(scale=1.0):
    bx, by = BIB_C
    pts = [(98, 364), (112, 312), (100, 252), (58, 214), (0, 204), (-58, 214), (-100, 252), (-112, 312), (-98, 364),
           (-70, 372), (-44, 350), (0, 338), (44, 350), (70, 372)]
    return S([(bx + x * scale, by + (y - by) * scale) for x, y in pts], k=0.45)


def apple(doc, x, y, s):
    body = D(("M", x, y + s * 0.55), ("C", x + s * 0.5, y + s * 0.85, x + s, y + s * 0.4, x + s * 0.85, y - s * 0.3),
             ("C", x + s * 0.7, y - s * 0.9, x + s * 0.2, y - s, x, y - s * 0.75),
             ("C", x - s * 0.2, y - s, x - s * 0.7, y - s * 0.9, x - s * 0.85, y - s * 0.3),
             ("C", x - s, y + s * 0.4, x - s * 0.5, y + s * 0.85, x, y + s * 0.55), ("Z",))
    doc.blob(body, "red", sw=6, depth=s * 0.1, light_box=(x - s * 0.6, -(y + s * 0.3), s * 0.4, s * 0.3))
    doc.line(D(("M", x, y + s * 0.5), ("Q", x + s * 0.05, y + s * 0.8, x + s * 0.2, y + s * 0.95)), "wood.deep", sw=6)
    doc.blob(E(x + s * 0.4, y + s * 0.82, s * 0.25, s * 0.12), "green", sw=4, shade=False, light=False)


def draw_bib(doc, colour, motif):
    shape = bib_shape()
    garment(doc, shape, colour, lambda: doc.fill(R(-140, 226, 140, 196), "white", opacity=0.35), depth=10)
    frill(doc, [(-100, 252), (-58, 212), (0, 202), (58, 212), (100, 252)], 9, "white")
    cx, cy = 0, 282
    if motif == "star":
        star_motif(doc, cx, cy, 34)
    elif motif == "heart":
        heart_motif(doc, cx, cy, 30, "rose")
    elif motif == "duck":
        duck(doc, cx - 4, cy - 6, 34)
    elif motif == "apple":
        apple(doc, cx, cy, 34)
    elif motif == "flower":
        flower(doc, cx, cy, 34, "pink", "yellow")


def draw_food_bib(doc):
    shape = bib_shape(1.12)
    garment(doc, shape, "white", lambda: dots(doc, "sky.light", -160, 190, 160, 400, 36, 7), depth=10)
    doc.line(shape, "orange", sw=5)
    doc.line(shape)
    # A carrot and a pea pod.
    x, y = 6, 272
    doc.blob(S([(x - 22, y + 30), (x + 22, y + 30), (x + 6, y - 38), (x, y - 44), (x - 6, y - 38)], k=0.3), "orange",
             sw=6, light=False, depth=3)
    for dx in (-10, 0, 10):
        doc.blob(E(x + dx, y + 44, 6, 14), "green", sw=4, shade=False, light=False)
    for yy in (y + 10, y - 12):
        doc.line(D(("M", x - 10, yy), ("L", x + 2, yy)), "orange.deep", sw=4)


def draw_food_cloth(doc):
    shape = S(mirror(TOP), k=0.5)

    def deco():
        vstripes(doc, "white", -160, 160, 44, 16)
        doc.fill(R(-200, 176, 200, 150), "teal.shade", opacity=0.35)

    garment(doc, shape, "teal", deco, light_box=(-120, -340, 60, 70))
    collar(doc, "white")
    doc.line(D(("M", -52, 368), ("Q", 0, 330, 52, 368)), "teal.deep", sw=7)


# --- the list ------------------------------------------------------------------------------------------------

TOP_BOX = (-168, 140, 168, 388)
PANT_BOX = (-212, 10, 212, 246)
DRESS_BOX = (-222, -6, 222, 388)
SOCK_BOX = (FOOT[0] - 72, FOOT[1] - 46, FOOT[0] + 70, 30)
RIBBON_BOX = (RIBBON_C[0] - 88, RIBBON_C[1] - 80, RIBBON_C[0] + 88, RIBBON_C[1] + 80)
BIB_BOX = (-128, 192, 128, 392)
FOOD_BIB_BOX = (-142, 180, 142, 396)


def clothes_parts():
    parts = []
    for i, (c, pattern, motif) in enumerate(TOPS, 1):
        parts.append(Part("Top_%d" % i, TOP_BOX, lambda d, c=c, p=pattern, m=motif: draw_top(d, c, p, m), "body"))
    for i, (c, pattern, extra) in enumerate(PANTS_LIST, 1):
        parts.append(Part("Pant_%d" % i, PANT_BOX, lambda d, c=c, p=pattern, e=extra: draw_pants(d, c, p, e), "body"))
    for i, (c, pattern, neck, trim) in enumerate(DRESSES, 1):
        parts.append(Part("Dress_%d" % i, DRESS_BOX,
                          lambda d, c=c, p=pattern, n=neck, t=trim: draw_dress(d, c, p, n, t), "body"))
    for i, (c, kind, c2) in enumerate(SOCKS, 1):
        parts.append(Part("Shocks_Left_%d" % i, SOCK_BOX, lambda d, c=c, k=kind, c2=c2: draw_sock(d, c, k, c2),
                          "Left_foot"))
    for i, (c, kind) in enumerate(RIBBONS, 1):
        parts.append(Part("Ribbon_%d" % i, RIBBON_BOX, lambda d, c=c, k=kind: draw_ribbon(d, c, k), "head"))
    for i, (c, motif) in enumerate(BIBS, 1):
        parts.append(Part("Eat_%d" % i, BIB_BOX, lambda d, c=c, m=motif: draw_bib(d, c, m), "body"))
    parts.append(Part("Food_eat", FOOD_BIB_BOX, draw_food_bib, "body"))
    parts.append(Part("Food_Cloth", TOP_BOX, draw_food_cloth, "body"))
    return parts
