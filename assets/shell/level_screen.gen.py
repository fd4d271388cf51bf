"""Level screen: the background shared with the mini-game selection, and the
eight level buttons, each showing its activity. Buttons hang from their top
centre (their anchor) and rock around it, so each is drawn as a little sign on
a string; they are shown at scale 0.6."""

from pnassets import art, shellart as sa
from pnassets.art import circle, ellipse, path, rrect, rrect_c, smooth
from pnassets.gen import Generator
from pnassets.palette import mix

gen = Generator()

SW = 9
TW, TH = 400, 430
CARD = (16, 40, TW - 32, TH - 52)  # x, y, w, h of the sign under the string


@gen.picture("LS_LevelScreenBg.png")
def background():
    d = art.Svg(640, 1136, sw=5)
    d.fill(rrect(0, 0, 640, 1136, 0), d.lin([(0, "sky.light"), (0.6, "lilac.light"), (1, "pink.light")]))
    # Big soft dots, then clouds and twinkles.
    dots = [(60, 150, 46, "butter"), (590, 240, 60, "mint"), (40, 640, 52, "pink"), (600, 720, 40, "butter"),
            (320, 1090, 70, "sky"), (330, 420, 36, "pink"), (320, 700, 30, "butter"), (600, 1000, 50, "lilac")]
    for x, y, r, c in dots:
        d.fill(circle(x, y, r), c, opacity=0.5)
    for x, y, w in ((120, 60, 170), (520, 50, 150), (330, 600, 130), (80, 1000, 150), (560, 470, 120)):
        d.union(art.cloud_parts(x, y, w, w * 0.42), "white", sw=5, depth=5)
    for x, y, r in ((300, 40, 14), (610, 380, 16), (25, 420, 12), (330, 860, 14), (612, 900, 12), (30, 860, 15),
                    (330, 320, 11)):
        art.twinkle(d, x, y, r, "white")
    return d.svg()


def sign(colour):
    """The card and its string; returns the drawing and the picture area's centre."""
    d = art.Svg(TW, TH, sw=SW)
    x, y, w, h = CARD
    # String from the nail down to both top corners.
    d.line(path("M%s %s L%s %s L%s %s" % (x + 70, y + 20, TW / 2, 18, x + w - 70, y + 20)), "outline", sw=7)
    d.fill(rrect(x + 6, y + 8, w, h, 58), "shadow", opacity=0.22)
    d.blob(rrect(x, y, w, h, 58), colour, depth=16, light=False)
    d.blob(rrect(x + 22, y + 22, w - 44, h - 44, 42), "white", shade=False, light=False, sw=5)
    d.fill(rrect(x + 22, y + 22, w - 44, h - 44, 42), colour + ".light", opacity=0.55)
    d.blob(circle(TW / 2, 18, 11), "wood", shade=False, light=False, sw=5)
    return d, (TW / 2, y + h / 2)


def tile_daycare():
    d, (cx, cy) = sign("pink")
    sa.baby_head(d, cx - 28, cy + 14, 100, mood="happy")
    # A comb and a bubble of baby wash beside the head.
    with d.group("rotate(-30 %s %s)" % (cx + 112, cy - 60)):
        d.blob(rrect_c(cx + 112, cy - 86, 64, 40, 16), "yellow", light=False, depth=6)
        for k in range(6):
            d.blob(rrect_c(cx + 88 + k * 10, cy - 44, 7, 44, 3), "yellow", shade=False, light=False, sw=4)
    d.blob(circle(cx + 118, cy + 80, 30), "sky.light", depth=5)
    d.blob(circle(cx + 140, cy + 30, 16), "sky.light", depth=3, light=False)
    return d.svg()


def tile_feeding():
    d, (cx, cy) = sign("orange")
    # A milk bottle behind, a bowl of porridge with a spoon in front.
    bx, by = cx + 100, cy - 36
    d.blob(smooth([(bx - 14, by - 128), (bx + 14, by - 128), (bx + 10, by - 98), (bx - 10, by - 98)], k=0.4),
           "peach", light=False, sw=6)
    d.blob(rrect_c(bx, by - 88, 62, 30, 12), "rose", light=False, depth=5)
    d.blob(rrect_c(bx, by, 84, 150, 30), "white", depth=10)
    d.fill(rrect_c(bx, by + 22, 66, 92, 24), "cream")
    for k in range(3):
        d.line(path("M%s %s L%s %s" % (bx - 40, by - 30 + k * 28, bx - 24, by - 30 + k * 28)), "outline", sw=5)
    sx, sy = cx - 36, cy + 40
    with d.group("rotate(-38 %s %s)" % (sx - 30, sy - 20)):
        d.blob(rrect_c(sx - 30, sy - 86, 24, 140, 11), "silver", light=False, depth=4)
    d.blob(ellipse(sx, sy, 118, 34), "butter", light=False, depth=6)
    d.blob(ellipse(sx - 10, sy - 8, 40, 12), "cream", shade=False, light=False, sw=0)
    bowl = path("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
        sx - 124, sy, sx - 120, sy + 120, sx + 120, sy + 120, sx + 124, sy,
        sx + 60, sy + 18, sx - 60, sy + 18, sx - 124, sy), (sx - 124, sy, 248, 100))
    d.blob(bowl, "sky", depth=14)
    sa.flower(d, sx, sy + 52, 18, "white", "yellow")
    return d.svg()


