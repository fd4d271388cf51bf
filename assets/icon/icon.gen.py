"""The game's icon: the baby peeking out of a woven nest on a sky-blue tile,
in the house style (see pnassets/shellart.py, whose baby head it borrows).

Outputs, for the window and the desktop's menus (the install renames them to
the desktop entry's name under share/icons/hicolor):
    AppIcon_48.png ... AppIcon_512.png   one PNG a size
    AppIcon.svg                           the scalable one, colours resolved
Small sizes get thicker outlines, so the shapes still read at 48 pixels."""

from pnassets import art
from pnassets import shellart as sa
from pnassets.art import circle, ellipse, path, rrect, smooth
from pnassets.gen import Generator

gen = Generator()

SIZES = (48, 64, 128, 256, 512)
CANVAS = 512


def icon(sw):
    """The drawing on a 512 x 512 canvas with outlines of width sw."""
    d = art.Svg(CANVAS, CANVAS, sw=sw)
    # The tile: a soft square with the sky inside and a lighter glow behind the baby.
    tile = rrect(28, 28, 456, 456, 112)
    d.blob(tile, "sky", depth=22, light_box=(60, 48, 190, 70), light_rot=-12)
    inside = d.clip(tile)
    d.add('<g clip-path="%s">%s%s</g>' % (
        inside,
        circle(256, 226, 176).el(fill=art.col("sky.light"), opacity=0.7),
        ellipse(256, 520, 300, 120).el(fill=art.col("mint"))))
    d.line(tile, "outline", sw)
    for (x, y, r, c) in ((96, 112, 30, "yellow"), (420, 96, 22, "white"), (430, 210, 16, "yellow")):
        d.blob(art.star(x, y, r), c, sw=sw * 0.7, depth=r * 0.2, light=False)

    # The baby, chin on the nest's rim.
    sa.baby_head(d, 256, 236, 138)
    bx, by = 256 - 138 * 0.6, 236 - 138 * 0.8
    for s in (-1, 1):
        d.blob(smooth([(bx, by), (bx + s * 40, by - 28), (bx + s * 46, by + 20)], k=0.5), "rose",
               light=False, sw=sw * 0.8, depth=6)
    d.blob(circle(bx, by, 14), "rose", light=False, shade=False, sw=sw * 0.8)

    # The nest: a woven bowl, with two little hands holding its rim.
    nest = smooth([(62, 352), (450, 352), (420, 430), (330, 468), (182, 468), (92, 430)], k=0.55)
    d.blob(nest, "wood", depth=24, light_box=(110, 362, 150, 26), light_rot=0)
    weave = d.clip(nest)
    strands = "".join(
        path("M%s %s Q256 %s %s %s" % (70 + k * 14, 372 + k * 26, 402 + k * 26, 442 - k * 14, 372 + k * 26))
        .el(fill="none", stroke=art.col("wood.shade"), stroke_width=sw * 0.6, stroke_linecap="round")
        for k in range(3))
    d.add('<g clip-path="%s">%s</g>' % (weave, strands))
    d.line(nest, "outline", sw)
    for s in (-1, 1):
        d.blob(ellipse(256 + s * 96, 352, 34, 26), "skin", depth=6, light=False)
    return d.svg()


def sized(size):
    sw = 22 if size <= 64 else 16
    return icon(sw).replace('width="%d" height="%d"' % (CANVAS, CANVAS), 'width="%d" height="%d"' % (size, size), 1)


for size in SIZES:
    gen.picture("AppIcon_%d.png" % size, lambda size=size: sized(size))


def write_svg(out):
    with open(out, "w", encoding="utf-8") as f:
        f.write(icon(16))


gen.file("AppIcon.svg", write_svg)
gen.run()
