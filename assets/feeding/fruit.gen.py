"""The fruit course's pictures: the cutting board, the apple (whole, halves, quarters), the cut
guide, the knife, the banana (on the board, peeling stages, peeled, its two slices), the glass
fruit bowl, the blended fruit and the stick blender with its button."""

import math

import feedart as fa
from pnassets import art
from pnassets.art import Place, circle, ellipse, path, rrect, rrect_c, smooth
from pnassets.gen import Generator

gen = Generator()
gen.deps("feedart.py")

IS = fa.IS
F = art.fmt


# ---------------------------------------------------------------- the board

@gen.picture("Cutting_Bord.png")
def board():
    P = Place(800, 333, 316, 381)
    d = P.svg()
    art.floor_shadow(d, *P.pt(316, 300), P.len(210), P.len(12), opacity=0.2)
    d.blob(fa.design_rrect(P, 488, 362, 548, 402, 18), "wood", depth=P.len(4), light=False)
    d.fill(fa.design_circle(P, 530, 382, 8), "wood.deep")
    d.blob(fa.design_rrect(P, 104, 298, 504, 464, 40), "wood", depth=P.len(12),
           light_box=(*P.pt(130, 456), P.len(130), P.len(12)), light_rot=0)
    d.blob(fa.design_rrect(P, 126, 316, 482, 446, 28), "wood.light", shade=False, light=False, sw=5)
    for (X0, X1, Y) in ((150, 260, 420), (300, 440, 344), (200, 330, 380)):
        d.line(path("M%s %s Q%s %s %s %s" % (*P.pt(X0, Y), *P.pt((X0 + X1) / 2, Y + 6), *P.pt(X1, Y))),
               "wood.shade", sw=4, opacity=0.7)
    return d.svg()


# ---------------------------------------------------------------- the apple

APPLE_W, APPLE_H = 150, 138   # points on screen


def apple_top(x):
    t = max(0.0, 1 - (x / 75.0) ** 2)
    return 70 * math.sqrt(t) ** 0.9 - 12 * math.exp(-(x / 16.0) ** 2)


def apple_bottom(x):
    t = max(0.0, 1 - (x / 75.0) ** 2)
    return -62 * math.sqrt(t) ** 0.8 + 4 * math.exp(-(x / 14.0) ** 2)


def apple_piece_pts(xa, xb, n=14):
    """The outline of the part of the apple between xa and xb (points, y up, apple centre 0)."""
    xs = [xa + (xb - xa) * i / n for i in range(n + 1)]
    return [(x, apple_top(x)) for x in xs] + [(x, apple_bottom(x)) for x in reversed(xs)]


def to_px(pts, cx_px, cy_px, dx=0):
    return [(cx_px + (x - dx) / IS, cy_px - y / IS) for x, y in pts]


def seed(d, x, y, s, rot):
    d.blob(fa.egg_shape(x, y, s * 0.55, s).rotated(rot, x, y), "wood.deep", sw=4, shade=False, light=False)


def apple_doc(w_pts):
    W = int(round((w_pts + 60) / IS))
    H = int(round((APPLE_H + 70) / IS))
    return art.Svg(W, H, sw=9), W / 2, H / 2 + 10 / IS


@gen.picture("Cutting_Apple_part1.png")
def apple_whole():
    d, cx, cy = apple_doc(APPLE_W)
    pts = to_px(apple_piece_pts(-75, 75, 24)[:-1], cx, cy)
    # Stem and leaf first, the apple over their feet.
    d.line(path("M%s %s Q%s %s %s %s" % (F(cx), F(cy - 50 / IS), F(cx + 4 / IS), F(cy - 78 / IS), F(cx + 14 / IS),
                                         F(cy - 86 / IS))), "outline", sw=22)
    d.line(path("M%s %s Q%s %s %s %s" % (F(cx), F(cy - 50 / IS), F(cx + 4 / IS), F(cy - 78 / IS), F(cx + 14 / IS),
                                         F(cy - 86 / IS))), "wood.deep", sw=9)
    fa.leaf(d, cx + 48 / IS, cy - 80 / IS, 24 / IS, rot=-20)
    d.blob(smooth(pts, k=0.5), "red", depth=16, light_box=(cx - 52 / IS, cy - 48 / IS, 30 / IS, 40 / IS), light_rot=-30)
    return d.svg()


