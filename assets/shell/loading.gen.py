"""Loading screen: background, the game's title (also on the main screen) and
the progress bar's frame and filling."""

from pnassets import art, shellart as sa
from pnassets.art import circle, ellipse, path, rrect, rrect_c, smooth
from pnassets.gen import Generator

gen = Generator()


@gen.picture("Load_Bg.png")
def load_bg():
    d = art.Svg(640, 1136, sw=5)
    d.fill(rrect(0, 0, 640, 1136, 0), d.lin([(0, "sky"), (0.55, "sky.light"), (1, "pink.light")]))
    # A soft rainbow behind the title, its feet hidden in clouds.
    for i, c in enumerate(("rose", "orange", "yellow", "lime", "sky", "lilac")):
        r = 350 - i * 30
        d.line(path("M%s 620 A%s %s 0 0 1 %s 620" % (320 - r, r, r, 320 + r), (320 - r, 620 - r, 2 * r, r)),
               c, sw=30, opacity=0.55, cap="butt")
    for (x, y, w) in ((95, 622, 250), (545, 622, 250), (130, 150, 170), (520, 90, 150), (330, 890, 130),
                      (560, 820, 150), (90, 800, 130)):
        d.union(art.cloud_parts(x, y, w, w * 0.42), "white", sw=5, depth=5)
    for (x, y, r) in ((60, 330, 14), (590, 300, 18), (200, 50, 12), (440, 40, 15), (600, 720, 12), (40, 720, 16)):
        art.twinkle(d, x, y, r, "white", opacity=0.95)
    sa.hills(d, 640, 960)
    for (x, y, c) in ((70, 1085, "pink"), (190, 1050, "yellow"), (455, 1070, "lilac"), (575, 1040, "pink"),
                      (320, 1100, "orange")):
        sa.flower(d, x, y, 20, c)
    for (x, y, c, s) in ((575, 215, "rose", 1.0), (612, 262, "yellow", 0.8), (66, 240, "mint", 0.9)):
        sa.balloon(d, x, y, 34 * s, 42 * s, c, string_to=(x - 6, y + 130 * s))
    return d.svg()


TITLE_COLOURS = ["rose", "orange", "yellow", "green", "sky", "purple"]


def _spans(word, fills=None):
    """Letters as tspans that bounce up and down (dy is relative to the last one)."""
    out = []
    for i, ch in enumerate(word):
        dy = 0 if i == 0 else (-12 if i % 2 else 12)
        fill = ' fill="%s"' % fills[i] if fills else ""
        out.append('<tspan dy="%d"%s>%s</tspan>' % (dy, fill, ch))
    return "".join(out)


def letters(d, x, y, word, size, colours, start=0, sw=16, spacing=4):
    """One line of title lettering, each letter in its own colour."""
    fills = [art.col(colours[(start + i) % len(colours)]) for i in range(len(word))]
    common = ('x="%s" text-anchor="middle" font-family="Comfortaa" font-weight="bold" font-size="%s" '
              'letter-spacing="%s" stroke-linejoin="round"' % (x, size, spacing))
    o = art.col("outline")
    d.add('<text %s y="%s" fill="%s" stroke="%s" stroke-width="%s">%s</text>' % (common, y + 12, o, o, sw, _spans(word)))
    d.add('<text %s y="%s" stroke="%s" stroke-width="%s" paint-order="stroke">%s</text>'
          % (common, y, o, sw, _spans(word, fills)))
    # A white shine on the upper part of every letter.
    d.add('<g clip-path="%s"><text %s y="%s" fill="white" opacity="0.3">%s</text></g>'
          % (d.clip(rrect(0, 0, d.w, y - size * 0.4, 0)), common, y, _spans(word)))


@gen.picture("Load_Title.png")
def title():
    # 580 px wide (348 points on screen) so that, centred at x 290 on the main
    # screen, it clears the settings buttons along the left edge.
    d = art.Svg(580, 400, sw=9)
    letters(d, 290, 178, "Pebble", 146, TITLE_COLOURS, spacing=2)
    letters(d, 232, 356, "Nest", 146, TITLE_COLOURS, start=2, spacing=2)
    # A little nest with an egg after the second line.
    nx, ny = 488, 312
    d.blob(ellipse(nx, ny - 26, 40, 50), "cream", depth=8)
    d.fill(circle(nx - 12, ny - 46, 6), "sky", opacity=0.9)
    d.fill(circle(nx + 14, ny - 26, 5), "sky", opacity=0.9)
    nest = smooth([(nx - 70, ny - 12), (nx + 70, ny - 12), (nx + 56, ny + 34), (nx, ny + 48), (nx - 56, ny + 34)], k=0.5)
    d.blob(nest, "wood", depth=9)
    for k in range(3):
        y = ny + 2 + k * 11
        d.line(path("M%s %s Q%s %s %s %s" % (nx - 58 + k * 8, y, nx, y + 12, nx + 58 - k * 8, y)), "wood.shade", sw=5)
    for (x, y, r, c) in ((548, 230, 22, "yellow"), (40, 236, 20, "pink")):
        d.blob(art.star(x, y, r), c, sw=6, depth=4, light=False)
    return d.svg()


@gen.picture("Load_Progress_back.png")
def progress_back():
    d = art.Svg(733, 110, sw=8)
    d.blob(rrect(6, 8, 721, 94, 47), "white", depth=10, light=False)
    d.fill(rrect_c(366.5, 55, 698, 70, 35), "outline", opacity=0.25)
    d.line(rrect_c(366.5, 55, 698, 70, 35), "outline", sw=4, opacity=0.5)
    return d.svg()


@gen.picture("Load_Progress_fill.png")
def progress_fill():
    w, h = 690, 66
    d = art.Svg(w, h, sw=0)
    shape = rrect(0, 0, w, h, h / 2)
    cid = d.clip(shape)
    d.fill(shape, d.lin([(0, "rose"), (0.5, "yellow"), (1, "green")], 0, 0, 1, 0))
    stripes = "".join(
        path("M%s 0 L%s 0 L%s %s L%s %s Z" % (x, x + 26, x + 26 - h, h, x - h, h)).el(fill="#ffffff", opacity=0.22)
        for x in range(0, w + h, 60))
    d.add('<g clip-path="%s">%s</g>' % (cid, stripes))
    d.fill(rrect(h * 0.35, h * 0.14, w - h * 0.7, h * 0.2, h * 0.1), "white", opacity=0.55)
    return d.svg()


gen.run()
