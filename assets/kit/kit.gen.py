"""Pictures of the activity kit: the hint hand and the progress gauge."""

from pnassets import art
from pnassets.art import ellipse, path, rrect, rrect_c, smooth
from pnassets.gen import Generator

gen = Generator()


@gen.picture("Hand_indication.png")
def hint_hand():
    # A white-gloved hand pointing right. The scene turns it 90 degrees clockwise, so that it
    # points down, and places it up and to the left of what it shows: the fingertip lies 83 px
    # right of and 83 px above the picture's centre, which puts it 50 points right of and
    # 50 points below the hint's point once turned and scaled by 0.6 (-90 turns it to point
    # up from below, the fingertip then up and to the left of the point).
    W, H = 554, 442
    d = art.Svg(W, H, sw=7.2)  # 9 px once scaled
    d.add('<g transform="translate(135 0) scale(1.25)">')
    tip_x, tip_y = 180, 110.4
    glove = "white"
    # Cuff.
    d.blob(rrect(14, 82, 44, 110, 18), "sky", depth=8, light=False)
    d.line(path("M36 90 L36 184"), "white", sw=5, opacity=0.7)
    # Fist.
    fist = smooth([(56, 98), (96, 86), (134, 100), (144, 140), (134, 182), (96, 192), (60, 182), (50, 140)], k=0.6)
    d.blob(fist, glove, depth=12, light_box=(62, 96, 40, 14))
    # The pointing finger, centred on the fingertip's line.
    d.blob(rrect(92, tip_y - 19, tip_x - 92 + 2, 38, 19), glove, depth=7, light_box=(112, tip_y - 15, 40, 8))
    d.line(path("M%s %s Q%s %s %s %s" % (tip_x - 30, tip_y - 13, tip_x - 24, tip_y, tip_x - 30, tip_y + 13)), "grey", sw=4)
    # Folded fingers and the thumb over them.
    for k, (x, y) in enumerate(((130, 142), (126, 162), (118, 181))):
        d.blob(ellipse(x, y, 21, 11.5), glove, light=False, depth=4, sw=7)
    d.blob(ellipse(104, 137, 34, 13).rotated(8), glove, light=False, depth=4, sw=7)
    # Glove seams on the back of the hand.
    for y in (152, 168):
        d.line(path("M66 %s Q80 %s 94 %s" % (y, y - 5, y)), "grey", sw=4)
    d.add("</g>")
    return d.svg()


BACK_W, BACK_H = 110, 680
FILL_W, FILL_H = 66, 636


@gen.picture("progressbar_back1.png")
def gauge_back():
    # The filling is centred inside (placed at half the frame's size), so the
    # frame's track is centred too.
    d = art.Svg(BACK_W, BACK_H, sw=9)
    d.blob(rrect(8, 6, BACK_W - 16, BACK_H - 12, (BACK_W - 16) / 2), "white", depth=10, light=False)
    track = rrect_c(BACK_W / 2, BACK_H / 2, FILL_W + 6, FILL_H + 6, (FILL_W + 6) / 2)
    d.fill(track, "outline", opacity=0.22)
    d.line(track, "outline", sw=4, opacity=0.5)
    for k in range(1, 4):
        y = BACK_H / 2 + FILL_H / 2 - FILL_H * k / 4
        d.line(path("M%s %s L%s %s" % (BACK_W / 2 - 30, y, BACK_W / 2 - 16, y)), "outline", sw=4, opacity=0.4)
    return d.svg()


@gen.picture("progressbar_fill1.png")
def gauge_fill():
    # Fills from the bottom up: warm at the bottom, green at the top.
    d = art.Svg(FILL_W, FILL_H, sw=0)
    shape = rrect(0, 0, FILL_W, FILL_H, FILL_W / 2)
    d.fill(shape, d.lin([(0, "green"), (0.5, "yellow"), (1, "rose")]))
    stripes = "".join(
        path("M0 %s L%s %s L%s %s L0 %s Z" % (y, FILL_W, y - FILL_W, FILL_W, y - FILL_W + 24, y + 24)).el(
            fill="#ffffff", opacity=0.22)
        for y in range(0, FILL_H + FILL_W, 56))
    d.add('<g clip-path="%s">%s</g>' % (d.clip(shape), stripes))
    d.fill(rrect(FILL_W * 0.16, FILL_W * 0.4, FILL_W * 0.22, FILL_H - FILL_W * 0.8, FILL_W * 0.11), "white", opacity=0.5)
    return d.svg()


gen.run()