def apple_part(xa, xb, skin_left, skin_right, core):
    """A cut piece of the apple between xa and xb, drawn centred: cream flesh with red skin along
    its round edges, the seeds at the core when the piece holds it."""
    mid = (xa + xb) / 2
    d, cx, cy = apple_doc(xb - xa)
    outline = to_px(apple_piece_pts(xa, xb), cx, cy, mid)
    shape = smooth(outline, k=0.25)
    d.fill(shape, "cream")
    cid = d.clip(shape)
    skin = []
    n = 14
    xs = [xa + (xb - xa) * i / n for i in range(n + 1)]
    top = to_px([(x, apple_top(x)) for x in xs], cx, cy, mid)
    bot = to_px([(x, apple_bottom(x)) for x in xs], cx, cy, mid)
    for line in (top, bot):
        skin.append(smooth(line, closed=False, k=0.5).el(fill="none", stroke=art.col("red"), stroke_width=28))
    if skin_left:
        skin.append(path("M%s %s L%s %s" % (F(top[0][0]), F(top[0][1]), F(bot[0][0]), F(bot[0][1]))).el(
            fill="none", stroke=art.col("red"), stroke_width=40))
    if skin_right:
        skin.append(path("M%s %s L%s %s" % (F(top[-1][0]), F(top[-1][1]), F(bot[-1][0]), F(bot[-1][1]))).el(
            fill="none", stroke=art.col("red"), stroke_width=40))
    d.add('<g clip-path="%s">%s</g>' % (cid, "".join(skin)))
    d.fill(shape.moved(6, 0), "butter", opacity=0.35)
    if core is not None:
        x = cx + (core - mid) / IS
        side = 1 if core > mid else -1
        d.fill(ellipse(x - side * 10, cy - 4, 22, 50), "butter.shade", opacity=0.6)
        seed(d, x - side * 16, cy - 24, 14, side * 20)
        seed(d, x - side * 16, cy + 14, 14, -side * 20)
    d.line(shape)
    return d.svg()


gen.picture("Cutting_Apple_part2.png", lambda: apple_part(-75, 0, True, False, 0))     # left half
gen.picture("Cutting_Apple_part3.png", lambda: apple_part(0, 75, False, True, 0))      # right half
gen.picture("Cutting_Apple_part4.png", lambda: apple_part(-37.5, 0, False, False, 0))  # a middle quarter
gen.picture("Cutting_Apple_part5.png", lambda: apple_part(-75, -37.5, True, False, None))  # an outer quarter


@gen.picture("Cutting_Line.png")
def cut_line():
    # The dashed guide the knife is pulled along (170 points long).
    d = art.Svg(56, 300, sw=6)
    for y in range(14, 290, 40):
        d.blob(rrect(18, y, 20, 26, 10), "white", shade=False, light=False, sw=6)
    return d.svg()


# ---------------------------------------------------------------- the knife

@gen.picture("Cutting_Knife.png")
def knife():
    # Held by the handle at its anchor (0.8, 0.3): the blade points up, its middle 26 points left
    # of the finger, so that the snapped knife's blade lies on the cut guide.
    W, H = 142, 567
    d = art.Svg(W, H, sw=9)
    blade = smooth([(42, 66), (52, 34), (72, 24), (100, 32), (100, 344), (42, 344)], k=0.25)
    d.blob(blade, "silver", depth=6, light_box=(58, 40, 12, 200), light_rot=0)
    d.line(path("M48 80 L48 336"), "white", sw=6, opacity=0.9)
    d.blob(rrect(84, 334, 46, 22, 8), "grey", shade=False, light=False, sw=7)
    handle = rrect(88, 350, 38, 196, 18)
    d.blob(handle, "rose", depth=6, light_box=(94, 362, 10, 80), light_rot=0)
    for y in (390, 500):
        d.fill(circle(107, y, 6), "white")
    return d.svg()


# ---------------------------------------------------------------- the banana

BANANA_AT = (316, 403)
BANANA_LEN, BANANA_THICK = 232, 46
CUT_X = 325


def banana_geom(P, peeled):
    cx, cy = P.pt(*BANANA_AT)
    length = P.len(BANANA_LEN if not peeled else BANANA_LEN - 20)
    return cx, cy, length, P.len(BANANA_THICK if not peeled else BANANA_THICK - 6)


