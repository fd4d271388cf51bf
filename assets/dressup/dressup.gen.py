"""Pictures of the dress-up room: the bedroom, the bottom shelf with its six category tiles (plain
and lit), the side panel and the item cards of the six categories. The garments on the cards are
the baby's own clothes, drawn by the baby's wardrobe code, so a card shows exactly what the baby
will wear."""

import math
import re

from pnassets import art, baby_clothes as bc
from pnassets.art import circle, ellipse, path, rrect, rrect_c, smooth
from pnassets.gen import Generator

gen = Generator()

# Category colours: dresses, trousers, tops, socks, ribbons, bibs.
CAT_COLOUR = {1: "pink", 2: "sky", 3: "mint", 4: "yellow", 5: "lilac", 6: "peach"}
ITEMS = {1: 10, 2: 10, 3: 10, 4: 5, 5: 5, 6: 5}

# ---------------------------------------------------------------- garments from the wardrobe

_PARTS = {p.name: p for p in bc.clothes_parts()}
_nest = [0]


def nested(doc, svg_text, x, y, w, h, mirror=False):
    """Places a whole drawing inside the box (x, y, w, h) of doc, keeping its proportions."""
    _nest[0] += 1
    pre = "n%d_" % _nest[0]
    m = re.match(r'<svg [^>]*viewBox="([^"]+)"[^>]*>', svg_text)
    body = svg_text[m.end():].strip()
    body = body[: body.rfind("</svg>")]
    body = re.sub(r'id="([^"]+)"', lambda g: 'id="%s%s"' % (pre, g.group(1)), body)
    body = body.replace("url(#", "url(#" + pre)
    inner = '<svg x="%s" y="%s" width="%s" height="%s" viewBox="%s" preserveAspectRatio="xMidYMid meet" ' \
            'overflow="visible">%s</svg>' % (art.fmt(float(x)), art.fmt(float(y)), art.fmt(float(w)),
                                             art.fmt(float(h)), m.group(1), body)
    if mirror:
        cx = x + w / 2
        inner = '<g transform="translate(%s 0) scale(-1 1)">%s</g>' % (art.fmt(2.0 * cx), inner)
    doc.add(inner)


def garment(doc, k, i, x, y, w, h):
    """Item i of category k drawn inside the box."""
    if k == 1:
        nested(doc, _PARTS["Dress_%d" % i].svg(), x, y, w, h)
    elif k == 2:
        nested(doc, _PARTS["Pant_%d" % i].svg(), x, y, w, h)
    elif k == 3:
        nested(doc, _PARTS["Top_%d" % i].svg(), x, y, w, h)
    elif k == 4:
        # A pair: the left sock and its mirror image, side by side.
        sock = _PARTS["Shocks_Left_%d" % i].svg()
        nested(doc, sock, x, y + h * 0.08, w * 0.5, h * 0.84)
        nested(doc, sock, x + w * 0.5, y + h * 0.08, w * 0.5, h * 0.84, mirror=True)
    elif k == 5:
        nested(doc, _PARTS["Ribbon_%d" % i].svg(), x, y, w, h)
    else:
        nested(doc, _PARTS["Eat_%d" % i].svg(), x, y, w, h)


def sparkle(doc, cx, cy, r, c="white"):
    d = "M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % tuple(
        art.fmt(float(v)) for v in (cx, cy - r, cx, cy, cx + r, cy, cx, cy, cx, cy + r, cx, cy, cx - r, cy, cx, cy,
                                    cx, cy - r))
    doc.blob(path(d, (cx - r, cy - r, 2 * r, 2 * r)), c, sw=3, shade=False, light=False)


# ---------------------------------------------------------------- category tiles (200 x 190)

TILE_W, TILE_H = 200, 190
CAT_ITEM = {1: 1, 2: 1, 3: 9, 4: 2, 5: 1, 6: 4}  # which item shows on a tile


