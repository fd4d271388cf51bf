"""Shared shapes and the scene geometry of the daycare's pictures.

Pictures that must sit on something (the bin's parts, the oil on the belly, the
mess on the face, the nail popup's layers) are drawn in design points through
`Place` (design y up, picture pixels y down), so the numbers below are the
scene's own numbers.
"""

from pnassets import art
from pnassets.art import Place, circle, ellipse, path, rrect_c, smooth

IS = 0.6  # Item_Scale

# The baby node: position and scale; skeleton units to design points.
BABY_AT, BABY_S = (334, 369), IS


def baby_pt(x, y):
    return (BABY_AT[0] + x * BABY_S, BABY_AT[1] + y * BABY_S)


# The bin: back and front share one picture size and place.
BIN_AT = (111, 174)
BIN_W, BIN_H = 380, 520
BIN_MOUTH = (110, 300)  # centre of the opening (the scene's bin mouth box is at (110, 327))
BIN_RX, BIN_RY = 92, 22  # half axes of the opening, design points
BIN_BOTTOM = 70


def bin_place():
    return Place(BIN_W, BIN_H, *BIN_AT)


# --- small shared drawings (picture pixels) ---------------------------------------------------


def sparkle(d, cx, cy, r, c="white", opacity=1.0):
    art.twinkle(d, cx, cy, r, c=c, opacity=opacity)


def tube(d, cx, cy, s, body="mint", cap="pink", label="white"):
    """An ointment tube standing up, nozzle at the top: about 70 s wide, 230 s high, centred."""
    # Crimped end at the bottom.
    d.blob(rrect_c(cx, cy + 100 * s, 86 * s, 22 * s, 6 * s), "silver", light=False, depth=4 * s, sw=7 * s)
    body_s = smooth([(cx - 40 * s, cy + 92 * s), (cx - 34 * s, cy - 40 * s), (cx - 20 * s, cy - 74 * s),
                     (cx + 20 * s, cy - 74 * s), (cx + 34 * s, cy - 40 * s), (cx + 40 * s, cy + 92 * s)], k=0.3)
    d.blob(body_s, body, depth=9 * s, sw=8 * s)
    d.blob(rrect_c(cx, cy + 10 * s, 48 * s, 54 * s, 12 * s), label, shade=False, light=False, sw=5 * s)
    d.fill(art.heart(cx, cy + 8 * s, 14 * s), "rose")
    # Neck and nozzle with a dab of cream on its tip.
    d.blob(rrect_c(cx, cy - 86 * s, 34 * s, 26 * s, 8 * s), cap, light=False, depth=4 * s, sw=7 * s)
    d.blob(rrect_c(cx, cy - 108 * s, 16 * s, 26 * s, 7 * s), "white", shade=False, light=False, sw=6 * s)


def powder_bottle(d, cx, cy, s):
    """A baby powder shaker, the sifter cap at the top: about 110 s wide, 210 s high."""
    bottle = smooth([(cx - 52 * s, cy + 96 * s), (cx - 56 * s, cy - 30 * s), (cx - 40 * s, cy - 62 * s),
                     (cx + 40 * s, cy - 62 * s), (cx + 56 * s, cy - 30 * s), (cx + 52 * s, cy + 96 * s)], k=0.35)
    d.blob(bottle, "sky.light", depth=10 * s, sw=8 * s)
    d.blob(rrect_c(cx, cy + 20 * s, 74 * s, 62 * s, 14 * s), "white", shade=False, light=False, sw=5 * s)
    d.fill(art.star(cx, cy + 20 * s, 20 * s), "yellow")
    d.line(art.star(cx, cy + 20 * s, 20 * s), "outline", sw=4 * s)
    d.blob(rrect_c(cx, cy - 76 * s, 70 * s, 30 * s, 12 * s), "pink", light=False, depth=5 * s, sw=7 * s)
    d.blob(ellipse(cx, cy - 94 * s, 30 * s, 12 * s), "pink.light", shade=False, light=False, sw=6 * s)
    for x in (-12, 0, 12):
        d.fill(circle(cx + x * s, cy - 95 * s, 3 * s), "outline")


