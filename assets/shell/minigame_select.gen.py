"""Mini-game selection: one card per game (memory match, peekaboo, balloon
pop). Cards are shown at scale 0.4, so they are drawn at 2.5 times their size on
screen."""

import math

from pnassets import art, shellart as sa
from pnassets.art import circle, ellipse, path, rrect, rrect_c
from pnassets.gen import Generator

gen = Generator()

W, H, SW = 700, 820, 12


def card(colour):
    d = art.Svg(W, H, sw=SW)
    d.fill(rrect(30, 34, W - 44, H - 48, 90), "shadow", opacity=0.22)
    d.blob(rrect(16, 16, W - 44, H - 48, 90), colour, depth=26, light=False)
    inner = rrect(60, 60, W - 132, H - 136, 62)
    d.fill(inner, "white")
    d.fill(inner, colour + ".light", opacity=0.6)
    d.line(inner, "outline", sw=7)
    return d, ((W - 28) / 2, (H - 32) / 2)


@gen.picture("LS_MemoryMatch.png")
def memory_match():
    d, (cx, cy) = card("purple")
    cells = [(-1, -1, False), (1, -1, True), (-1, 1, True), (1, 1, False)]
    for (i, j, up) in cells:
        x, y = cx + i * 128, cy + j * 160
        rot = -6 if (i + j) % 4 == 0 else 6
        with d.group("rotate(%s %s %s)" % (rot, x, y)):
            d.blob(rrect_c(x, y, 210, 270, 34), "white" if up else "rose", depth=16)
            if up:
                d.blob(art.star(x, y + 6, 72), "yellow", sw=10, depth=8)
            else:
                d.line(rrect_c(x, y, 160, 220, 24), "white", sw=8, opacity=0.85)
                d.blob(art.heart(x, y, 38), "white", shade=False, light=False, sw=8)
    for (x, y, r) in ((cx, cy, 40), (cx - 200, cy - 260, 22), (cx + 210, cy + 250, 26)):
        art.twinkle(d, x, y, r, "yellow", outline="outline", sw=6)
    return d.svg()


@gen.picture("LS_Pikaboo.png")
def peekaboo():
    d, (cx, cy) = card("orange")
    hx, hy, r = cx, cy - 40, 200
    sa.baby_head(d, hx, hy, r, mood="happy")
    # A blanket pulled up to the nose, held by two little hands.
    top = hy + r * 0.2
    blanket = path("M%s %s C%s %s %s %s %s %s L%s %s L%s %s Z" % (
        cx - 270, top + 30, cx - 120, top - 30, cx + 120, top - 30, cx + 270, top + 30,
        cx + 290, cy + 330, cx - 290, cy + 330), (cx - 290, top - 30, 580, cy + 360 - top))
    d.add('<g clip-path="%s">' % d.clip(rrect(60, 60, W - 132, H - 136, 62)))
    d.blob(blanket, "pink", depth=24, light_box=(cx - 220, top + 20, 200, 50))
    for (x, y) in ((cx - 170, top + 120), (cx + 20, top + 180), (cx + 180, top + 100), (cx - 60, top + 280),
                   (cx + 150, top + 270), (cx - 220, top + 260)):
        d.fill(circle(x, y, 16), "white", opacity=0.9)
    d.add("</g>")
    d.line(rrect(60, 60, W - 132, H - 136, 62), "outline", sw=7)
    for s in (-1, 1):
        d.blob(ellipse(cx + s * 130, top + 6, 46, 40), "skin", depth=8, light=False)
        for k in range(3):
            d.line(path("M%s %s L%s %s" % (cx + s * 130 + (k - 1) * 24, top - 30, cx + s * 130 + (k - 1) * 24, top - 12)),
                   "outline", sw=6)
    return d.svg()


@gen.picture("LS_BaloonPop.png")
def balloon_pop():
    d, (cx, cy) = card("sky")
    sa.balloon(d, cx - 150, cy - 90, 96, 118, "green", string_to=(cx - 110, cy + 320))
    sa.balloon(d, cx + 150, cy - 40, 96, 118, "yellow", string_to=(cx + 110, cy + 320))
    sa.balloon(d, cx + 10, cy + 40, 100, 122, "red", string_to=(cx, cy + 330))
    # The one that pops.
    bx, by = cx - 10, cy - 238
    burst = art.star(bx, by, 96, inner=0.55, n=9, round_k=0.12)
    d.blob(burst, "rose", depth=10)
    d.blob(art.star(bx, by, 50, inner=0.55, n=7, round_k=0.12), "yellow", sw=8, depth=5, light=False)
    for a in (0, 60, 120, 180, 240, 300):
        ra = math.radians(a + 15)
        d.line(path("M%s %s L%s %s" % (bx + 118 * math.cos(ra), by + 118 * math.sin(ra),
                                       bx + 144 * math.cos(ra), by + 144 * math.sin(ra))), "outline", sw=10)
    return d.svg()


gen.run()