def category_tile(k, lit):
    d = art.Svg(TILE_W, TILE_H, sw=8)
    c = CAT_COLOUR[k]
    if lit:
        # A warm glow round the chosen tile.
        d.fill(rrect(2, 2, TILE_W - 4, TILE_H - 4, 44), "yellow.light", opacity=0.95)
        d.line(rrect(4, 4, TILE_W - 8, TILE_H - 8, 42), "orange", sw=6)
    face = rrect(14, 12, TILE_W - 28, TILE_H - 30, 34)
    d.fill(face.moved(0, 8), "shadow", opacity=0.25)
    d.blob(face, "yellow" if lit else c, depth=10, light_box=(30, 20, 70, 26))
    d.fill(rrect(30, 28, TILE_W - 60, TILE_H - 62, 26), "white", opacity=0.75)
    garment(d, k, CAT_ITEM[k], 34, 30, TILE_W - 68, TILE_H - 66)
    if lit:
        sparkle(d, 28, 26, 15)
        sparkle(d, TILE_W - 30, TILE_H - 42, 12)
        sparkle(d, TILE_W - 26, 30, 9)
    return d.svg()


for _k in range(1, 7):
    gen.picture("V7_BotomPanel_Tool%d.png" % _k, lambda k=_k: category_tile(k, False))
    gen.picture("V7_BotomPanel_Tool%d_1.png" % _k, lambda k=_k: category_tile(k, True))


# ---------------------------------------------------------------- item cards (170 x 150)

CARD_W, CARD_H = 170, 150


def item_card(k, i):
    d = art.Svg(CARD_W, CARD_H, sw=7)
    c = CAT_COLOUR[k]
    card = rrect(8, 6, CARD_W - 16, CARD_H - 18, 30)
    d.fill(card.moved(0, 7), "shadow", opacity=0.22)
    d.blob(card, "white", depth=8, light=False, shade_c=art.tone(c, "light"))
    d.line(rrect(18, 16, CARD_W - 36, CARD_H - 38, 22), c, sw=4, opacity=0.8)
    garment(d, k, i, 22, 18, CARD_W - 44, CARD_H - 42)
    return d.svg()


for _k in range(1, 7):
    for _i in range(1, ITEMS[_k] + 1):
        gen.picture("V7_Side_Tool%d_%d.png" % (_k, _i), lambda k=_k, i=_i: item_card(k, i))


# ---------------------------------------------------------------- side panel (280 x 1160)

@gen.picture("V7_Sidepanel.png")
def side_panel():
    w, h = 280, 1160
    d = art.Svg(w, h, sw=9)
    body = rrect(8, 8, w - 16, h - 16, 50)
    d.fill(body.moved(4, 6), "shadow", opacity=0.22)
    d.blob(body, "wood", depth=14, light_box=(24, 24, 60, 120))
    inner = rrect(30, 30, w - 60, h - 60, 34)
    d.blob(inner, "cream", shade=False, light=False, sw=6)
    # Faint stripes on the lining, like a wardrobe's wallpaper.
    cid = d.clip(inner)
    d.add('<g clip-path="%s">' % cid)
    for x in range(30, w, 44):
        d.fill(rrect(x, 0, 18, h, 0), "peach.light", opacity=0.6)
    d.add("</g>")
    d.line(inner, "outline", sw=6)
    # Little round knobs at the corners of the frame.
    for x, y in ((19, 19), (w - 19, 19), (19, h - 19), (w - 19, h - 19)):
        d.blob(circle(x, y, 9), "orange", sw=4, shade=False, light=False)
    return d.svg()


# ---------------------------------------------------------------- bottom panel (1060 x 300)

@gen.picture("V7_Bottompanel.png")
def bottom_panel():
    w, h = 1060, 300
    d = art.Svg(w, h, sw=9)
    # A long toy shelf: a rounded board behind the tiles and a thick front lip at the bottom.
    board = rrect(10, 6, w - 20, h - 40, 46)
    d.fill(board.moved(0, 12), "shadow", opacity=0.22)
    d.blob(board, "wood", depth=14, light_box=(40, 16, 200, 30))
    inner = rrect(32, 24, w - 64, h - 110, 34)
    d.blob(inner, "cream", shade=False, light=False, sw=6)
    lip = rrect(8, h - 112, w - 16, 104, 40)
    d.blob(lip, "rose", depth=16, light_box=(40, h - 104, 300, 26))
    # A row of dots along the lip.
    for n, x in enumerate(range(70, w - 40, 92)):
        d.blob(circle(x, h - 60, 13), ("yellow", "white", "mint")[n % 3], sw=4, shade=False, light=False)
    return d.svg()


# ---------------------------------------------------------------- the room (640 x 1136)

