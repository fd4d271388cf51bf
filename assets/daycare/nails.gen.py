"""The nail-cutting popup: its frame, the baby's hand seen close up, the five nails
(one picture each, over the hand) and the five long tips that drop when cut.

The frame is shown at (320, 568) at scale 0.6; the hand and the nails are its
children at its centre, the tips at their own points in the frame. Everything is
drawn in design points (the scene's coordinates once the popup is open), so the
nails lie under the scene's five marker points."""

import math

import dayart as da
from dayart import Place
from pnassets import art
from pnassets.art import circle, ellipse, path, rrect, smooth
from pnassets.gen import Generator

gen = Generator()
gen.deps("dayart.py")

FRAME_AT, FRAME_W, FRAME_H = (320, 568), 686, 1152

# The scene's marker points (the nails) and the tips' points inside the frame (pixels, y up).
MARKERS = [(187, 471), (339, 483), (405, 532), (410, 597), (378, 709)]
TIPS = [(265, 343), (515, 348), (628, 430), (640, 538), (590, 718)]
# Where each finger leaves the palm (design points), thumb first.
KNUCKLES = [(230, 552), (322, 528), (360, 556), (370, 603), (346, 664)]
FINGER_R = [27, 24, 25, 23, 20]  # half widths, design points: short, chubby baby fingers
PALM = [(200, 600), (225, 528), (290, 502), (355, 520), (386, 575), (384, 640), (352, 690), (280, 706),
        (220, 682)]
ARM = [(196, 630), (262, 690), (210, 900), (80, 900), (112, 690)]

NAIL_LONG = 34  # how far the uncut nail reaches past the marker, design points


def frame_place():
    return Place(FRAME_W, FRAME_H, *FRAME_AT)


def tip_scene(i):
    """A tip's start point in scene coordinates."""
    x, y = TIPS[i]
    return (FRAME_AT[0] + (x - FRAME_W / 2) * 0.6, FRAME_AT[1] + (y - FRAME_H / 2) * 0.6)


def direction(i):
    (kx, ky), (mx, my) = KNUCKLES[i], MARKERS[i]
    n = math.hypot(mx - kx, my - ky)
    return (mx - kx) / n, (my - ky) / n


def fmt_pts(pts):
    return " L".join("%s %s" % (art.fmt(x), art.fmt(y)) for x, y in pts)