def tile_bath():
    d, (cx, cy) = sign("sky")
    tx, ty = cx, cy + 30
    for (x, y, r) in ((tx - 90, ty - 64, 36), (tx - 40, ty - 92, 42), (tx + 20, ty - 78, 34), (tx + 74, ty - 96, 28),
                      (tx + 110, ty - 60, 24)):
        d.blob(circle(x, y, r), "white", depth=5, light_box=(x - r * 0.6, y - r * 0.7, r * 0.5, r * 0.3))
    sa.duck(d, tx + 40, ty - 92, 50)
    tub = path("M%s %s L%s %s C%s %s %s %s %s %s L%s %s C%s %s %s %s %s %s Z" % (
        tx - 150, ty - 40, tx + 150, ty - 40, tx + 150, ty + 40, tx + 120, ty + 86, tx + 60, ty + 86,
        tx - 60, ty + 86, tx - 120, ty + 86, tx - 150, ty + 40, tx - 150, ty - 40), (tx - 150, ty - 40, 300, 126))
    d.blob(tub, "white", depth=16)
    d.blob(rrect_c(tx, ty - 42, 320, 26, 13), "mint", light=False, depth=5)
    for sx in (-1, 1):
        d.blob(rrect_c(tx + sx * 96, ty + 100, 26, 30, 10), "yellow", light=False, shade=False, sw=6)
    return d.svg()


def tile_doctor():
    d, (cx, cy) = sign("mint")
    kx, ky = cx - 26, cy + 26
    d.blob(rrect_c(kx, ky - 92, 90, 40, 18), "red.shade", light=False, shade=False)
    d.fill(rrect_c(kx, ky - 92, 54, 18, 9), "mint.light")
    d.blob(rrect_c(kx, ky, 230, 170, 36), "white", depth=14)
    d.blob(path("M{0} {1} h30 v-30 h30 v30 h30 v30 h-30 v30 h-30 v-30 h-30 Z".format(kx - 45, ky - 15),
                (kx - 45, ky - 45, 90, 90)), "red", light=False, depth=6, sw=7)
    # Thermometer leaning on the kit.
    with d.group("rotate(28 %s %s)" % (cx + 118, cy - 20)):
        d.blob(rrect_c(cx + 118, cy - 40, 30, 170, 15), "white", light=False, depth=5)
        d.fill(rrect_c(cx + 118, cy - 6, 10, 90, 5), "red")
        d.blob(circle(cx + 118, cy + 52, 24), "red", light=False, depth=5)
    d.blob(art.heart(cx + 92, cy + 108, 34), "rose", depth=6)
    return d.svg()


def tile_sleeping():
    d, (cx, cy) = sign("navy")
    mx, my, r = cx - 10, cy + 6, 118
    moon = path("M%s %s A%s %s 0 0 0 %s %s A%s %s 0 0 1 %s %s Z" % (
        mx, my - r, r, r, mx, my + r, r * 1.25, r * 1.25, mx, my - r), (mx - r, my - r, r, 2 * r))
    d.blob(moon, "butter", depth=14, light_box=(mx - r * 0.85, my - r * 0.5, r * 0.3, r * 0.6), light_rot=10)
    ex, ey = mx - r * 0.62, my - 6
    sa.sleepy_eye(d, ex, ey, 17)
    d.fill(ellipse(ex - 4, ey + 36, 16, 10), "blush", opacity=0.85)
    d.line(path("M%s %s Q%s %s %s %s" % (ex + 4, ey + 58, ex + 16, ey + 66, ex + 28, ey + 56)), "ink", sw=6)
    for (x, y, s) in ((cx + 70, cy - 100, 30), (cx + 120, cy + 10, 20), (cx + 60, cy + 96, 24)):
        d.blob(art.star(x, y, s), "yellow", sw=6, depth=3, light=False)
    for (x, y, s) in ((cx - 140, cy - 120, 14), (cx + 140, cy - 130, 12), (cx + 10, cy + 40, 9), (cx - 130, cy + 130, 10)):
        art.twinkle(d, x, y, s, "white")
    return d.svg()