def oil_bottle(d, cx, cy, s):
    """A round bottle of golden baby oil with a pump cap: about 120 s wide, 230 s high."""
    d.blob(rrect_c(cx, cy - 96 * s, 26 * s, 36 * s, 8 * s), "white", light=False, depth=4 * s, sw=7 * s)
    d.blob(rrect_c(cx, cy - 74 * s, 44 * s, 22 * s, 8 * s), "teal", light=False, depth=4 * s, sw=7 * s)
    body = smooth([(cx - 30 * s, cy - 64 * s), (cx + 30 * s, cy - 64 * s), (cx + 58 * s, cy - 10 * s),
                   (cx + 60 * s, cy + 70 * s), (cx + 40 * s, cy + 104 * s), (cx - 40 * s, cy + 104 * s),
                   (cx - 60 * s, cy + 70 * s), (cx - 58 * s, cy - 10 * s)], k=0.55)
    d.blob(body, "yellow", depth=12 * s, sw=8 * s)
    # The oil inside shows through: a golden level with a shine.
    d.fill(smooth([(cx - 50 * s, cy + 10 * s), (cx, cy + 2 * s), (cx + 50 * s, cy + 10 * s),
                   (cx + 48 * s, cy + 84 * s), (cx, cy + 96 * s), (cx - 48 * s, cy + 84 * s)], k=0.5),
           "orange", opacity=0.45)
    d.blob(circle(cx, cy + 36 * s, 24 * s), "white", shade=False, light=False, sw=5 * s)
    d.fill(path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        art.fmt(cx), art.fmt(cy + 22 * s), art.fmt(cx + 16 * s), art.fmt(cy + 44 * s), art.fmt(cx), art.fmt(cy + 50 * s),
        art.fmt(cx - 16 * s), art.fmt(cy + 44 * s), art.fmt(cx), art.fmt(cy + 22 * s))), "orange")
    d.line(path("M%s %s Q%s %s %s %s" % (art.fmt(cx - 40 * s), art.fmt(cy - 20 * s), art.fmt(cx - 46 * s),
                                        art.fmt(cy + 20 * s), art.fmt(cx - 40 * s), art.fmt(cy + 60 * s))),
           "white", sw=8 * s, opacity=0.8)


def comb(d, cx, cy, s, rot=0, c="pink"):
    """A wide-toothed comb with a handle at the right: about 260 s wide, 80 s high."""
    with d.group(transform="rotate(%s %s %s)" % (art.fmt(rot), art.fmt(cx), art.fmt(cy))):
        shapes = [rrect_c(cx - 20 * s, cy - 22 * s, 200 * s, 36 * s, 16 * s),
                  rrect_c(cx + 96 * s, cy - 16 * s, 86 * s, 48 * s, 24 * s)]
        for k in range(9):
            x = cx - 108 * s + k * 22 * s
            shapes.append(rrect_c(x, cy + 10 * s, 13 * s, 56 * s, 6.5 * s))
        d.union(shapes, c, depth=6 * s, light_box=(cx - 110 * s, cy - 38 * s, 150 * s, 10 * s), light_rot=0)
        d.fill(circle(cx + 112 * s, cy - 16 * s, 9 * s), "outline", opacity=0.5)
        d.fill(art.heart(cx + 76 * s, cy - 18 * s, 9 * s), "white", opacity=0.9)


def towel(d, cx, cy, s, c="sky"):
    """A folded towel with a stripe and a terry edge: about 200 s wide, 140 s high."""
    back = rrect_c(cx, cy, 200 * s, 140 * s, 30 * s)
    d.blob(back, c, depth=14 * s, sw=8 * s)
    d.fill(rrect_c(cx, cy + 36 * s, 200 * s, 22 * s, 0), "white", opacity=0.85,
           clip_path=d.clip(back))
    d.line(back, "outline", sw=8 * s)
    for k in range(8):
        x = cx - 84 * s + k * 24 * s
        d.line(path("M%s %s L%s %s" % (art.fmt(x), art.fmt(cy + 56 * s), art.fmt(x), art.fmt(cy + 66 * s))),
               "outline", sw=4 * s, opacity=0.5)
    d.line(path("M%s %s Q%s %s %s %s" % (art.fmt(cx - 80 * s), art.fmt(cy - 28 * s), art.fmt(cx),
                                        art.fmt(cy - 40 * s), art.fmt(cx + 80 * s), art.fmt(cy - 28 * s))),
           tone_line(c), sw=6 * s, opacity=0.7)


def tone_line(c):
    return art.tone(c, "shade")