@gen.picture("Nail_Cut_bg.png")
def frame():
    d = art.Svg(FRAME_W, FRAME_H, sw=12)
    outer = rrect(10, 10, FRAME_W - 20, FRAME_H - 20, 80)
    d.blob(outer, "pink", depth=20, light=False)
    inner = rrect(44, 44, FRAME_W - 88, FRAME_H - 88, 56)
    d.fill(inner, d.lin([(0, "cream"), (1, "butter")]))
    cid = d.clip(inner)
    dots = "".join(circle(x, y, 14).el(fill=art.col("white"), opacity=0.7)
                   for y in range(80, FRAME_H, 110) for x in range(70 + (y // 110 % 2) * 55, FRAME_W, 110))
    d.add('<g clip-path="%s">%s</g>' % (cid, dots))
    d.line(inner, "outline", sw=8)
    # Little hearts on the border.
    for x, y in ((FRAME_W / 2, 27), (FRAME_W / 2, FRAME_H - 27), (27, FRAME_H / 2), (FRAME_W - 27, FRAME_H / 2)):
        d.fill(art.heart(x, y, 14), "white")
    return d.svg()


@gen.picture("Nailcut_Hand.png")
def hand():
    P = frame_place()
    d = P.svg(sw=12)
    # Everything stays inside the frame's window (the arm runs on under its border).
    d.add('<g clip-path="%s">' % d.clip(rrect(44, 44, FRAME_W - 88, FRAME_H - 88, 56)))
    # The sleeve and the arm come in from the top left.
    arm = smooth(P.pts(ARM), k=0.5)
    d.blob(arm, "skin", depth=18)
    cuff = smooth(P.pts([(96, 770), (228, 770), (220, 818), (88, 824)]), k=0.4)
    d.blob(cuff, "sky", depth=10, light=False)
    # Fingers behind the palm, so the palm's outline closes over their roots.
    fingers = []
    for i in range(5):
        (kx, ky), (mx, my) = KNUCKLES[i], MARKERS[i]
        ux, uy = direction(i)
        r = FINGER_R[i]
        ex, ey = mx - ux * r * 0.45, my - uy * r * 0.45  # the round tip reaches just past the nail
        fingers.append(P.pts([(kx, ky), (ex, ey)]) + [P.len(FINGER_R[i])])
    for (a, b, r) in fingers:
        cap = art.path("M%s %s L%s %s" % (art.fmt(a[0]), art.fmt(a[1]), art.fmt(b[0]), art.fmt(b[1])))
        d.line(cap, "outline", sw=2 * r + 2 * d.sw)
    for (a, b, r) in fingers:
        cap = art.path("M%s %s L%s %s" % (art.fmt(a[0]), art.fmt(a[1]), art.fmt(b[0]), art.fmt(b[1])))
        d.line(cap, "skin", sw=2 * r)
    palm = smooth(P.pts(PALM), k=0.55)
    d.blob(palm, "skin", depth=20)
    # Knuckle dimples and a blush on the back of the hand.
    for i in range(1, 5):
        kx, ky = KNUCKLES[i]
        x, y = P.pt(kx - 14, ky + 8)
        d.line(art.path("M%s %s q8 -10 16 0" % (art.fmt(x - 8), art.fmt(y))), "skin.shade", sw=6)
    bx, by = P.pt(280, 620)
    d.fill(ellipse(bx, by, 60, 40), "blush", opacity=0.3)
    d.add("</g>")
    return d.svg()


def nail_shape(P, i, reach=0.0, base=-12.0, half=0.62):
    """A nail along finger i from `base` to `reach` design points past the marker."""
    ux, uy = direction(i)
    vx, vy = -uy, ux
    mx, my = MARKERS[i]
    w = FINGER_R[i] * half
    a = (mx + ux * base, my + uy * base)
    b = (mx + ux * reach, my + uy * reach)
    pts = [(a[0] + vx * w, a[1] + vy * w), (b[0] + vx * w * 0.9, b[1] + vy * w * 0.9),
           (b[0] + ux * w * 0.6, b[1] + uy * w * 0.6), (b[0] - vx * w * 0.9, b[1] - vy * w * 0.9),
           (a[0] - vx * w, a[1] - vy * w), (a[0] - ux * w * 0.5, a[1] - uy * w * 0.5)]
    return smooth(P.pts(pts), k=0.5)


def symmetric_place(centre, pts, margin):
    """The smallest picture centred on `centre` (design) that holds pts with a margin."""
    cx, cy = centre
    hw = max(abs(x - cx) for x, _ in pts) + margin
    hh = max(abs(y - cy) for _, y in pts) + margin
    return Place(int(math.ceil(2 * hw / 0.6)), int(math.ceil(2 * hh / 0.6)), cx, cy)


def nail(i):
    # The nail plate that stays on the finger: drawn over the hand (children at the frame centre).
    mx, my = MARKERS[i]
    P = symmetric_place(FRAME_AT, [(mx, my)], 40)
    d = P.svg(sw=8)
    d.blob(nail_shape(P, i, reach=6), "pink.light", depth=4, light_box=None)
    return d.svg()


def tip(i):
    # The long part of the nail past the fingertip: it drops out of the picture when cut.
    ux, uy = direction(i)
    mx, my = MARKERS[i]
    far = (mx + ux * (NAIL_LONG + 12), my + uy * (NAIL_LONG + 12))
    P = symmetric_place(tip_scene(i), [(mx, my), far], 24)
    d = P.svg(sw=7)
    d.blob(nail_shape(P, i, reach=NAIL_LONG, base=4, half=0.58), "cream", depth=4, light=False)
    return d.svg()


for n in range(1, 6):
    gen.picture("Nail_Cut_%d.png" % n, lambda i=n - 1: nail(i))
    gen.picture("Nail_Cut_%d_%d.png" % (n, n), lambda i=n - 1: tip(i))

gen.run()
