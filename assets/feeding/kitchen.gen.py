"""The kitchen: the room, the high chair behind the baby, the table in front of it, the bib and
the food smears on the baby's face. The tray, the towel and its rubbing sound are other rooms'
pictures and sound, shared under the same names."""

import feedart as fa
from pnassets import art
from pnassets.art import Place, circle, ellipse, path, rrect, rrect_c, smooth
from pnassets.gen import Generator

gen = Generator()
gen.deps("feedart.py")


# ---------------------------------------------------------------- the room

@gen.picture("EatingView_BG.png")
def background():
    d = art.Svg(640, 1136, sw=6)
    # Warm wall with small polka dots.
    d.fill(rrect(0, 0, 640, 1136, 0), d.lin([(0, "butter.light"), (1, "wall")]))
    for i, y in enumerate(range(40, 640, 70)):
        for x in range(30 + (i % 2) * 45, 640, 90):
            d.fill(circle(x, y, 6), "wall_dots", opacity=0.7)
    # Upper cupboards along the top.
    d.fill(rrect(0, 0, 640, 132, 0), "mint.light")
    d.line(path("M0 132 L640 132"), "outline", sw=6)
    for x0 in (150, 330, 510):
        d.blob(rrect(x0 - 6, 16, 170, 100, 16), "mint", depth=8, light=False, sw=5)
        d.blob(circle(x0 + 150, 66, 8), "yellow", shade=False, light=False, sw=4)
    # The window with checked curtains, above the baby's head.
    wx0, wy0, wx1, wy1 = 380, 190, 600, 390
    d.blob(rrect(wx0 - 14, wy0 - 14, wx1 - wx0 + 28, wy1 - wy0 + 28, 26), "white", light=False, depth=6)
    d.fill(rrect(wx0, wy0, wx1 - wx0, wy1 - wy0, 16), d.lin([(0, "sky"), (1, "sky.light")]))
    d.union(art.cloud_parts(470, 260, 110, 46), "white", shade=False, sw=4)
    d.blob(circle(560, 236, 22), "yellow", shade=False, sw=4)
    d.line(path("M%d %d L%d %d" % ((wx0 + wx1) // 2, wy0, (wx0 + wx1) // 2, wy1)), "white", sw=10)
    d.line(path("M%d %d L%d %d" % (wx0, (wy0 + wy1) // 2, wx1, (wy0 + wy1) // 2)), "white", sw=10)
    d.line(rrect(wx0, wy0, wx1 - wx0, wy1 - wy0, 16), "outline", sw=5)
    for side in (-1, 1):
        x = wx0 - 8 if side < 0 else wx1 + 8
        curtain = smooth([(x, wy0 - 20), (x - side * 56, wy0 - 20), (x - side * 40, wy0 + 120),
                          (x - side * 62, wy1 + 24), (x + side * 8, wy1 + 24), (x + side * 12, wy0 + 100)], k=0.4)
        d.blob(curtain, "rose.light", depth=8)
        d.fill(rrect_c(x - side * 24, wy0 + 132, 60, 14, 7), "rose")
    d.blob(rrect(wx0 - 60, wy0 - 34, wx1 - wx0 + 120, 18, 9), "wood", shade=False, light=False, sw=5)
    # A shelf at the left with jars and a cup.
    d.blob(rrect(150, 300, 170, 18, 8), "wood", light=False, depth=5, sw=5)
    for (x, w, h, c, lid) in ((180, 40, 64, "peach", "rose"), (232, 44, 80, "lime", "green"),
                              (284, 38, 56, "lilac", "purple")):
        d.blob(rrect_c(x, 300 - h / 2, w, h, 12), c, depth=6, sw=5)
        d.blob(rrect_c(x, 300 - h - 4, w + 8, 14, 6), lid, shade=False, light=False, sw=4)
    # A clock over the shelf.
    d.blob(circle(235, 205, 38), "white", depth=5, sw=5)
    d.line(path("M235 205 L235 182"), "outline", sw=5)
    d.line(path("M235 205 L252 212"), "outline", sw=5)
    d.fill(circle(235, 205, 5), "rose")
    # Tiled backsplash behind the table.
    top = 1136 - 700
    d.fill(rrect(0, top, 640, 1136 - top, 0), "mint.light")
    for y in range(top, 1136, 56):
        d.line(path("M0 %d L640 %d" % (y, y)), "white", sw=4)
    for k, y in enumerate(range(top, 1136, 56)):
        for x in range(28 * (k % 2), 641, 56):
            d.line(path("M%d %d L%d %d" % (x, y, x, y + 56)), "white", sw=4)
    d.blob(rrect(-10, top - 12, 660, 22, 0), "teal", shade=False, light=False, sw=5)
    # Little hearts on a few tiles.
    for (x, y) in ((56, top + 84), (588, top + 140), (140, top + 250), (520, top + 300)):
        d.blob(art.heart(x, y, 12), "pink", shade=False, light=False, sw=3)
    return d.svg()


# ---------------------------------------------------------------- high chair and table

@gen.picture("Eating_view_Chair.png")
def chair():
    # The high chair's tall back shows round the baby's shoulders and head.
    P = Place(760, 1000, 319, 549)
    d = P.svg()
    back = fa.design_smooth(P, [(156, 440), (150, 620), (170, 760), (230, 816), (319, 834), (408, 816), (468, 760),
                                (488, 620), (482, 440)], k=0.55)
    d.blob(back, "pink", depth=24, light_box=(P.pt(180, 760)[0], P.pt(180, 760)[1], 120, 60))
    pad = fa.design_smooth(P, [(184, 450), (182, 620), (198, 736), (250, 784), (319, 798), (388, 784), (440, 736),
                               (456, 620), (454, 450)], k=0.55)
    d.blob(pad, "white", depth=10, light=False, sw=6)
    for X in (230, 319, 408):
        for Y in (520, 620, 720):
            if Y == 720 and X != 319:
                continue
            d.fill(fa.design_circle(P, X, Y, 8), "pink.light")
    # Arm rests either side, low down (the table hides their fronts).
    for X0, X1 in ((120, 200), (438, 518)):
        d.blob(fa.design_rrect(P, X0, 432, X1, 470, 18), "pink", depth=8, light=False)
    return d.svg()


TABLE_TOP = 468   # the far edge of the table top


@gen.picture("Eating_view_Table.png")
def table():
    # Covers the bottom of the screen up to the far edge of the table top (the baby sits behind).
    P = Place(1067, 837, 320, 251)
    d = P.svg(sw=9)
    top = fa.design_smooth(P, [(-20, TABLE_TOP - 20), (20, TABLE_TOP), (320, TABLE_TOP + 4), (620, TABLE_TOP),
                               (660, TABLE_TOP - 20), (660, 40), (-20, 40)], k=0.2)
    d.blob(top, "wood.light", depth=8, light=False)
    # A soft check tablecloth over the middle.
    cloth = fa.design_rrect(P, 24, 70, 616, TABLE_TOP - 28, 30)
    cid = d.clip(cloth)
    d.fill(cloth, "white")
    stripes = []
    for X in range(24, 640, 48):
        stripes.append(fa.design_rrect(P, X, 0, X + 24, 600, 0).el(fill=art.col("sky.light"), opacity=0.55))
    for Y in range(70, 480, 48):
        stripes.append(fa.design_rrect(P, 0, Y, 640, Y + 24, 0).el(fill=art.col("sky.light"), opacity=0.55))
    d.add('<g clip-path="%s">%s</g>' % (cid, "".join(stripes)))
    d.line(cloth, "sky.shade", sw=6)
    # The front edge of the table.
    d.blob(fa.design_rrect(P, -20, 0, 660, 48, 0), "wood", light=False, depth=6)
    d.line(path("M%s %s L%s %s" % (*P.pt(-20, 24), *P.pt(660, 24))), "wood.shade", sw=5)
    return d.svg()


# ---------------------------------------------------------------- bib and smears

@gen.picture("Panel_food_cloth.png")
def bib_icon():
    # The bib the baby wears, lying flat on the tray: white with blue dots, an orange hem and a
    # carrot, its ties at the top.
    W, H = 220, 200
    d = art.Svg(W, H, sw=9)
    cx = W / 2
    shape = smooth([(cx - 78, 34), (cx - 40, 58), (cx, 64), (cx + 40, 58), (cx + 78, 34), (cx + 92, 90),
                    (cx + 78, 150), (cx, 184), (cx - 78, 150), (cx - 92, 90)], k=0.55)
    d.blob(shape, "white", depth=10, light=False)
    cid = d.clip(shape)
    dots = "".join(circle(x, y, 6).el(fill=art.col("sky.light"))
                   for i, y in enumerate(range(60, 190, 26)) for x in range(int(cx) - 90 + (i % 2) * 13, W, 26))
    d.add('<g clip-path="%s">%s</g>' % (cid, dots))
    d.line(shape, "orange", sw=14)
    d.line(shape)
    # Ties.
    for s in (-1, 1):
        d.line(path("M%s 38 Q%s 10 %s 14" % (cx + s * 70, cx + s * 50, cx + s * 24)), "outline", sw=16)
        d.line(path("M%s 38 Q%s 10 %s 14" % (cx + s * 70, cx + s * 50, cx + s * 24)), "orange", sw=8)
    # The carrot.
    x, y = cx + 4, 120
    d.blob(smooth([(x - 17, y - 22), (x + 17, y - 22), (x + 5, y + 30), (x, y + 34), (x - 5, y + 30)], k=0.3),
           "orange", sw=6, light=False, depth=3)
    for dx in (-8, 0, 8):
        d.blob(ellipse(x + dx, y - 32, 5, 11), "green", sw=4, shade=False, light=False)
    return d.svg()


SMEARS = {1: (80, 56, 11), 2: (72, 52, 23), 3: (76, 58, 37)}


# The smears of each course take the colour of its food: egg (yellow with orange bits), then the
# blended fruit (pink with butter-yellow banana bits); the same sizes, so the towel's work is the same.
SMEAR_FOOD = {"egg": ("yellow", "orange.shade", "orange"), "fruit": ("pink", "rose.shade", "butter")}


def smear(n, food="egg"):
    w, h, seed = SMEARS[n]
    fill, edge, bits = SMEAR_FOOD[food]
    d = art.Svg(w + 24, h + 24, sw=4)
    cx, cy = (w + 24) / 2, (h + 24) / 2
    blob = fa.wobbly_blob(cx, cy, w / 2, h / 2, seed, n=8, amount=0.2)
    d.blob(blob, fill, sw=4, depth=4, light=False, outline=edge)
    rnd = fa.rand(seed + 1)
    for _ in range(3):
        x = cx + (rnd.next() - 0.5) * w * 0.6
        y = cy + (rnd.next() - 0.5) * h * 0.5
        d.fill(circle(x, y, 4 + rnd.next() * 4), bits, opacity=0.8)
    d.fill(ellipse(cx - w * 0.18, cy - h * 0.18, w * 0.14, h * 0.08), "white", opacity=0.7)
    return d.svg()


for _n in (1, 2, 3):
    gen.picture("Use_Face_Dirt_%d.png" % _n, lambda n=_n: smear(n))
    gen.picture("Use_Fruit_Dirt_%d.png" % _n, lambda n=_n: smear(n, "fruit"))


gen.run()