FLOOR_Y = 1136 - 380  # the floor line, in picture coordinates (y down)


def hanger(d, x, y, c, kind):
    d.line(path("M%s %s Q%s %s %s %s" % (x, y, x + 8, y - 8, x, y - 16)), "silver.shade", sw=4)
    if kind == "dress":
        shape = smooth([(x - 16, y), (x + 16, y), (x + 22, y + 30), (x + 34, y + 86), (x - 34, y + 86), (x - 22, y + 30)],
                       k=0.3)
    else:
        shape = smooth([(x - 28, y + 2), (x + 28, y + 2), (x + 30, y + 24), (x + 22, y + 70), (x - 22, y + 70),
                        (x - 30, y + 24)], k=0.3)
    d.blob(shape, c, sw=5, depth=5)


@gen.picture("V7_BG.png")
def background():
    d = art.Svg(640, 1136, sw=6)
    # Wall: soft lilac with a pattern of little hearts and dots.
    d.fill(rrect(0, 0, 640, FLOOR_Y, 0), d.lin([(0, "lilac.light"), (1, "wall")]))
    for row, y in enumerate(range(40, FLOOR_Y - 30, 70)):
        for x in range(30 + (row % 2) * 35, 640, 70):
            if row % 2:
                d.fill(circle(x, y, 6), "white", opacity=0.6)
            else:
                d.fill(art.heart(x, y, 10), "pink.light", opacity=0.8)
    # Bunting across the top.
    d.line(path("M-10 44 Q320 120 650 44"), "outline", sw=4)
    for n in range(9):
        t = (n + 0.5) / 9
        x = -10 + 660 * t
        y = 44 + 2 * (1 - t) * t * 76
        flag = art.polygon([(x - 22, y - 4), (x + 22, y - 4), (x, y + 38)])
        d.blob(flag, ("pink", "yellow", "sky", "mint", "lilac")[n % 5], sw=4, shade=False, light=False)
    # Window with curtains, high up between the buttons and the next button.
    wx, wy, ww, wh = 210, 150, 220, 190
    d.blob(rrect(wx - 14, wy - 14, ww + 28, wh + 28, 30), "white", shade=False, light=False, sw=6)
    d.fill(rrect(wx, wy, ww, wh, 20), d.lin([(0, "sky"), (1, "sky.light")]))
    d.blob(circle(wx + 168, wy + 50, 26), "yellow", sw=4, shade=False)
    for (cx, cy, cw) in ((wx + 60, wy + 70, 80), (wx + 120, wy + 130, 70)):
        for sh in art.cloud_parts(cx, cy, cw, cw * 0.45):
            d.fill(sh, "white")
    d.line(rrect(wx, wy, ww, wh, 20), "outline", sw=6)
    d.line(path("M%s %s L%s %s" % (wx + ww / 2, wy, wx + ww / 2, wy + wh)), "white", sw=8)
    d.line(path("M%s %s L%s %s" % (wx, wy + wh / 2, wx + ww, wy + wh / 2)), "white", sw=8)
    d.blob(rrect(wx - 40, wy - 34, ww + 80, 16, 8), "wood", shade=False, light=False, sw=5)
    for side in (-1, 1):
        x0 = wx - 36 if side < 0 else wx + ww + 36
        x1 = wx + 30 if side < 0 else wx + ww - 30
        cur = smooth([(x0, wy - 24), (x1, wy - 24), ((x0 + x1) / 2 + side * 10, wy + 110), (x0 + side * 4, wy + wh + 30)],
                     k=0.35)
        d.blob(cur, "pink", depth=8)
    # A wardrobe at the right: open, with clothes on a rail (the side panel slides over it).
    ax, ay, aw, ah = 468, 330, 168, FLOOR_Y - 330 + 10
    d.fill(rrect(ax + 6, ay + 10, aw, ah, 24), "shadow", opacity=0.18)
    d.blob(rrect(ax, ay, aw, ah, 24), "wood", depth=12)
    d.fill(rrect(ax + 16, ay + 40, aw - 32, ah - 100, 14), "wood.deep", opacity=0.55)
    d.line(path("M%s %s L%s %s" % (ax + 16, ay + 60, ax + aw - 16, ay + 60)), "silver", sw=6)
    for n, (c, kind) in enumerate((("rose", "dress"), ("sky", "top"), ("yellow", "dress"))):
        hanger(d, ax + 40 + n * 44, ay + 76, c, kind)
    d.blob(rrect(ax - 8, ay - 24, aw + 16, 34, 14), "wood", shade=False, light=False, sw=6)
    for n in range(2):
        d.blob(rrect(ax + 20, ay + ah - 54 + n * 0, aw - 40, 36, 10), "tan", shade=False, light=False, sw=5)
        d.blob(circle(ax + aw / 2, ay + ah - 36, 6), "orange", sw=3, shade=False, light=False)
    # A coat stand at the left with a hat and a scarf.
    sx = 62
    d.blob(rrect(sx - 7, 560, 14, FLOOR_Y - 560 + 6, 7), "wood", shade=False, light=False, sw=5)
    d.blob(ellipse(sx, FLOOR_Y + 4, 44, 12), "wood", shade=False, light=False, sw=5)
    d.blob(circle(sx, 556, 12), "orange", sw=4, shade=False, light=False)
    d.line(path("M%s 590 Q%s 580 %s 600" % (sx - 34, sx, sx + 34)), "wood.deep", sw=7)
    scarf = smooth([(sx - 24, 592), (sx + 24, 592), (sx + 18, 700), (sx + 6, 708), (sx - 2, 640), (sx - 18, 690),
                    (sx - 28, 686)], k=0.3)
    d.blob(scarf, "mint", sw=5, depth=5)
    d.blob(ellipse(sx + 16, 586, 34, 12), "coral", sw=5, shade=False, light=False)
    d.blob(rrect_c(sx + 16, 568, 40, 34, 16), "coral", sw=5, depth=5)
    # Floor: warm boards and a round rug under the baby.
    d.fill(rrect(0, FLOOR_Y, 640, 1136 - FLOOR_Y, 0), d.lin([(0, "tan"), (1, "floor")]))
    d.line(path("M0 %s L640 %s" % (FLOOR_Y, FLOOR_Y)), "outline", sw=6)
    for y in (FLOOR_Y + 70, FLOOR_Y + 160, FLOOR_Y + 260):
        d.line(path("M0 %s L640 %s" % (y, y)), "floor_line", sw=4)
    d.blob(rrect(-20, FLOOR_Y - 18, 680, 20, 6), "white", shade=False, light=False, sw=5)
    rug_y = 1136 - 322
    d.blob(ellipse(281, rug_y, 210, 48), "pink.light", shade=False, light=False, sw=6)
    d.line(ellipse(281, rug_y, 178, 36), "white", sw=6, opacity=0.9)
    d.line(ellipse(281, rug_y, 140, 26), "pink", sw=5, opacity=0.8)
    # A toy block and a ball on the floor, clear of the baby.
    d.blob(rrect_c(470, FLOOR_Y + 120, 56, 56, 10), "sky", sw=5, depth=6)
    d.text(470, FLOOR_Y + 136, "A", 40, c="white", sw=4, drop=False)
    d.blob(circle(80, FLOOR_Y + 110, 30), "yellow", sw=5, depth=6)
    d.line(path("M52 %s Q80 %s 108 %s" % (FLOOR_Y + 104, FLOOR_Y + 88, FLOOR_Y + 104)), "red", sw=6)
    # Sparkles on the wall.
    for (x, y, r) in ((150, 420, 12), (440, 120, 10), (120, 300, 9), (560, 250, 11)):
        sparkle(d, x, y, r, "white")
    return d.svg()


# ---------------------------------------------------------------- sounds

# Choosing a category: a soft two-note pop.
gen.sound("item_selection_1.mp3", """level -21
layer | synth 0.12 sine 520-880 | fade q 0.005 0.12 0.08
layer at 0.08 | synth 0.3 pluck A5 | fade 0 0.3 0.26
post reverb 20 50 40
""")

# Putting an item on: a quick swish and a bright chime.
gen.sound("item_selection_3.mp3", """level -20
layer gain -8 | synth 0.22 pinknoise | highpass 2500 | fade q 0.02 0.22 0.18
layer at 0.05 | synth 0.45 pluck E6 | fade 0 0.45 0.4
layer at 0.12 | synth 0.55 pluck A6 | fade 0 0.55 0.5
post reverb 25 50 50
""")

gen.run()