def lying_banana(P, peeled):
    cx, cy, length, thick = banana_geom(P, peeled)
    return fa.banana_shape(cx, cy, length, thick)


def draw_lying(d, P, peeled):
    shape = lying_banana(P, peeled)
    cx, cy, length, thick = banana_geom(P, peeled)
    if peeled:
        d.blob(shape, "cream", depth=P.len(5), light_box=(cx - length * 0.3, cy - thick * 0.4, length * 0.3,
                                                            thick * 0.15))
        for k in (-0.3, -0.1, 0.1, 0.3):
            x = cx + k * length
            d.fill(circle(x, fa.banana_centre_y(cx, cy, length, x), P.len(2.5)), "butter.deep", opacity=0.6)
        return shape
    # The stem at the right end, under the banana's outline.
    sx = cx + length / 2
    sy = fa.banana_centre_y(cx, cy, length, sx)
    stem = rrect_c(sx + P.len(8), sy - P.len(4), P.len(26), P.len(12), P.len(5)).rotated(-30, sx, sy)
    d.blob(stem, "lime.shade", shade=False, light=False, sw=6)
    d.blob(shape, "yellow", depth=P.len(7), light_box=(cx - length * 0.32, cy - thick * 0.45, length * 0.3,
                                                         thick * 0.15))
    ridge = [(cx + u * length / 2, fa.banana_centre_y(cx, cy, length, cx + u * length / 2) - thick * 0.05)
             for u in (-0.7, -0.35, 0, 0.35, 0.7)]
    d.line(smooth(ridge, closed=False, k=0.5), "yellow.shade", sw=6)
    tx = cx - length / 2
    d.blob(circle(tx + P.len(3), fa.banana_centre_y(cx, cy, length, tx) , P.len(6)), "wood.deep", shade=False,
           light=False, sw=5)
    return shape


def lying_place(at):
    return Place(520, 190, *at)


@gen.picture("Plate_banana.png")
def banana_on_board():
    P = lying_place(BANANA_AT)
    d = P.svg()
    art.floor_shadow(d, *P.pt(BANANA_AT[0], BANANA_AT[1] - 26), P.len(110), P.len(8))
    draw_lying(d, P, peeled=False)
    return d.svg()


@gen.picture("openbanana.png")
def banana_peeled():
    P = lying_place(BANANA_AT)
    d = P.svg()
    art.floor_shadow(d, *P.pt(BANANA_AT[0], BANANA_AT[1] - 26), P.len(104), P.len(8))
    draw_lying(d, P, peeled=True)
    return d.svg()


def banana_slice(at, left, in_bowl=False):
    # Each slice is drawn where it lay in the whole peeled banana, in a picture centred on the
    # point where the scene puts it (the slices appear in place). In the glass bowl the scene
    # puts a slice's picture where the slice must lie, so there it is drawn about the picture's
    # centre instead, a little smaller and tipped: it lies inside the glass, not through it.
    P = Place(300, 190, *at)
    d = P.svg()
    shape = lying_banana(P, peeled=True)
    cut_x = P.pt(CUT_X, 0)[0]
    if in_bowl:
        bx, by, length, _ = banana_geom(P, peeled=True)
        mid_x = (bx - length / 2 + cut_x) / 2 if left else (cut_x + bx + length / 2) / 2
        mid_y = fa.banana_centre_y(bx, by, length, mid_x)
        # The scene lays the banana's left part near the bowl's right wall: a little further in
        # and down there.
        ox, oy = (-30, 24) if left else (0, 0)
        d.add('<g transform="translate(%s %s) rotate(%s) scale(0.8) translate(%s %s)">'
              % (F(P.w / 2 + ox), F(P.h / 2 + oy), 14 if left else -12, F(-mid_x), F(-mid_y)))
    keep = rrect(0, 0, cut_x, P.h, 0) if left else rrect(cut_x, 0, P.w - cut_x, P.h, 0)
    cid = d.clip(keep)
    d.add('<g clip-path="%s">' % cid)
    d.blob(shape, "cream", depth=P.len(5), light=False)
    d.add("</g>")
    # The cut face.
    bx, by, length, thick = banana_geom(P, peeled=True)
    mid = fa.banana_centre_y(bx, by, length, cut_x)
    face = ellipse(cut_x, mid - thick * 0.03, P.len(9), thick * 0.47)
    d.blob(face, "butter", shade=False, light=False, sw=6)
    d.fill(circle(cut_x, mid, P.len(3)), "butter.deep", opacity=0.7)
    if in_bowl:
        d.add("</g>")
    return d.svg()