def clipper(d, ax, ay, s, closed=False, rot=0):
    """A nail clipper lying flat, jaws at the left: the lever's end is at (ax, ay) and the jaws'
    cutting edge 225 s to the left and 33 s lower (picture pixels)."""
    jx, jy = ax - 225 * s, ay + 33 * s
    with d.group(transform="rotate(%s %s %s)" % (art.fmt(rot), art.fmt(ax), art.fmt(ay))):
        # The lower blade: a long flat bar from the jaws back to the rivet end.
        lower = smooth([(jx - 6 * s, jy - 4 * s), (jx + 30 * s, jy - 16 * s), (ax + 2 * s, jy - 22 * s),
                        (ax + 8 * s, jy - 8 * s), (ax, jy + 6 * s), (jx + 20 * s, jy + 12 * s)], k=0.4)
        d.blob(lower, "silver", depth=6 * s, sw=7 * s)
        # The upper blade, touching the lower one at the jaws when closed.
        gap = 0 if closed else 14 * s
        upper = smooth([(jx - 4 * s, jy - 14 * s - gap), (jx + 40 * s, jy - 34 * s - gap * 0.6),
                        (ax - 2 * s, jy - 40 * s), (ax + 6 * s, jy - 28 * s), (jx + 36 * s, jy - 20 * s - gap * 0.4),
                        (jx + 4 * s, jy - 4 * s - gap)], k=0.4)
        d.blob(upper, "silver", depth=5 * s, sw=7 * s)
        # The lever, pink, raised at the back end when open, pressed down when closed.
        lift = 10 * s if closed else 34 * s
        lever = smooth([(jx + 40 * s, jy - 44 * s), (jx + 110 * s, jy - 60 * s - lift * 0.5),
                        (ax - 8 * s, ay - 10 * s - lift), (ax + 10 * s, ay - lift), (ax + 2 * s, ay + 12 * s - lift),
                        (jx + 110 * s, jy - 40 * s - lift * 0.4), (jx + 44 * s, jy - 30 * s)], k=0.5)
        d.blob(lever, "pink", depth=7 * s, sw=7 * s)
        d.blob(circle(jx + 46 * s, jy - 38 * s, 10 * s), "silver", shade=False, light=False, sw=5 * s)
        d.fill(circle(ax - 24 * s, ay - 4 * s - lift, 7 * s), "white", opacity=0.8)


def dryer_parts(d, nx, ny, s, part):
    """The hair dryer: the nozzle's mouth at (nx, ny) facing left, the barrel running right and
    the handle down to the grip. `part` is "body" (barrel, handle, vent) or "top" (the nozzle's
    rim, drawn over the air so the air seems to come out of it)."""
    bx0, bx1 = nx + 40 * s, nx + 300 * s
    if part == "body":
        # The handle, slanting down and right from the barrel to the grip at the picture's anchor.
        handle = smooth([(nx + 180 * s, ny + 40 * s), (nx + 242 * s, ny + 40 * s), (nx + 258 * s, ny + 110 * s),
                         (nx + 256 * s, ny + 136 * s), (nx + 206 * s, ny + 140 * s), (nx + 196 * s, ny + 110 * s)],
                        k=0.4)
        d.blob(handle, "purple", depth=10 * s, sw=9 * s)
        d.blob(rrect_c(nx + 224 * s, ny + 86 * s, 18 * s, 34 * s, 8 * s), "white", shade=False, light=False,
               sw=5 * s)
        # The cord.
        d.line(path("M%s %s Q%s %s %s %s" % (art.fmt(nx + 234 * s), art.fmt(ny + 138 * s), art.fmt(nx + 250 * s),
                                            art.fmt(ny + 156 * s), art.fmt(nx + 310 * s), art.fmt(ny + 150 * s))),
               "outline", sw=9 * s)
        barrel = smooth([(bx0, ny - 50 * s), (bx1 - 40 * s, ny - 66 * s), (bx1, ny - 20 * s),
                         (bx1, ny + 20 * s), (bx1 - 40 * s, ny + 66 * s), (bx0, ny + 50 * s)], k=0.45)
        d.blob(barrel, "lilac", depth=14 * s, sw=9 * s)
        # Vent at the back.
        d.blob(ellipse(bx1 - 22 * s, ny, 20 * s, 46 * s), "purple", shade=False, light=False, sw=7 * s)
        for k in (-24, -8, 8, 24):
            d.line(path("M%s %s L%s %s" % (art.fmt(bx1 - 30 * s), art.fmt(ny + k * s), art.fmt(bx1 - 14 * s),
                                          art.fmt(ny + k * s))), "outline", sw=4 * s)
        d.fill(art.heart(nx + 150 * s, ny - 4 * s, 16 * s), "pink")
        # The nozzle's inside, dark, where the air starts.
        d.blob(rrect_c(nx + 22 * s, ny, 56 * s, 74 * s, 14 * s), "purple.deep", shade=False, light=False, sw=7 * s)
    else:
        # A ring round the mouth and the nozzle's tapered sleeve.
        sleeve = smooth([(nx + 6 * s, ny - 40 * s), (bx0 + 10 * s, ny - 52 * s), (bx0 + 10 * s, ny + 52 * s),
                         (nx + 6 * s, ny + 40 * s)], k=0.3)
        d.blob(sleeve, "purple", light=False, depth=6 * s, sw=8 * s)
        d.blob(ellipse(nx + 4 * s, ny, 12 * s, 42 * s), "lilac.light", shade=False, light=False, sw=7 * s)