def tile_minigames():
    d, (cx, cy) = sign("yellow")
    # Two memory cards, a balloon and a peeking face: the three games.
    for (x, y, rot, face) in ((cx - 70, cy + 40, -12, False), (cx + 10, cy + 56, 8, True)):
        with d.group("rotate(%s %s %s)" % (rot, x, y)):
            d.blob(rrect_c(x, y, 120, 150, 22), "white" if face else "purple", depth=10)
            if face:
                d.blob(art.star(x, y, 40), "yellow", sw=6, depth=4, light=False)
            else:
                d.line(rrect_c(x, y, 86, 116, 14), "white", sw=6, opacity=0.8)
                d.blob(art.heart(x, y, 22), "white", shade=False, light=False, sw=5)
    sa.balloon(d, cx + 104, cy - 70, 52, 64, "rose", string_to=(cx + 96, cy + 60))
    sa.balloon(d, cx - 96, cy - 100, 40, 50, "sky", string_to=(cx - 90, cy - 10))
    return d.svg()


def tile_dressup():
    d, (cx, cy) = sign("lilac")
    hx, hy = cx, cy - 110
    d.line(path("M%s %s C%s %s %s %s %s %s" % (hx, hy + 24, hx, hy + 4, hx + 26, hy - 2, hx + 22, hy - 22)), "outline", sw=10)
    d.line(path("M%s %s C%s %s %s %s %s %s" % (hx, hy + 24, hx, hy + 4, hx + 26, hy - 2, hx + 22, hy - 22)), "silver", sw=4)
    d.line(path("M%s %s L%s %s L%s %s Z" % (hx - 110, hy + 64, hx, hy + 24, hx + 110, hy + 64)), "outline", sw=10)
    dress = smooth([(cx - 40, cy - 70), (cx + 40, cy - 70), (cx + 58, cy - 10), (cx + 130, cy + 130), (cx, cy + 148),
                    (cx - 130, cy + 130), (cx - 58, cy - 10)], k=0.35)
    d.blob(dress, "pink", depth=16)
    d.blob(rrect_c(cx, cy - 6, 124, 26, 12), "rose", light=False, depth=4)
    for (x, y) in ((cx - 60, cy + 70), (cx + 50, cy + 100), (cx, cy + 50)):
        d.fill(circle(x, y, 10), "white", opacity=0.9)
    for sx in (-1, 1):
        d.blob(ellipse(cx + sx * 30, cy - 80, 22, 14).rotated(sx * 25), "pink", light=False, sw=6)
    # A bow.
    bx, by = cx + 120, cy - 40
    for s in (-1, 1):
        d.blob(smooth([(bx, by), (bx + s * 38, by - 26), (bx + s * 42, by + 22)], k=0.5), "yellow", light=False, sw=6, depth=4)
    d.blob(circle(bx, by, 12), "yellow", light=False, shade=False, sw=6)
    return d.svg()


def tile_workshop():
    d, (cx, cy) = sign("green")
    tx, ty, s = cx - 30, cy + 40, 96
    sa.teddy_back(d, tx, ty, s)
    sa.teddy_front(d, tx, ty, s, bow="sky")
    # A patch on the belly and a wrench beside.
    d.blob(rrect_c(tx + 8, ty + 34, 46, 40, 8).rotated(10), "yellow", light=False, sw=5, depth=3)
    for k in range(3):
        d.line(path("M%s %s L%s %s" % (tx - 10 + k * 14, ty + 16, tx - 6 + k * 14, ty + 22)), "outline", sw=3)
    wx = cx + 100
    with d.group("rotate(35 %s %s)" % (wx, cy - 10)):
        d.blob(rrect_c(wx, cy + 20, 32, 170, 14), "silver", light=False, depth=5)
        d.blob(circle(wx, cy - 88, 38), "silver", light=False, depth=5)
        d.fill(rrect_c(wx, cy - 110, 26, 42, 6), mix("#ffffff", art.col("green.light"), 0.55))
        d.line(rrect_c(wx, cy - 110, 26, 42, 6), "outline", sw=5)
    return d.svg()


TILES = [tile_daycare, tile_feeding, tile_bath, tile_doctor, tile_sleeping, tile_minigames, tile_dressup, tile_workshop]
# Tiles are drawn on a 400 x 430 canvas and shipped at 0.9 of it, so that at the screen's scale of
# 0.6 the first column keeps clear of the back and more-games buttons.
OUT_W, OUT_H = round(TW * 0.9), round(TH * 0.9)


def shipped(fn):
    return lambda: fn().replace('width="%d" height="%d"' % (TW, TH), 'width="%d" height="%d"' % (OUT_W, OUT_H), 1)


for n, fn in enumerate(TILES, 1):
    gen.picture("LS_Level_%d.png" % n, shipped(fn))

gen.run()