gen.picture("cut_banana_1.png", lambda: banana_slice((262, 404), True))
gen.picture("cut_banana_2.png", lambda: banana_slice((384, 399), False))
gen.picture("bowl_banana_1.png", lambda: banana_slice((262, 404), True, in_bowl=True))
gen.picture("bowl_banana_2.png", lambda: banana_slice((384, 399), False, in_bowl=True))


UP_AT = (331, 528)   # the banana held up for peeling


def upright_pts(length=230, width=54, bend=16):
    pts = []
    half = length / 2
    n = 10
    for i in range(n + 1):
        y = half - length * i / n
        t = y / half
        w = width / 2 * math.sqrt(max(0.0, 1 - t ** 6)) * (0.85 + 0.15 * (1 - abs(t)))
        x = bend * (1 - t * t)
        pts.append((x + w, y))
    for i in range(n, -1, -1):
        y = half - length * i / n
        t = y / half
        w = width / 2 * math.sqrt(max(0.0, 1 - t ** 6)) * (0.85 + 0.15 * (1 - abs(t)))
        x = bend * (1 - t * t)
        pts.append((x - w, y))
    return pts


def peel_strip(P, side, top_y, drop, front=False):
    """A strip of peel folded down from the peel line at top_y, hanging out to one side."""
    X, Y = UP_AT
    if front:
        pts = [(X - 8, Y + top_y), (X + 30, Y + top_y), (X + 28, Y + top_y - drop * 0.6), (X + 12, Y + top_y - drop),
               (X - 4, Y + top_y - drop * 0.6)]
    else:
        s = side
        root = X + 12 + s * 22
        pts = [(root - s * 20, Y + top_y), (root + s * 4, Y + top_y + 8), (root + s * 44, Y + top_y - drop * 0.3),
               (root + s * 62, Y + top_y - drop), (root + s * 40, Y + top_y - drop * 0.9),
               (root + s * 12, Y + top_y - drop * 0.35)]
    return fa.design_smooth(P, pts, k=0.5)


PEEL = {1: (0, []), 2: (70, ["l"]), 3: (120, ["l", "r"]), 4: (160, ["l", "r", "f"]), 5: (160, ["l", "r", "f"])}


def banana_up(stage):
    P = Place(400, 540, *UP_AT)
    d = P.svg()
    X, Y = UP_AT
    body = fa.design_smooth(P, [(X + x, Y + y) for x, y in upright_pts()], k=0.5)
    opened, strips = PEEL[stage]
    peel_line = 115 - opened
    if stage < 5:
        # The fruit: cream where the peel is open, yellow below.
        d.blob(body, "yellow", depth=P.len(8), light_box=(*P.pt(X - 14, Y + 90), P.len(10), P.len(80)),
               light_rot=0)
        if opened:
            cid = d.clip(body)
            cover = fa.design_rrect(P, X - 100, Y + peel_line, X + 100, Y + 140, 0)
            fruit = fa.design_smooth(P, [(X + x * 0.8 + 3, Y + y) for x, y in upright_pts()], k=0.5)
            d.add('<g clip-path="%s">%s</g>' % (cid, cover.el(fill=art.col("yellow"))))
            cf = d.clip(cover)
            d.add('<g clip-path="%s">' % cf)
            d.blob(fruit, "cream", depth=P.len(4), light=False, sw=7)
            d.add("</g>")
            d.line(body)
    else:
        # The empty skin: the lower part of the peel, open at the top.
        cup = fa.design_smooth(P, [(X + x, Y + y) for x, y in upright_pts() if y < peel_line + 4], k=0.5)
        d.blob(cup, "yellow", depth=P.len(8), light=False)
        d.fill(fa.design_ellipse(P, X + 10, Y + peel_line, 22, 6), "yellow.shade")
    for s in strips:
        if s == "f":
            continue
        d.blob(peel_strip(P, -1 if s == "l" else 1, peel_line, 86), "yellow", depth=P.len(5), light=False)
    if "f" in strips:
        d.blob(peel_strip(P, 0, peel_line, 70, front=True), "yellow", depth=P.len(5), light=False)
    if stage == 1:
        stem = fa.design_rrect(P, X - 6, Y + 112, X + 10, Y + 138, 5)
        d.blob(stem, "lime.shade", shade=False, light=False, sw=6)
    d.blob(fa.design_circle(P, X + 2, Y - 116, 6), "wood.deep", shade=False, light=False, sw=5)
    return d.svg()


for _n in range(1, 6):
    gen.picture("Banana_open_%d.png" % _n, lambda n=_n: banana_up(n))


# ---------------------------------------------------------------- the fruit bowl

def juice_body(P, at=fa.JUICE_AT):
    cx, cy = at
    ry = cy + fa.JUICE_RIM_DY
    rx = fa.JUICE_RX
    base = cy + fa.JUICE_BASE_DY
    pts = [(cx - rx, ry), (cx - rx + 4, ry - 40), (cx - 90, base + 22), (cx - 50, base + 4), (cx, base),
           (cx + 50, base + 4), (cx + 90, base + 22), (cx + rx - 4, ry - 40), (cx + rx, ry)]
    body = smooth(P.pts(pts), closed=False, k=0.55)
    x1, y1 = P.pt(cx - rx, ry)
    d = body.a["d"] + " A%s %s 0 0 1 %s %s Z" % (F(P.len(rx)), F(P.len(fa.JUICE_RY)), F(x1), F(y1))
    return path(d, fa.box_of(P.pts(pts)))


@gen.picture("juice_bowl_shadow.png")
def juice_shadow():
    P = fa.juice_place()
    d = P.svg()
    cx, cy = fa.JUICE_AT
    d.fill(fa.design_ellipse(P, cx + 6, cy + fa.JUICE_BASE_DY + 2, 118, 14), "shadow", opacity=0.22)
    return d.svg()


@gen.picture("juice_bowl_back.png")
def juice_back():
    # The glass bowl's back: the far wall seen through the opening.
    P = fa.juice_place()
    d = P.svg()
    cx, cy = fa.JUICE_AT
    body = juice_body(P)
    d.fill(body, "sky.light", opacity=0.35)
    rim = fa.design_ellipse(P, cx, cy + fa.JUICE_RIM_DY, fa.JUICE_RX, fa.JUICE_RY)
    d.fill(rim, "sky.light", opacity=0.5)
    d.line(rim, "outline", sw=9)
    return d.svg()


@gen.picture("juice_bowl_top.png")
def juice_top():
    # The glass bowl's front wall: see-through, with two shine streaks and the near rim.
    P = fa.juice_place()
    d = P.svg()
    cx, cy = fa.JUICE_AT
    body = juice_body(P)
    d.fill(body, "sky.light", opacity=0.3)
    for (X0, X1) in ((cx - 96, cx - 70), (cx - 60, cx - 48)):
        d.line(path("M%s %s Q%s %s %s %s" % (*P.pt(X0, cy + 20), *P.pt(X0 - 4, cy - 30), *P.pt(X1, cy - 66))),
               "white", sw=P.len(7), opacity=0.8)
    x0, y0 = P.pt(cx - fa.JUICE_RX, cy + fa.JUICE_RIM_DY)
    x1, y1 = P.pt(cx + fa.JUICE_RX, cy + fa.JUICE_RIM_DY)
    lip = path("M%s %s A%s %s 0 0 0 %s %s" % (F(x0), F(y0), F(P.len(fa.JUICE_RX)), F(P.len(fa.JUICE_RY)), F(x1),
                                              F(y1)))
    d.line(lip, "outline", sw=20)
    d.line(lip, "white", sw=8)
    d.blob(fa.design_rrect(P, cx - 40, cy + fa.JUICE_BASE_DY - 6, cx + 40, cy + fa.JUICE_BASE_DY + 8, 6),
           "sky", shade=False, light=False, sw=7)
    d.line(body)
    return d.svg()


@gen.picture("Fruit_Bowl_Mix.png")
def fruit_mix():
    # The blended fruit filling the glass bowl up to 39 points above the bowl's centre (the bowl
    # stands at (331, 434) when it is shown).
    P = Place(460, 520, 331, 473)
    d = P.svg(sw=6)
    body = juice_body(P, (331, 434))
    cid = d.clip(fa.design_rrect(P, 150, 300, 510, 473, 0))
    d.add('<g clip-path="%s">%s</g>' % (cid, body.el(fill=art.col("pink"), opacity=0.9)))
    s = fa.design_ellipse(P, 331, 473, 122, 22)
    d.fill(s, "pink")
    cid = d.clip(s)
    swirl = path("M%s %s Q%s %s %s %s Q%s %s %s %s" % (*P.pt(260, 474), *P.pt(300, 490), *P.pt(340, 476),
                                                       *P.pt(380, 462), *P.pt(404, 478)))
    dots = "".join(fa.design_circle(P, X, Y, 4).el(fill=art.col("butter")) for X, Y in
                   ((280, 466), (350, 482), (392, 468), (316, 462)))
    d.add('<g clip-path="%s">%s%s%s</g>' % (
        cid, swirl.el(fill="none", stroke=art.col("rose"), stroke_width=10, stroke_linecap="round"), dots,
        fa.design_ellipse(P, 290, 480, 30, 5).el(fill=art.col("white"), opacity=0.6)))
    d.line(s, "rose.shade", sw=6)
    return d.svg()


# ---------------------------------------------------------------- the blender

BLEND_PX = (270, 833)
BLEND_AT = (329, 830)   # where it stands in the bowl; its button is at (331, 858)


def blender_place():
    return Place(BLEND_PX[0], BLEND_PX[1], *BLEND_AT, anchor=(0.5, 0.8))


@gen.picture("Use_Blender.png")
def blender():
    P = blender_place()
    d = P.svg()
    X = 331
    guard = fa.design_smooth(P, [(X - 38, 444), (X + 38, 444), (X + 30, 478), (X + 12, 492), (X - 12, 492),
                                 (X - 30, 478)], k=0.4)
    d.blob(fa.design_rrect(P, X - 13, 480, X + 13, 640, 10), "silver", depth=P.len(4),
           light_box=(*P.pt(X - 8, 630), P.len(5), P.len(120)), light_rot=0)
    d.blob(guard, "silver", depth=P.len(5), light=False)
    d.fill(fa.design_rrect(P, X - 28, 446, X + 28, 454, 4), "grey.shade")
    body = fa.design_smooth(P, [(X - 40, 610), (X + 40, 610), (X + 48, 700), (X + 50, 860), (X + 42, 912),
                                (X, 922), (X - 42, 912), (X - 50, 860), (X - 48, 700)], k=0.45)
    d.blob(body, "lilac", depth=P.len(8), light_box=(*P.pt(X - 36, 900), P.len(18), P.len(160)), light_rot=0)
    d.blob(fa.design_rrect(P, X - 44, 606, X + 44, 630, 10), "purple", shade=False, light=False, sw=7)
    for Y in (700, 730, 760):
        d.line(path("M%s %s L%s %s" % (*P.pt(X - 30, Y), *P.pt(X + 30, Y))), "lilac.shade", sw=6)
    return d.svg()


def blender_button(on):
    P = blender_place()
    d = P.svg()
    X, Y = 331, 858
    d.blob(fa.design_rrect(P, X - 30, Y - 26, X + 30, Y + 26, 18), "white", shade=False, light=False, sw=7)
    d.blob(fa.design_circle(P, X, Y, 17), "green" if on else "rose", sw=6, depth=P.len(3),
           light_box=(*P.pt(X - 9, Y + 10), P.len(8), P.len(5)))
    if on:
        # Buzzing marks either side of the motor: white with the dark outline, so they read over
        # anything behind.
        for s in (-1, 1):
            for k, (a, b) in enumerate(((796, 836), (744, 784), (692, 732))):
                x = X + s * (58 + 5 * (k % 2))
                mark = path("M%s %s Q%s %s %s %s" % (*P.pt(x, a), *P.pt(x + s * 7, (a + b) / 2), *P.pt(x, b)))
                d.line(mark, "outline", sw=17)
                d.line(mark, "white", sw=8)
    return d.svg()


gen.picture("Use_Blender_off.png", lambda: blender_button(False))
gen.picture("Use_Blender_on.png", lambda: blender_button(True))


gen.run()
